#include "focus_ring.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRectF>

namespace quillmint {

void paintFocusRing(QPainter &painter, const QRectF &outline, qreal radius) {
    constexpr qreal inset = kFocusRingWidth / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kFocusRingColor), kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline.adjusted(inset, inset, -inset, -inset), qMax(0.0, radius - inset),
                            qMax(0.0, radius - inset));
    painter.restore();
}

bool isEnterKey(const QKeyEvent &event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace quillmint
