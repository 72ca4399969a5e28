#pragma once

// Where the words, sentences and characters of a one-line text begin and end, for what assistive technology
// asks of a text field (the word at, before or after an offset). Every query ends on every text and offset,
// in time linear in the text. The line (or paragraph) at any offset is the whole text, and there is no line
// before or after it: a line edit shows its text on one line, a line break in it (pasted) drawn as a space.
// Qt's own interface answers so for a text without line breaks, and splits a text into lines at them.

#include <QAccessible>
#include <QString>

namespace quillmint {

struct TextRange {
    qsizetype start = -1;
    qsizetype end = -1;
    bool operator==(const TextRange &other) const { return start == other.start && end == other.end; }
};

// The item of `boundary` that holds `offset` (start <= offset < end); at the end of the text the empty
// range there, but for a line, which is the whole text. {-1, -1} for an offset outside [0, length] or an
// empty text.
TextRange textRangeAt(const QString &text, qsizetype offset, QAccessible::TextBoundaryType boundary);
// The item that ends at or before `offset`; at offset 0 the empty range there. {-1, -1} for a line.
TextRange textRangeBefore(const QString &text, qsizetype offset, QAccessible::TextBoundaryType boundary);
// The item that starts after `offset`; at the end of the text the empty range there. {-1, -1} for a line.
TextRange textRangeAfter(const QString &text, qsizetype offset, QAccessible::TextBoundaryType boundary);

} // namespace quillmint
