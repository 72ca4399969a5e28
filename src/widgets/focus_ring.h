#pragma once

// How the kit's controls meet the keyboard: the ring that marks the control with keyboard focus, and the
// keys that press a button besides Space (which QAbstractButton handles itself).

#include <QRgb>

class QKeyEvent;
class QPainter;
class QRectF;

namespace quillmint {

// Dark, like the theme's text, so that it shows on teal, orange and grey fills alike.
inline constexpr QRgb kFocusRingColor = 0xDD000000;
inline constexpr int kFocusRingWidth = 2;

// Strokes the focus ring just inside `outline`, a rounded rectangle with corner `radius` (half its
// height for a stadium or a circle), so that it stays within the widget.
void paintFocusRing(QPainter &painter, const QRectF &outline, qreal radius);

// Return, or Enter on the keypad.
bool isEnterKey(const QKeyEvent &event);

} // namespace quillmint
