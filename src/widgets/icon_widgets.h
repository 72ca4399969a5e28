#pragma once

#include "widgets/icon.h"
#include "widgets/switch_button.h"

#include <QWidget>

namespace quillmint {

// One icon glyph in one colour, `size` pixels square.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(Icon icon, const QColor &color, int size = kStandardIconSize, QWidget *parent = nullptr);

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

// A round, flat button that switches something on or off and says which through its icon: `onIcon` or
// `offIcon`, kStandardIconSize pixels in a 48-pixel touch target. The icon is teal while the button is
// enabled and on, black at 38 % otherwise.
class IconButton : public SwitchButton {
    Q_OBJECT
public:
    static constexpr int kSize = kMinimumTouchTarget;

    IconButton(Icon onIcon, Icon offIcon, QWidget *parent = nullptr);

    // What the button shows in its current state.
    Icon icon() const { return isSwitchedOn() ? _onIcon : _offIcon; }
    QColor color() const;

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Icon _onIcon;
    Icon _offIcon;
};

} // namespace quillmint
