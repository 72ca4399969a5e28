#include "icon_widgets.h"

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
    : QAbstractButton(parent)
    , _icon(icon)
    , _color(color) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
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

void IconButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (isDown() || hasFocus() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, isDown() ? 30 : 15));
        painter.drawEllipse(rect());
    }
    paintIcon(painter, rect(), _icon, _color, kIconSize);
}

} // namespace quillmint
