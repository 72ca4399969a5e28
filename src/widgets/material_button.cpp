#include "material_button.h"

#include "focus_ring.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillmint {
namespace {

constexpr int kIconSize = 18;
constexpr int kIconGap = 8;
constexpr int kPaddingStart = 12;
constexpr int kPaddingEnd = 16;
constexpr qreal kRadius = 4;
// The shadow of the button's resting elevation lies in a strip below the fill, inside the widget.
constexpr int kShadowHeight = 2;

} // namespace

MaterialButton::MaterialButton(Icon icon, const QString &label, const QColor &fill, QWidget *parent)
    : QAbstractButton(parent)
    , _icon(icon)
    , _fill(fill) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize MaterialButton::sizeHint() const {
    const int content =
        kPaddingStart + kIconSize + kIconGap + fontMetrics().horizontalAdvance(text()) + kPaddingEnd;
    return {qMax(kMinimumWidth, content), kMinimumHeight + kShadowHeight};
}

QSize MaterialButton::minimumSizeHint() const {
    return sizeHint();
}

void MaterialButton::enterEvent(QEnterEvent *event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MaterialButton::leaveEvent(QEvent *event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MaterialButton::keyPressEvent(QKeyEvent *event) {
    if (isEnterKey(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MaterialButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), height() - kShadowHeight);

    if (isEnabled()) {
        // Resting elevation: faint layers that show below the fill.
        for (int i = kShadowHeight; i >= 1; --i) {
            QPainterPath shadow;
            shadow.addRoundedRect(box.translated(0, i), kRadius, kRadius);
            painter.fillPath(shadow, QColor(0, 0, 0, 40 / i));
        }
    }

    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    QColor fillColor = isEnabled() ? _fill : QColor(0, 0, 0, 0x1F);
    painter.fillPath(path, fillColor);
    const QColor foreground = isEnabled() ? QColor(Qt::white) : QColor::fromRgba(colors::black38);
    if (isEnabled()) {
        int overlay = 0;
        if (isDown())
            overlay = 61;
        else if (hasFocus())
            overlay = 61;
        else if (_hovered)
            overlay = 20;
        if (overlay > 0)
            painter.fillPath(path, QColor(255, 255, 255, overlay));
    }

    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int contentWidth = kIconSize + kIconGap + textWidth;
    const qreal left = (width() - contentWidth) / 2.0;
    paintIcon(painter, QRectF(left, box.top(), kIconSize, box.height()), _icon, foreground, kIconSize);
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(QRectF(left + kIconSize + kIconGap, box.top(), textWidth + 1, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    if (isEnabled() && hasFocus())
        paintFocusRing(painter, box, kRadius);
}

} // namespace quillmint
