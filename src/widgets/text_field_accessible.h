#pragma once

#include <QAccessibleWidget>

#include <array>
#include <memory>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace quillmint {

// What assistive technology reads of a QLineEdit, and the edits it may make there, in place of Qt's own
// interface. What holds for every request, whatever 32-bit offsets a client sends:
// - each offset is made real once (-1 the end of the shown text, -2 the caret), widened to qsizetype so that
//   no arithmetic on it can overflow; a query answers for the part of its range inside the text, and a
//   request that would change the caret, the selection or the text is refused, changing nothing, when an
//   offset lies outside [0, length];
// - neither a read-only nor a disabled field takes an edit by any route (setting the value text included):
//   its text never changes through this interface; a read-only field says so by its state;
// - an edit that applies goes through the field's own editing (select, then insert or delete), as typing
//   does, so that undo, textEdited and what the owner does with the replaced text hold for it;
// - the text is one attribute run and one line, as the field shows it; word, sentence and character queries
//   end on every offset (text_boundaries.h);
// - character extents come from one linear pass over the shown text per request, placed where the field
//   draws the text, its horizontal scrolling included.
class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TextFieldAccessible(QLineEdit *edit);
    ~TextFieldAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    struct Extents;

    QLineEdit *lineEdit() const;
    // What the field shows: its text, or nothing where it hides it (a password echo mode).
    QString shownText() const;
    // A client's offset made real: -1 the end of the shown text, -2 the caret, anything else as it is.
    qsizetype realOffset(int offset) const;
    // Whether a real offset lies in the shown text, its end included.
    bool inText(qsizetype offset) const;
    // Replaces [start, end) of the text with `text` as typing would; false, changing nothing, where the
    // field takes no edit or the range is not one of its text.
    bool replaceRange(qsizetype start, qsizetype end, const QString &text);
    // Where the characters lie in the field, for the request being answered.
    const Extents &extents() const;

    mutable std::shared_ptr<const Extents> _extents;
    // What drops the extents when the field's text or caret changes.
    std::array<QMetaObject::Connection, 2> _invalidations;
};

} // namespace quillmint
