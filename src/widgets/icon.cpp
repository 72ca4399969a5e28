#include "widgets/icon.h"

#include "widgets/centred_glyph.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

namespace quillmint {

void paintIcon(QPainter &painter, const QRectF &rect, Icon icon, const QColor &color, qreal pixelSize) {
    QFont font(kIconFamily);
    font.setPixelSize(qRound(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QChar character(static_cast<char16_t>(icon));
    painter.save();
    painter.setPen(color);
    // An icon is one glyph of the icon font, drawn without laying out text: shaping it would also read in
    // the font's ligature tables, which spell each icon by its name, for nothing.
    const QRawFont glyphFont = QRawFont::fromFont(font);
    if (const quint32 glyph = glyphIndex(glyphFont, character)) {
        const QList<QPointF> advance = glyphFont.advancesForGlyphIndexes({glyph});
        QGlyphRun run;
        run.setRawFont(glyphFont);
        run.setGlyphIndexes({glyph});
        run.setPositions({centredGlyphPosition(glyphFont, rect, advance.value(0).x())});
        painter.drawGlyphRun(QPointF(0, 0), run);
    } else {
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter, QString(character));
    }
    painter.restore();
}

} // namespace quillmint
