#include "icon_widgets.h"

#include "accessible_widgets.h"
#include "focus_ring.h"

#include <QKeyEvent>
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

void IconButton::setSwitchedOn(bool on) {
    if (_switchedOn == on)
        return;
    _switchedOn = on;
    notifyCheckedChanged(this);
}

void IconButton::keyPressEvent(QKeyEvent *event) {
    if (isEnterKey(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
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
    if (isEnabled() && hasFocus())
        paintFocusRing(painter, rect(), kSize / 2.0);
}

} // namespace quillmint
