// What assistive technology reads of a line edit and may do there: every query ends and answers at once
// for any 32-bit offset, the text is one attribute run, edits go through the field's own editing and only
// where the field takes them, and character extents are where the field draws the characters.
#include "widgets/accessible_widgets.h"
#include "widgets/text_boundaries.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <functional>

namespace quillmint {
namespace {

enum class Query { at, before, after };

struct BoundaryCase {
    const char *text;
    int offset;
    QAccessible::TextBoundaryType boundary;
    Query query;
    TextRange expected;
};

// An offset near the top of the 32-bit range, where a length added to it overflows.
constexpr int kNearIntMax = INT_MAX - 16;

TextRange ask(const BoundaryCase &c) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.query) {
    case Query::at:
        return textRangeAt(text, c.offset, c.boundary);
    case Query::before:
        return textRangeBefore(text, c.offset, c.boundary);
    case Query::after:
        return textRangeAfter(text, c.offset, c.boundary);
    }
    return {};
}

TEST(TextBoundaries, EveryQueryEndsWithTheItemAroundTheOffset) {
    constexpr auto word = QAccessible::WordBoundary;
    constexpr auto sentence = QAccessible::SentenceBoundary;
    constexpr auto character = QAccessible::CharBoundary;
    constexpr auto line = QAccessible::LineBoundary;
    const BoundaryCase cases[] = {
        // Where Qt's default answers loop: the word or sentence at the end of a text, and the word at the
        // start of a text that starts with a symbol.
        {"osA@8K=g", 8, word, Query::at, {8, 8}},
        {"osA@8K=g", 8, sentence, Query::at, {8, 8}},
        {"@abc", 0, word, Query::at, {0, 1}},
        {" ab", 0, word, Query::at, {0, 1}},
        // The items after the last one, where older Qt looped too.
        {"osA@8K=g", 7, word, Query::after, {8, 8}},
        {"osA@8K=g", 2, sentence, Query::after, {8, 8}},
        {"osA@8K=g", 7, character, Query::after, {8, 8}},
        // The ordinary answers, as Qt gives them.
        {"osA@8K=g", 1, word, Query::at, {0, 3}},
        {"osA@8K=g", 4, word, Query::at, {4, 6}},
        {"osA@8K=g", 3, word, Query::after, {4, 6}},
        {"osA@8K=g", 5, word, Query::before, {3, 4}},
        {"osA@8K=g", 0, word, Query::before, {0, 0}},
        {"l1O0 {}[] abc", 11, word, Query::at, {10, 13}},
        {"ab", 1, character, Query::at, {1, 2}},
        // A field shows one line: the line at any offset, its end included, is the whole text, and there
        // is none before or after it, also where a pasted line break would make Qt's own interface split it.
        {"ab", 1, line, Query::at, {0, 2}},
        {"ab", 2, line, Query::at, {0, 2}},
        {"ab", 2, line, Query::before, {-1, -1}},
        {"ab", 0, line, Query::after, {-1, -1}},
        {"ab", 2, QAccessible::ParagraphBoundary, Query::at, {0, 2}},
        {"a\nb", 3, line, Query::at, {0, 3}},
        {"a\nb", 0, line, Query::after, {-1, -1}},
        // Outside the text, and no text.
        {"ab", 3, word, Query::at, {-1, -1}},
        {"ab", -3, word, Query::after, {-1, -1}},
        {"", 0, word, Query::before, {-1, -1}},
        {"", 0, line, Query::at, {-1, -1}},
        // The extremes a client can send.
        {"ab", INT_MIN, word, Query::at, {-1, -1}},
        {"ab", INT_MAX, character, Query::before, {-1, -1}},
        {"ab", kNearIntMax, line, Query::at, {-1, -1}},
        {"ab", kNearIntMax, sentence, Query::after, {-1, -1}},
        {"ab", -3, line, Query::before, {-1, -1}},
    };
    installAccessibleInterfaces();
    for (const BoundaryCase &c : cases) {
        const TextRange range = ask(c);
        EXPECT_TRUE(range == c.expected)
            << c.text << " offset " << c.offset << " boundary " << c.boundary << " query " << int(c.query)
            << ": got " << range.start << ", " << range.end;

        // The field's interface answers the same, with the text between.
        QLineEdit edit(QString::fromUtf8(c.text));
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
        int start = -2;
        int end = -2;
        const QString answer = c.query == Query::at ? text->textAtOffset(c.offset, c.boundary, &start, &end)
                               : c.query == Query::before
                                   ? text->textBeforeOffset(c.offset, c.boundary, &start, &end)
                                   : text->textAfterOffset(c.offset, c.boundary, &start, &end);
        EXPECT_TRUE((TextRange{start, end} == c.expected))
            << "interface: " << c.text << " offset " << c.offset << ": got " << start << ", " << end;
        if (c.expected.start >= 0) {
            EXPECT_EQ(answer, edit.text().mid(start, end - start)) << c.text << " offset " << c.offset;
        }
    }
}

TEST(TextFieldAccessible, ReadsTheTextAsOneRunAndAnswersEveryOffset) {
    installAccessibleInterfaces();
    QLineEdit edit(QStringLiteral("2bSF@HBi"));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset = 0; offset <= 8; ++offset) {
        int start = -2;
        int end = -2;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 8) << offset;
        for (auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            // Each ends; what they answer lies within the text.
            text->textAfterOffset(offset, boundary, &start, &end);
            EXPECT_TRUE(start >= 0 && start <= end && end <= 8) << offset;
            text->textBeforeOffset(offset, boundary, &start, &end);
            EXPECT_TRUE(start >= 0 && start <= end && end <= 8) << offset;
            text->textAtOffset(offset, boundary, &start, &end);
            EXPECT_TRUE(start >= 0 && start <= end && end <= 8) << offset;
        }
    }
    int start = 0;
    int end = 0;
    edit.setCursorPosition(1);
    EXPECT_EQ(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), QStringLiteral("2bSF"))
        << "-2 is the cursor";
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("2bSF@HBi"));
}

TEST(TextFieldAccessible, AnswersEveryRangeWithThePartInsideTheText) {
    installAccessibleInterfaces();
    QLineEdit edit(QStringLiteral("2bSF@HBi"));
    edit.setCursorPosition(3);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    const struct {
        int start;
        int end;
        const char *expected;
    } cases[] = {
        {0, -1, "2bSF@HBi"},        {INT_MIN, INT_MAX, "2bSF@HBi"}, {-3, 2, "2b"},     {6, kNearIntMax, "Bi"},
        {kNearIntMax, INT_MAX, ""}, {INT_MAX, INT_MIN, ""},         {-2, -1, "F@HBi"}, {5, 2, ""},
        {INT_MIN, -3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text->text(c.start, c.end), QString::fromUtf8(c.expected)) << c.start << ".." << c.end;

    for (int offset : {INT_MIN, -3, 9, kNearIntMax, INT_MAX}) {
        int start = 0;
        int end = 0;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, -1) << offset;
        EXPECT_EQ(end, -1) << offset;
    }
    for (int offset : {INT_MIN, -3, 8, 9, kNearIntMax, INT_MAX})
        EXPECT_TRUE(text->characterRect(offset).isNull()) << offset;
}

// A request that would move the caret or the selection to an offset outside the text changes nothing.
TEST(TextFieldAccessible, MovesTheCaretAndTheSelectionOnlyWithinTheText) {
    installAccessibleInterfaces();
    QLineEdit edit(QStringLiteral("2bSF@HBi"));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    const struct {
        const char *name;
        std::function<void()> request;
        int selectionStart; // -1: no selection
        int cursor;
    } cases[] = {
        {"select 1..3", [&] { text->setSelection(0, 1, 3); }, 1, 3},
        {"select backwards", [&] { text->setSelection(0, 5, 2); }, 2, 2},
        {"select to the end", [&] { text->setSelection(0, 6, -1); }, 6, 8},
        {"select the whole 32-bit range", [&] { text->setSelection(0, INT_MIN, INT_MAX); }, -1, 0},
        {"select from the caret to the top", [&] { text->setSelection(0, -2, INT_MAX); }, -1, 0},
        {"select past the end", [&] { text->setSelection(0, 0, 9); }, -1, 0},
        {"a second selection", [&] { text->setSelection(1, 1, 3); }, -1, 0},
        {"caret to 5", [&] { text->setCursorPosition(5); }, -1, 5},
        {"caret below the text", [&] { text->setCursorPosition(-3); }, -1, 0},
        {"caret near the top", [&] { text->setCursorPosition(kNearIntMax); }, -1, 0},
        {"scroll past the end", [&] { text->scrollToSubstring(2, INT_MAX); }, -1, 0},
    };
    for (const auto &c : cases) {
        edit.deselect();
        edit.setCursorPosition(0);
        c.request();
        EXPECT_EQ(edit.selectionStart(), c.selectionStart) << c.name;
        EXPECT_EQ(edit.cursorPosition(), c.cursor) << c.name;
        EXPECT_EQ(edit.text(), QStringLiteral("2bSF@HBi")) << c.name;
    }
}

// An edit that applies is one change made as typing makes it (one textEdited, undoable); one that cannot
// apply changes nothing.
TEST(TextFieldAccessible, EditsAsTypingDoesAndOnlyWhereTheFieldTakesThem) {
    installAccessibleInterfaces();
    enum class Field { editable, readOnly, disabled };
    const struct {
        const char *name;
        Field field;
        std::function<void(QAccessibleInterface *)> request;
        const char *expected; // nullptr: refused, the text unchanged
    } cases[] = {
        {"delete 1..3", Field::editable, [](auto *a) { a->editableTextInterface()->deleteText(1, 3); },
         "aえお"},
        {"insert at the end", Field::editable,
         [](auto *a) { a->editableTextInterface()->insertText(-1, QStringLiteral("!")); }, "aいうえお!"},
        {"insert at the caret", Field::editable,
         [](auto *a) { a->editableTextInterface()->insertText(-2, QStringLiteral("!")); }, "aい!うえお"},
        {"replace the whole text", Field::editable,
         [](auto *a) { a->editableTextInterface()->replaceText(0, -1, QStringLiteral("z")); }, "z"},
        {"set the value", Field::editable,
         [](auto *a) { a->setText(QAccessible::Value, QStringLiteral("v")); }, "v"},
        {"insert near the top", Field::editable,
         [](auto *a) { a->editableTextInterface()->insertText(kNearIntMax, QStringLiteral("x")); }, nullptr},
        {"insert past the end", Field::editable,
         [](auto *a) { a->editableTextInterface()->insertText(6, QStringLiteral("x")); }, nullptr},
        {"delete from the bottom", Field::editable,
         [](auto *a) { a->editableTextInterface()->deleteText(INT_MIN, 1); }, nullptr},
        {"delete backwards", Field::editable, [](auto *a) { a->editableTextInterface()->deleteText(3, 1); },
         nullptr},
        {"replace the 32-bit range", Field::editable,
         [](auto *a) { a->editableTextInterface()->replaceText(INT_MIN, INT_MAX, QStringLiteral("x")); },
         nullptr},
        {"read-only delete", Field::readOnly, [](auto *a) { a->editableTextInterface()->deleteText(0, 4); },
         nullptr},
        {"read-only insert near the top", Field::readOnly,
         [](auto *a) { a->editableTextInterface()->insertText(kNearIntMax, QStringLiteral("x")); }, nullptr},
        {"read-only value", Field::readOnly,
         [](auto *a) { a->setText(QAccessible::Value, QStringLiteral("v")); }, nullptr},
        {"disabled delete", Field::disabled, [](auto *a) { a->editableTextInterface()->deleteText(0, 4); },
         nullptr},
        {"disabled value", Field::disabled,
         [](auto *a) { a->setText(QAccessible::Value, QStringLiteral("v")); }, nullptr},
    };
    for (const auto &c : cases) {
        const QString before = QStringLiteral("aいうえお");
        QLineEdit edit(before);
        edit.setCursorPosition(2);
        edit.setReadOnly(c.field == Field::readOnly);
        edit.setEnabled(c.field != Field::disabled);
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
        ASSERT_NE(accessible->editableTextInterface(), nullptr) << c.name;
        EXPECT_EQ(accessible->state().editable, c.field != Field::readOnly) << c.name;

        c.request(accessible);
        if (!c.expected) {
            EXPECT_EQ(edit.text(), before) << c.name;
            EXPECT_EQ(edited.count(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(edited.count(), 1) << c.name;
        edit.undo();
        EXPECT_EQ(edit.text(), before) << c.name << ": undone";
    }
}

// Each character's rectangle lies where the field draws it: the field's own mapping of a point to an offset
// puts the left part of the rectangle before the character and the right part after it, also once the
// field has scrolled its text sideways.
TEST(TextFieldAccessible, PlacesEveryCharacterWhereTheFieldDrawsIt) {
    installAccessibleInterfaces();
    const struct {
        const char *name;
        QString text;
        int cursor;
    } cases[] = {
        {"unscrolled", QStringLiteral("Il10O8B3Egqvu!|[]{}").repeated(10), 0},
        {"scrolled to the end", QStringLiteral("Il10O8B3Egqvu!|[]{}").repeated(10), -1},
        {"Japanese, scrolled", QStringLiteral("除外する文字ｌ１").repeated(20), -1},
        {"scrolled to the middle", QStringLiteral("abcdefghij").repeated(20), 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit(c.text);
        edit.resize(300, 40);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.setCursorPosition(c.cursor < 0 ? static_cast<int>(c.text.size()) : c.cursor);
        edit.repaint(); // where the field decides how far it scrolls
        QApplication::processEvents();
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
        int shown = 0;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect global = text->characterRect(offset);
            ASSERT_FALSE(global.isEmpty()) << offset;
            const QRect rect(edit.mapFromGlobal(global.topLeft()), global.size());
            if (rect.left() < 0 || rect.right() >= edit.width())
                continue; // out of view: the field maps no point there to it
            ++shown;
            const int y = rect.center().y();
            EXPECT_EQ(edit.cursorPositionAt(QPoint(rect.left() + rect.width() / 4, y)), offset);
            EXPECT_EQ(edit.cursorPositionAt(QPoint(rect.left() + rect.width() * 3 / 4, y)), offset + 1);
            EXPECT_TRUE(edit.rect().contains(QPoint(rect.left(), y))) << offset;
        }
        EXPECT_GT(shown, 10) << "characters in view";
    }
}

// Qt 6.4 edits a text in place: an edit that keeps its length and the caret leaves the text where it was
// (Qt 6.8 copies it). Either way, the rectangles asked for right after such an edit, before the event loop
// runs again, are the new text's.
TEST(TextFieldAccessible, PlacesTheCharactersOfAnEditAtOnce) {
    installAccessibleInterfaces();
    QLineEdit edit;
    edit.setText(QString(4, QLatin1Char('i'))); // on the heap, as typed or generated text is
    edit.resize(300, 40);
    edit.setSelection(0, 1);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    const int caret = edit.cursorPosition();
    const QRect before = text->characterRect(3);

    edit.insert(QStringLiteral("W"));
    ASSERT_EQ(edit.cursorPosition(), caret);
    EXPECT_GT(text->characterRect(3).left(), before.left()) << "\"W\" is wider than the \"i\" it replaced";
}

// The filter of text events is one link of QAccessible's chain of update handlers: a handler installed after
// it stays installed, however many events pass through both. (QAccessible calls no handler while no
// assistive technology is there, as here offscreen: the test calls the chain's head itself.)
QAccessible::UpdateHandler filterOfTextEvents = nullptr;

void passOnToTheFilter(QAccessibleEvent *event) {
    filterOfTextEvents(event);
}

TEST(TextEventFilter, KeepsAHandlerInstalledAfterIt) {
    installAccessibleInterfaces();
    QLineEdit edit(QStringLiteral("ab"));
    filterOfTextEvents = QAccessible::installUpdateHandler(passOnToTheFilter);
    ASSERT_NE(filterOfTextEvents, nullptr);
    for (int i = 0; i < 3; ++i) {
        QAccessibleTextCursorEvent event(&edit, 1);
        passOnToTheFilter(&event);
        QAccessibleEvent focus(&edit, QAccessible::Focus);
        passOnToTheFilter(&focus);
    }
    EXPECT_EQ(QAccessible::installUpdateHandler(filterOfTextEvents), passOnToTheFilter);
}

} // namespace
} // namespace quillmint
