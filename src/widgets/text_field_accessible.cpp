#include "widgets/text_field_accessible.h"

#include "widgets/name_first_accessible.h"
#include "widgets/text_boundaries.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillmint {

// The horizontal place of every offset of the shown text, in the field's coordinates, and the band the
// line takes. Valid while the request that built it is answered (see extents()). They hold no text.
struct TextFieldAccessible::Extents {
    // What they were built for: a change of the text, the caret or the size since then makes them stale.
    // The field's signals tell of an edit, which Qt may make in place; these catch the changes made with
    // the field's signals blocked, which replace the text.
    const QChar *text = nullptr;
    qsizetype length = 0;
    int cursor = 0;
    QSize size;
    // left[i] and right[i]: the edges of the character (grapheme cluster) that holds offset i.
    std::vector<qreal> left;
    std::vector<qreal> right;
    int top = 0;
    int height = 0;
};

namespace {

// How QLineEdit draws a character it cannot show: control characters but the tab, and line and paragraph
// separators, as spaces.
QChar displayedAs(QChar c) {
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
        return QLatin1Char(' ');
    return c;
}

// Qt's caret rectangle (Qt::ImCursorRectangle) starts this far left of the caret's x, a margin for
// drawing (QWidgetLineControl::rectForPos, from Qt 6.4 to the newest).
constexpr int kCaretRectanglePadding = 5;

// Where each character of `text` lies along its line, as a layout of the whole line places it, in one pass:
// left[i] and right[i] are the edges of the grapheme cluster holding offset i, left[length] the end of the
// text. A cluster advances by its width beside the next one (the two together, less the next alone), so
// that the kerning of each pair counts as in the layout; each distinct cluster and pair is measured once.
// A tab advances to the next tab stop.
//
// The text may be a password. The one copy of it made here, the text as drawn, is cleared before it is
// freed; the clusters and pairs are views of that copy, handed to the font metrics without being copied.
// (What Qt's text layout copies while it measures is out of reach.)
void placeClusters(const QString &text, const QFont &font, std::vector<qreal> &left,
                   std::vector<qreal> &right) {
    std::vector<qsizetype> edges{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype edge = finder.toNextBoundary(); edge > 0; edge = finder.toNextBoundary())
        edges.push_back(edge);
    if (edges.back() != text.size())
        edges.push_back(text.size());
    const std::size_t clusters = edges.size() - 1;

    QString drawn(text.size(), Qt::Uninitialized);
    std::transform(text.cbegin(), text.cend(), drawn.begin(), displayedAs);
    // `count` clusters from the k-th on.
    const auto piece = [&](std::size_t k, std::size_t count) {
        return QStringView(drawn).mid(edges[k], edges[k + count] - edges[k]);
    };

    const QFontMetricsF metrics(font);
    const qreal tabStop = QTextOption().tabStopDistance();
    QHash<QStringView, qreal> widths;
    const auto width = [&](QStringView measured) {
        auto found = widths.find(measured);
        if (found == widths.end())
            found = widths.insert(
                measured, metrics.horizontalAdvance(QString::fromRawData(measured.data(), measured.size())));
        return *found;
    };
    const QStringView tab = u"\t";

    qreal x = 0;
    for (std::size_t k = 0; k < clusters; ++k) {
        const QStringView current = piece(k, 1);
        const QStringView next = k + 1 < clusters ? piece(k + 1, 1) : QStringView();
        qreal end;
        if (current == tab)
            end = (std::floor(x / tabStop) + 1) * tabStop;
        else if (next.isEmpty() || next == tab)
            end = x + width(current);
        else
            end = x + width(piece(k, 2)) - width(next);
        for (qsizetype i = edges[k]; i < edges[k + 1]; ++i) {
            left[static_cast<std::size_t>(i)] = x;
            right[static_cast<std::size_t>(i)] = end;
        }
        x = end;
    }
    left.back() = right.back() = x;
    widths.clear();
    drawn.fill(QChar()); // held by `drawn` alone, so cleared in place
}

} // namespace

TextFieldAccessible::TextFieldAccessible(QLineEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
    const auto stale = [this] { _extents.reset(); };
    _invalidations = {
        QObject::connect(edit, &QLineEdit::textChanged, edit, stale),
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, stale),
    };
}

TextFieldAccessible::~TextFieldAccessible() {
    for (const QMetaObject::Connection &connection : _invalidations)
        QObject::disconnect(connection);
}

QLineEdit *TextFieldAccessible::lineEdit() const {
    return static_cast<QLineEdit *>(widget());
}

QString TextFieldAccessible::shownText() const {
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text() : QString();
}

qsizetype TextFieldAccessible::realOffset(int offset) const {
    if (offset == -1)
        return characterCount();
    if (offset == -2)
        return cursorPosition();
    return offset;
}

bool TextFieldAccessible::inText(qsizetype offset) const {
    return offset >= 0 && offset <= characterCount();
}

void *TextFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    // Offered by a read-only field too, which refuses every edit: Qt's AT-SPI bridge takes an edit call for a
    // field without this interface anyway, makes the edited text itself (padding it out to any offset, up
    // to gigabytes) and sets it as the value text. A client learns that the field takes no edit from its
    // state (read-only, not editable): the bridge answers every edit call as done.
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TextFieldAccessible::text(QAccessible::Text asked) const {
    const QAccessible::Text type = nameFirst(asked);
    if (type == QAccessible::Value) {
        if (lineEdit()->echoMode() == QLineEdit::Normal)
            return lineEdit()->text();
        if (lineEdit()->echoMode() != QLineEdit::NoEcho)
            return QString(lineEdit()->text().size(), QLatin1Char('*'));
        return {};
    }
    QString result = QAccessibleWidget::text(type);
    if (result.isEmpty() && type == QAccessible::Description)
        result = lineEdit()->placeholderText();
    return result;
}

void TextFieldAccessible::setText(QAccessible::Text type, const QString &text) {
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    replaceRange(0, characterCount(), text);
}

QAccessible::State TextFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (lineEdit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    if (lineEdit()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void TextFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText() || characterCount() == 0)
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int TextFieldAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() && characterCount() > 0 ? 1 : 0;
}

void TextFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void TextFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    const qsizetype start = realOffset(startOffset);
    const qsizetype end = realOffset(endOffset);
    if (selectionIndex != 0 || !inText(start) || !inText(end))
        return;
    // Both lie in [0, length], and a line edit's length fits an int.
    lineEdit()->setSelection(static_cast<int>(start), static_cast<int>(end - start));
}

int TextFieldAccessible::cursorPosition() const {
    return std::min(lineEdit()->cursorPosition(), characterCount());
}

void TextFieldAccessible::setCursorPosition(int position) {
    const qsizetype real = realOffset(position);
    if (inText(real))
        lineEdit()->setCursorPosition(static_cast<int>(real));
}

QString TextFieldAccessible::text(int startOffset, int endOffset) const {
    const QString text = shownText();
    const qsizetype start = std::clamp<qsizetype>(realOffset(startOffset), 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(realOffset(endOffset), 0, text.size());
    if (start >= end)
        return {};
    return text.mid(start, end - start);
}

int TextFieldAccessible::characterCount() const {
    return static_cast<int>(shownText().size());
}

namespace {

QString textIn(const QString &text, TextRange range, int *startOffset, int *endOffset) {
    // A range lies in the text, whose length fits an int.
    *startOffset = static_cast<int>(range.start);
    *endOffset = static_cast<int>(range.end);
    return range.start < 0 ? QString() : text.mid(range.start, range.end - range.start);
}

} // namespace

QString TextFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const {
    const QString text = shownText();
    return textIn(text, textRangeBefore(text, realOffset(offset), boundaryType), startOffset, endOffset);
}

QString TextFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const {
    const QString text = shownText();
    return textIn(text, textRangeAfter(text, realOffset(offset), boundaryType), startOffset, endOffset);
}

QString TextFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const {
    const QString text = shownText();
    return textIn(text, textRangeAt(text, realOffset(offset), boundaryType), startOffset, endOffset);
}

QString TextFieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const {
    // The field draws its whole text in one font and colour: one run, whatever the offset.
    if (!inText(realOffset(offset))) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

const TextFieldAccessible::Extents &TextFieldAccessible::extents() const {
    QLineEdit *edit = lineEdit();
    const QString text = shownText();
    const int cursor = cursorPosition();
    if (_extents && _extents->text == text.constData() && _extents->length == text.size() &&
        _extents->cursor == cursor && _extents->size == edit->size())
        return *_extents;

    auto built = std::make_shared<Extents>();
    built->text = text.constData();
    built->length = text.size();
    built->cursor = cursor;
    built->size = edit->size();
    built->left.resize(static_cast<std::size_t>(text.size()) + 1);
    built->right.resize(static_cast<std::size_t>(text.size()) + 1);

    placeClusters(text, edit->font(), built->left, built->right);

    // The field scrolls its text sideways to keep the caret in view; its caret rectangle tells where the
    // caret is drawn, and so by how much the whole line is shifted.
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const qreal shift =
        caret.x() + kCaretRectanglePadding - std::round(built->left[static_cast<std::size_t>(cursor)]);
    for (std::size_t i = 0; i < built->left.size(); ++i) {
        built->left[i] += shift;
        built->right[i] += shift;
    }
    built->top = caret.y();
    built->height = caret.height() - 1; // the caret rectangle is a pixel taller than the line

    // The field may scroll at its next repaint, which happens only once the event loop runs again: until
    // then, the many characterRect() calls of one range request share these extents.
    _extents = built;
    QTimer::singleShot(0, edit, [this] { _extents.reset(); });
    return *_extents;
}

QRect TextFieldAccessible::characterRect(int offset) const {
    const qsizetype real = realOffset(offset);
    if (real < 0 || real >= characterCount())
        return {};
    const Extents &place = extents();
    const auto i = static_cast<std::size_t>(real);
    const int left = static_cast<int>(std::round(place.left[i]));
    const int right = static_cast<int>(std::round(place.right[i]));
    const QRect local(left, place.top, right - left, place.height);
    return QRect(lineEdit()->mapToGlobal(local.topLeft()), local.size());
}

int TextFieldAccessible::offsetAtPoint(const QPoint &point) const {
    if (characterCount() == 0)
        return -1;
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

void TextFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const qsizetype start = realOffset(startIndex);
    const qsizetype end = realOffset(endIndex);
    if (!inText(start) || !inText(end))
        return;
    lineEdit()->setCursorPosition(static_cast<int>(end));
    lineEdit()->setCursorPosition(static_cast<int>(start));
}

bool TextFieldAccessible::replaceRange(qsizetype start, qsizetype end, const QString &text) {
    QLineEdit *edit = lineEdit();
    if (edit->isReadOnly() || !edit->isEnabled() || edit->echoMode() != QLineEdit::Normal)
        return false;
    if (!inText(start) || !inText(end) || start > end || (start == end && text.isEmpty()))
        return false;
    // The range lies in the text, whose length fits an int.
    edit->setSelection(static_cast<int>(start), static_cast<int>(end - start));
    if (start == end)
        edit->setCursorPosition(static_cast<int>(start));
    // As a typed key or a paste would: one undoable change, with textEdited and textChanged.
    if (text.isEmpty())
        edit->del();
    else
        edit->insert(text);
    return true;
}

void TextFieldAccessible::deleteText(int startOffset, int endOffset) {
    replaceRange(realOffset(startOffset), realOffset(endOffset), {});
}

void TextFieldAccessible::insertText(int offset, const QString &text) {
    const qsizetype at = realOffset(offset);
    replaceRange(at, at, text);
}

void TextFieldAccessible::replaceText(int startOffset, int endOffset, const QString &text) {
    replaceRange(realOffset(startOffset), realOffset(endOffset), text);
}

} // namespace quillmint
