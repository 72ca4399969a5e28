#include "widgets/icon_widgets.h"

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

IconButton::IconButton(Icon onIcon, Icon offIcon, QWidget *parent)
    : SwitchButton(parent)
    , _onIcon(onIcon)
    , _offIcon(offIcon) {
    setFixedSize(kSize, kSize);
}

QColor IconButton::color() const {
    return QColor::fromRgba(isEnabled() && isSwitchedOn() ? theme::kPrimary : theme::kDisabled);
}

void IconButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor content = color();
    paintIcon(painter, rect(), icon(), content, kStandardIconSize);
    paintInteraction(painter, rect(), kSize / 2.0, content);
}

} // namespace quillmint
