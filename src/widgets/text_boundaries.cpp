#include "widgets/text_boundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace quillmint {
namespace {

bool wholeText(QAccessible::TextBoundaryType boundary) {
    return boundary != QAccessible::CharBoundary && boundary != QAccessible::WordBoundary &&
           boundary != QAccessible::SentenceBoundary;
}

// Every offset where an item starts or ends, 0 and the length included, in increasing order. Walks the
// finder forward only, and stops at its end, so that it ends on any text.
std::vector<qsizetype> itemEdges(const QString &text, QAccessible::TextBoundaryType boundary) {
    std::vector<qsizetype> edges{0};
    const auto type = boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                              : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype position = finder.toNextBoundary(); position > 0 && position < text.size();
         position = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
            edges.push_back(position);
    }
    edges.push_back(text.size());
    return edges;
}

bool outside(const QString &text, qsizetype offset) {
    return text.isEmpty() || offset < 0 || offset > text.size();
}

} // namespace

TextRange textRangeAt(const QString &text, qsizetype offset, QAccessible::TextBoundaryType boundary) {
    if (outside(text, offset))
        return {};
    if (wholeText(boundary))
        return {0, text.size()};
    if (offset == text.size())
        return {offset, offset};
    const std::vector<qsizetype> edges = itemEdges(text, boundary);
    // The last edge at or before the offset, and the one after it.
    const auto next = std::upper_bound(edges.begin(), edges.end(), offset);
    return {*std::prev(next), *next};
}

TextRange textRangeBefore(const QString &text, qsizetype offset, QAccessible::TextBoundaryType boundary) {
    if (outside(text, offset) || wholeText(boundary))
        return {};
    if (offset == 0)
        return {0, 0};
    const std::vector<qsizetype> edges = itemEdges(text, boundary);
    // The last edge at or before the offset ends the item; the edge before that starts it.
    const auto end = std::prev(std::upper_bound(edges.begin(), edges.end(), offset));
    return {end == edges.begin() ? 0 : *std::prev(end), *end};
}

TextRange textRangeAfter(const QString &text, qsizetype offset, QAccessible::TextBoundaryType boundary) {
    if (outside(text, offset) || wholeText(boundary))
        return {};
    if (offset == text.size())
        return {offset, offset};
    const std::vector<qsizetype> edges = itemEdges(text, boundary);
    // The first edge after the offset starts the item; the edge after that ends it.
    const auto start = std::upper_bound(edges.begin(), edges.end(), offset);
    const auto end = std::next(start) == edges.end() ? start : std::next(start);
    return {*start, *end};
}

} // namespace quillmint
