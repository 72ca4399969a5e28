#pragma once

// A character that is one glyph of a font, drawn straight from the font where centred text would be: no
// text layout and no shaping, which cost more than the glyph itself on every paint.

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QChar;
class QPointF;
class QRawFont;
class QRectF;
QT_END_NAMESPACE

namespace quillmint {

// The glyph of `character` in `font`, or 0 where the font has none (its text then needs the font's
// fallbacks, which only drawText applies).
quint32 glyphIndex(const QRawFont &font, QChar character);

// The origin of the baseline at which drawText(rect, Qt::AlignCenter) draws a one-glyph text of `font`
// whose advance is `advance`: the advance centred across the rectangle, the font's line (ascent and
// descent) centred down it.
QPointF centredGlyphPosition(const QRawFont &font, const QRectF &rect, qreal advance);

} // namespace quillmint
