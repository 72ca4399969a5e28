#include "widgets/centred_glyph.h"

#include <QChar>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

namespace quillmint {

quint32 glyphIndex(const QRawFont &font, QChar character) {
    quint32 glyph = 0;
    int count = 1;
    if (!font.isValid() || character.isSurrogate() ||
        !font.glyphIndexesForChars(&character, 1, &glyph, &count) || count != 1)
        return 0;
    return glyph;
}

QPointF centredGlyphPosition(const QRawFont &font, const QRectF &rect, qreal advance) {
    const qreal lineHeight = font.ascent() + font.descent();
    return {rect.x() + (rect.width() - advance) / 2,
            rect.y() + (rect.height() - lineHeight) / 2 + font.ascent()};
}

} // namespace quillmint
