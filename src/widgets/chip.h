#pragma once

#include <QAbstractButton>

#include <functional>

namespace quillmint {

// A choice chip used as an on/off switch: a stadium-shaped label, 32 high inside a 48-high touch target.
// It never changes its own selection: a tap reports the wished-for state to the handler, and the screen
// shows the outcome with setSelected on its next redraw. Without a handler the chip is disabled. Space
// taps it from the keyboard; to assistive technology it is a check box, checked when selected.
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kChipHeight = 32;

    explicit Chip(const QString &label, QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    // Sets the tap handler; an empty one disables the chip.
    void setOnSelected(std::function<void(bool)> onSelected);

    // The fill and label colours for the current state.
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool _selected = false;
    std::function<void(bool)> _onSelected;
};

} // namespace quillmint
