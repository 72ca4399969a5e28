#pragma once

#include "icon.h"
#include "pressable.h"

#include <QWidget>

#include <optional>

namespace quillmint {

// One icon glyph in one colour, `size` pixels square.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(Icon icon, const QColor &color, int size = 24, QWidget *parent = nullptr);

    Icon icon() const { return _icon; }
    QColor color() const { return _color; }
    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Icon _icon;
    QColor _color;
    int _size;
};

// A round, flat button that shows one icon glyph (24 pixels in a 48-pixel touch target). Icon and colour
// are set from outside on every redraw.
// A button that switches something on or off says which through its icon; setSwitchedOn tells assistive
// technology too, which then reads the button as a check box.
class IconButton : public Pressable {
    Q_OBJECT
public:
    static constexpr int kSize = kMinimumTouchTarget;
    static constexpr int kIconSize = 24;

    explicit IconButton(Icon icon, const QColor &color, QWidget *parent = nullptr);

    Icon icon() const { return _icon; }
    QColor color() const { return _color; }
    void setIcon(Icon icon);
    void setColor(const QColor &color);
    // Whether what the button switches is on; empty for a button that switches nothing.
    std::optional<bool> switchedOn() const { return _switchedOn; }
    void setSwitchedOn(bool on);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Icon _icon;
    QColor _color;
    std::optional<bool> _switchedOn;
};

} // namespace quillmint
