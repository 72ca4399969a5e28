#include "widgets/chip.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillmint {
namespace {

constexpr int kHorizontalPadding = 12; // chip padding 4 plus label padding 8

} // namespace

Chip::Chip(const QString &label, OnSelected onSelected, QWidget *parent)
    : SwitchButton(parent)
    , _onSelected(std::move(onSelected)) {
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEnabled(static_cast<bool>(_onSelected));
    if (_onSelected)
        connect(this, &QAbstractButton::clicked, this, [this] { _onSelected(!isSelected()); });
}

QColor Chip::fillColor() const {
    if (isSelected())
        return QColor::fromRgba(isEnabled() ? theme::kPrimary : theme::kDisabledSelectedFill);
    return theme::tint(theme::kBlack, isEnabled() ? theme::kSubtleFillAlpha : theme::kFaintFillAlpha);
}

QColor Chip::labelColor() const {
    return QColor::fromRgba(isSelected() ? theme::kWhite : theme::kBlack);
}

QSize Chip::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * kHorizontalPadding, kMinimumTouchTarget};
}

QSize Chip::minimumSizeHint() const {
    return sizeHint();
}

void Chip::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange)
        update();
    Pressable::changeEvent(event);
}

void Chip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, (height() - kStadiumHeight) / 2.0, width(), kStadiumHeight);
    const qreal radius = kStadiumHeight / 2.0;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, fillColor());
    painter.setPen(labelColor());
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, text());
    paintInteraction(painter, box, radius, labelColor());
}

} // namespace quillmint
