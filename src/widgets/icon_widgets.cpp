#include "icon_widgets.h"

#include "accessible_widgets.h"

#include <QPainter>

namespace quillmint {

IconView::IconView(Icon icon, const QColor &color, int size, QWidget *parent)
    : QWidget(parent)
    , _icon(icon)
    , _color(color)
    , _size(size) {
    setFixedSize(size, size);
}

void IconView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintIcon(painter, rect(), _icon, _color, _size);
}

IconButton::IconButton(Icon icon, const QColor &color, QWidget *parent)
    : Pressable(parent)
    , _icon(icon)
    , _color(color) {
    setFixedSize(kSize, kSize);
}

void IconButton::setIcon(Icon icon) {
    if (_icon == icon)
        return;
    _icon = icon;
    update();
}

void IconButton::setColor(const QColor &color) {
    if (_color == color)
        return;
    _color = color;
    update();
}

void IconButton::setSwitchedOn(bool on) {
    if (_switchedOn == on)
        return;
    _switchedOn = on;
    notifyCheckedChanged(this);
}

void IconButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, rect(), _icon, _color, kIconSize);
    paintInteraction(painter, rect(), kSize / 2.0, _color);
}

} // namespace quillmint
