#include "screen/char_table.h"

#include "ui/ui.h"
#include "widgets/centred_glyph.h"
#include "widgets/focus_ring.h"
#include "widgets/name_first_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace quillmint {

namespace {

// A picture described in words, its name read first (nameFirst).
class CharTableAccessible : public QAccessibleWidget {
public:
    explicit CharTableAccessible(QWidget *table)
        : QAccessibleWidget(table, QAccessible::Graphic) {}
    QString text(QAccessible::Text type) const override { return QAccessibleWidget::text(nameFirst(type)); }
};

QAccessibleInterface *createAccessible(const QString &className, QObject *object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(CharTable::staticMetaObject.className()))
        return new CharTableAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void CharTable::installAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    (void)installed;
}

CharTable::CharTable(QWidget *parent)
    : QWidget(parent) {
    monospaceStyle().applyTo(this);
    // A stop for Tab, so that a screen reader user reaches what the table shows (its description says it
    // in words); a click leaves the focus where it was, as on the rest of the page.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CharTable::setCells(const std::vector<CharStatus> &cells) {
    const bool same =
        cells.size() == _cells.size() &&
        std::equal(cells.begin(), cells.end(), _cells.begin(), [](const CharStatus &a, const CharStatus &b) {
            return a.c == b.c && a.available == b.available && a.used == b.used;
        });
    if (same)
        return;
    const bool relayout = cells.size() != _cells.size();
    _cells = cells;
    if (relayout)
        updateGeometry();
    update();
}

QColor CharTable::cellColor(const CharStatus &status) {
    if (status.used)
        return QColor::fromRgba(status.available ? theme::kYellow : theme::kPink);
    return QColor::fromRgba(status.available ? theme::kWhite : theme::kTransparent);
}

QSize CharTable::cellSize() const {
    // Every character of the monospace font has the same advance; the cell is the glyph box.
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(QLatin1Char('M')))),
            static_cast<int>(std::ceil(metrics.height()))};
}

int CharTable::columns(int width) const {
    const int inner = width - 2 * kPadding;
    const int step = cellSize().width() + kGap;
    return qMax(1, (inner + kGap) / step);
}

int CharTable::heightForWidth(int width) const {
    const int count = static_cast<int>(_cells.size());
    if (count == 0)
        return 2 * kPadding;
    const int cols = columns(width);
    const int rows = (count + cols - 1) / cols;
    return 2 * kPadding + rows * cellSize().height() + (rows - 1) * kGap;
}

QSize CharTable::sizeHint() const {
    const int count = qMax(1, static_cast<int>(_cells.size()));
    const int width = 2 * kPadding + count * cellSize().width() + (count - 1) * kGap;
    return {width, heightForWidth(width)};
}

QSize CharTable::minimumSizeHint() const {
    const int width = 2 * kPadding + cellSize().width();
    return {width, heightForWidth(width)};
}

namespace {

// Where cell `index` lies, for cells of size `cell` in rows of `columns`.
QRect cellAt(int index, QSize cell, int columns) {
    const int row = index / columns;
    const int col = index % columns;
    return {CharTable::kPadding + col * (cell.width() + CharTable::kGap),
            CharTable::kPadding + row * (cell.height() + CharTable::kGap), cell.width(), cell.height()};
}

} // namespace

std::vector<QRect> CharTable::cellRects() const {
    // The cell size comes from the font's metrics: measured once for all cells.
    const QSize cell = cellSize();
    const int cols = columns(width());
    std::vector<QRect> rects;
    rects.reserve(_cells.size());
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i)
        rects.push_back(cellAt(i, cell, cols));
    return rects;
}

QRect CharTable::panelRect() const {
    const int count = static_cast<int>(_cells.size());
    const int cols = qMin(columns(width()), qMax(1, count));
    const int panelWidth = 2 * kPadding + cols * cellSize().width() + (cols - 1) * kGap;
    return {0, 0, panelWidth, heightForWidth(width())};
}

void CharTable::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void CharTable::focusInEvent(QFocusEvent *event) {
    update();
    QWidget::focusInEvent(event);
}

void CharTable::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}

void CharTable::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(panelRect(), QColor::fromRgba(theme::kTablePanel));
    const std::vector<QRect> cells = cellRects();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QColor background = cellColor(_cells[i]);
        if (background.alpha() > 0)
            painter.fillRect(cells[i], background);
    }
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(theme::kBlack));
    paintCharacters(painter, cells);
    if (hasFocus())
        paintFocusRing(painter, panelRect(), 0);
}

void CharTable::paintCharacters(QPainter &painter, const std::vector<QRect> &cells) const {
    // Each character is one glyph of the monospace font, so the glyphs are drawn in one run: drawing each
    // cell as text would lay out and shape 94 strings on every repaint.
    const QRawFont glyphFont = QRawFont::fromFont(font(), QFontDatabase::Latin);
    QList<quint32> glyphs;
    QList<QRect> glyphCells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QString text = QString::fromStdString(_cells[i].c);
        const quint32 glyph = text.size() == 1 ? glyphIndex(glyphFont, text.front()) : 0;
        if (glyph != 0) {
            glyphs.append(glyph);
            glyphCells.append(cells[i]);
        } else {
            // Not a single character of this font: drawn as text, with the font's fallbacks.
            painter.drawText(cells[i], Qt::AlignCenter, text);
        }
    }
    if (glyphs.isEmpty())
        return;
    const QList<QPointF> advances = glyphFont.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        positions.append(centredGlyphPosition(glyphFont, glyphCells[i], advances[i].x()));
    QGlyphRun run;
    run.setRawFont(glyphFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

} // namespace quillmint
