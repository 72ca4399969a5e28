#include "chip.h"

#include "accessible_widgets.h"
#include "focus_ring.h"
#include "ui.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillmint {
namespace {

constexpr int kHorizontalPadding = 12; // chip padding 4 plus label padding 8
constexpr QRgb kUnselectedFill = 0x1F000000;
constexpr QRgb kUnselectedDisabledFill = 0x0C000000;

} // namespace

Chip::Chip(const QString &label, QWidget *parent)
    : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onSelected)
            _onSelected(!_selected);
    });
}

void Chip::setSelected(bool selected) {
    if (_selected == selected)
        return;
    _selected = selected;
    update();
    notifyCheckedChanged(this);
}

void Chip::setOnSelected(std::function<void(bool)> onSelected) {
    _onSelected = std::move(onSelected);
    setEnabled(static_cast<bool>(_onSelected));
}

QColor Chip::fillColor() const {
    if (_selected)
        return QColor::fromRgba(isEnabled() ? colors::teal : colors::black26);
    return QColor::fromRgba(isEnabled() ? kUnselectedFill : kUnselectedDisabledFill);
}

QColor Chip::labelColor() const {
    return QColor::fromRgba(_selected ? colors::white : colors::black);
}

QSize Chip::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * kHorizontalPadding, kHeight};
}

QSize Chip::minimumSizeHint() const {
    return sizeHint();
}

void Chip::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(event);
}

void Chip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, (height() - kChipHeight) / 2.0, width(), kChipHeight);
    QPainterPath path;
    path.addRoundedRect(box, kChipHeight / 2.0, kChipHeight / 2.0);
    painter.fillPath(path, fillColor());
    if (isEnabled() && (isDown() || hasFocus() || underMouse()))
        painter.fillPath(path, QColor(0, 0, 0, isDown() ? 30 : 15));
    painter.setPen(labelColor());
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, text());
    if (isEnabled() && hasFocus())
        paintFocusRing(painter, box, kChipHeight / 2.0);
}

} // namespace quillmint
