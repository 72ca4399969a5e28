#pragma once

#include "pressable.h"

namespace quillmint {

// A choice chip used as an on/off switch: a stadium-shaped label, 32 high inside a 48-high touch target.
// It never changes its own selection: a tap asks for the opposite state through selectionRequested, and
// whoever owns the setting shows the outcome with setSelected. To assistive technology it is a check box,
// checked when selected.
class Chip : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = kMinimumTouchTarget;
    static constexpr int kChipHeight = 32;

    explicit Chip(const QString &label, QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);

    // The fill and label colours for the current state.
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A tap asks for the chip to show `selected`, the negation of what it shows now.
    void selectionRequested(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool _selected = false;
};

} // namespace quillmint
