#pragma once

#include "widgets/switch_button.h"

#include <functional>

namespace quillmint {

// A choice chip used as an on/off switch, on when selected: a stadium-shaped label, 32 high inside a
// 48-high touch target. It never changes its own selection: a tap calls its handler with the opposite
// state, and whoever owns the setting shows the outcome with setSelected. The handler is given once, when
// the chip is made, and reads what it needs when it runs; a chip made without one is disabled.
class Chip : public SwitchButton {
    Q_OBJECT
public:
    // Called by a tap with the state the chip is asked to show, the negation of what it shows now.
    using OnSelected = std::function<void(bool selected)>;

    // The painted stadium, centred in the touch target.
    static constexpr int kStadiumHeight = 32;

    explicit Chip(const QString &label, OnSelected onSelected = {}, QWidget *parent = nullptr);

    // A chip's on state is called selected; the switch's own names for it are not part of a chip.
    bool isSelected() const { return isSwitchedOn(); }
    void setSelected(bool selected) { setSwitchedOn(selected); }

    // The fill and label colours for the current state.
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using SwitchButton::isSwitchedOn;
    using SwitchButton::setSwitchedOn;

    const OnSelected _onSelected;
};

} // namespace quillmint
