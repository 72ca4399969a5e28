#include "platform/clipboard.h"
#include "platform/pasteboard_concealed_type.h"
#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace quillmint {
namespace {

// Whether the clipboard's content carries the marker that this platform's clipboard managers and clipboard
// history read as "a secret: skip it".
void expectMarkedSecret(const QMimeData &content) {
#if defined(Q_OS_MACOS) && QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    EXPECT_TRUE(content.hasFormat(concealedTypeMime)) << content.formats().join(u' ').toStdString();
#elif defined(Q_OS_WIN)
    for (const char *format : {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory",
                               "CanUploadToCloudClipboard"})
        EXPECT_TRUE(content.hasFormat(
            QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(format))))
            << format;
#else
    EXPECT_EQ(content.data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
#endif
}

TEST(SecretClipboard, HoldsThePasswordAsPlainTextMarkedSecret) {
    QGuiApplication::clipboard()->clear();
    writeClipboardText("Ab3#xY9!");

    const QMimeData *content = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ab3#xY9!"));
    EXPECT_TRUE(content->hasText());
    expectMarkedSecret(*content);
}

// Text leaving the password field by the keys, its context menu or the X11 primary selection.
class PasswordFieldCopyTest : public test::HomePageFixture {
protected:
    void SetUp() override {
        test::HomePageFixture::SetUp();
        edit = passwordEdit();
        password = shownPassword();
        ASSERT_EQ(password.size(), 8);
    }
    static void clear(QClipboard::Mode mode) { QGuiApplication::clipboard()->clear(mode); }
    // `text`, marked as a secret, is what the clipboard in `mode` holds.
    static void expectSecret(QClipboard::Mode mode, const QString &text) {
        const QMimeData *content = QGuiApplication::clipboard()->mimeData(mode);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->text(), text);
        expectMarkedSecret(*content);
    }
    static void press(QWidget *widget, const QKeySequence &keys) {
        QTest::keyClick(widget, keys[0].key(), keys[0].keyboardModifiers());
    }

    // A right click on the field, then its menu's Copy item, which must be there and enabled.
    void chooseCopyInTheContextMenu() {
        // Through the window, which turns the right click into a context menu request as on a desktop. The
        // pointer moves onto the field first, as a mouse does, from another point of the window, so that the
        // window sees it enter: Qt 6.11 hands the request to the widget that last had the pointer, which
        // after the previous round is the closed menu.
        const QPoint inField = edit->mapTo(edit->window(), edit->rect().center());
        QTest::mouseMove(edit->window()->windowHandle(), QPoint(1, 1));
        QTest::mouseMove(edit->window()->windowHandle(), inField);
        QTest::mouseClick(edit->window()->windowHandle(), Qt::RightButton, {}, inField);
        // An X server under load may map the menu after the click returns.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
            << "a right click opens the context menu";
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *copy = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Copy")))
                copy = action;
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->isEnabled());
        QTest::mouseMove(menu, menu->actionGeometry(copy).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    QLineEdit *edit = nullptr;
    QString password;
};

// Ways to select some of the password: the whole of it or a part.
struct Selection {
    const char *name;
    std::function<void(QLineEdit *)> select;
    int start;
    int length;
};

const Selection kSelections[] = {
    {"select-all key",
     [](QLineEdit *e) {
         const QKeySequence selectAll = QKeySequence::keyBindings(QKeySequence::SelectAll).value(0);
         QTest::keyClick(e, selectAll[0].key(), selectAll[0].keyboardModifiers());
     },
     0, 8},
    {"part", [](QLineEdit *e) { e->setSelection(2, 3); }, 2, 3},
};

TEST_F(PasswordFieldCopyTest, EveryCopyKeyCopiesTheSelectionAsASecretWithoutANotification) {
    const QList<QKeySequence> copyKeys = QKeySequence::keyBindings(QKeySequence::Copy);
    ASSERT_FALSE(copyKeys.isEmpty());
    for (const QKeySequence &keys : copyKeys) {
        for (const Selection &selection : kSelections) {
            SCOPED_TRACE(keys.toString().toStdString() + ", " + selection.name);
            edit->setFocus();
            selection.select(edit);
            clear(QClipboard::Clipboard);
            press(edit, keys);
            expectSecret(QClipboard::Clipboard, password.mid(selection.start, selection.length));
        }
    }
    EXPECT_TRUE(visibleBars().empty()) << "only \"コピー\" says that it copied";
    EXPECT_EQ(shownPassword(), password);
}

TEST_F(PasswordFieldCopyTest, TheContextMenusCopyCopiesTheSelectionAsASecret) {
    for (const Selection &selection : kSelections) {
        SCOPED_TRACE(selection.name);
        edit->setFocus();
        selection.select(edit);
        clear(QClipboard::Clipboard);
        ASSERT_NO_FATAL_FAILURE(chooseCopyInTheContextMenu());
        expectSecret(QClipboard::Clipboard, password.mid(selection.start, selection.length));
    }
    EXPECT_TRUE(visibleBars().empty()) << "only \"コピー\" says that it copied";
}

// Where the focus starts, with nothing selected, Copy copies the password whole, as "コピー" does: marked,
// and said.
TEST_F(PasswordFieldCopyTest, WithNothingSelectedCopyCopiesThePasswordAsTheCopyButtonDoes) {
    std::vector<std::pair<std::string, std::function<void()>>> ways;
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Copy))
        ways.emplace_back(keys.toString().toStdString(), [this, keys] { press(edit, keys); });
    ways.emplace_back("the context menu's Copy", [this] { chooseCopyInTheContextMenu(); });
    for (const auto &[name, copy] : ways) {
        SCOPED_TRACE(name);
        edit->setFocus();
        edit->deselect();
        clear(QClipboard::Clipboard);
        for (SnackBar *bar : visibleBars())
            bar->hide();
        copy();
        if (::testing::Test::HasFatalFailure())
            return;
        expectSecret(QClipboard::Clipboard, password);
        const std::vector<SnackBar *> bars = visibleBars();
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0]->message(), QStringLiteral("パスワードをクリップボードにコピーしました。"));
        EXPECT_EQ(shownPassword(), password);
    }
}

// The X11 primary selection, which a middle click pastes: QLineEdit sets it from every selection made with
// the mouse or the keys. Only the X11 run of this suite (under Xvfb) has one.
TEST_F(PasswordFieldCopyTest, SelectingPutsTheSelectedTextOnThePrimarySelectionAsASecret) {
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "this platform has no primary selection";
    const int middle = edit->height() / 2;
    const struct {
        const char *name;
        std::function<void()> select;
    } ways[] = {
        {"mouse drag", [&] { test::drag(edit, QPoint(1, middle), {QPoint(edit->width() / 2, middle)}); }},
        {"double click",
         [&] {
             QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(4, middle));
             QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(4, middle)); // QTest leaves this out
         }},
        {"shift+end",
         [&] {
             edit->setCursorPosition(3);
             QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
         }},
        {"select-all key", [&] { kSelections[0].select(edit); }},
        {"shift+right, then a copy key",
         [&] {
             edit->setCursorPosition(1);
             QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
             press(edit, QKeySequence::keyBindings(QKeySequence::Copy).value(0));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        edit->setFocus();
        edit->deselect();
        clear(QClipboard::Selection);
        // Each write of the selection is a round trip to the X server, and a change that every clipboard
        // manager reads: QLineEdit's own, which the guard marks in place, and no more.
        int writes = 0;
        const QMetaObject::Connection counting =
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                             [&writes](QClipboard::Mode mode) { writes += mode == QClipboard::Selection; });
        way.select();
        QObject::disconnect(counting);
        ASSERT_FALSE(edit->selectedText().isEmpty());
        expectSecret(QClipboard::Selection, edit->selectedText());
        EXPECT_EQ(writes, 1);
    }
}

// Routes by which Qt puts the field's text on the clipboard without asking the field: Qt's AT-SPI bridge
// answers CopyText and CutText by reading the range through the field's text interface and calling
// QClipboard::setText (a cut then asks the field to delete the range), and QLineEdit::copy() writes plain
// text. What they leave there is marked all the same, and a cut leaves the field as it was.
TEST_F(PasswordFieldCopyTest, WhatQtCopiesOutOfTheFieldWithoutAskingIsMarkedToo) {
#if defined(Q_OS_MACOS)
    GTEST_SKIP()
        << "does not apply on macOS: Qt never reports owning the pasteboard, so nothing marks what Qt "
           "copies without asking the field; the field's own copies are marked";
#elif defined(Q_OS_WIN)
    GTEST_SKIP() << "does not apply on Windows: Qt reports a write only with the system's update message, "
                    "which clipboard history receives at the same moment";
#endif
    QGuiApplication::clipboard()->setText(QStringLiteral("ownership"));
    if (!QGuiApplication::clipboard()->ownsClipboard())
        GTEST_SKIP() << "does not apply on the " << QGuiApplication::platformName().toStdString()
                     << " platform, which keeps no system clipboard: the X11 run of this suite checks it";
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(field, nullptr);
    // What Qt's bridge does for CopyText(start, end) and CutText(start, end).
    const auto bridge = [field](int start, int end, bool cut) {
        QGuiApplication::clipboard()->setText(field->textInterface()->text(start, end));
        if (cut)
            field->editableTextInterface()->deleteText(start, end);
    };
    const struct {
        const char *name;
        QClipboard::Mode mode;
        std::function<void()> copy;
        QString copied;
    } routes[] = {
        {"the bridge's CopyText of the whole text", QClipboard::Clipboard, [&] { bridge(0, -1, false); },
         password},
        {"the bridge's CutText of the whole text", QClipboard::Clipboard, [&] { bridge(0, -1, true); },
         password},
        {"the bridge's CutText of a part", QClipboard::Clipboard, [&] { bridge(2, 5, true); },
         password.mid(2, 3)},
        {"QLineEdit::copy()", QClipboard::Clipboard,
         [&] {
             edit->setSelection(1, 4);
             edit->copy();
         },
         password.mid(1, 4)},
        {"plain text on the primary selection", QClipboard::Selection,
         [&] { QGuiApplication::clipboard()->setText(password.left(3), QClipboard::Selection); },
         password.left(3)},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        if (route.mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection())
            continue;
        clear(route.mode);
        route.copy();
        expectSecret(route.mode, route.copied);
        EXPECT_EQ(shownPassword(), password);
    }
}

// Only a piece of the password is a secret: other text the program copies (out of the exclusion field, say)
// stays as it was written.
TEST_F(PasswordFieldCopyTest, OtherTextThatTheProgramCopiesStaysUnmarked) {
    const std::unique_ptr<QMimeData> marked = secretTextMimeData(QString());
    for (const QString &text : {QStringLiteral("除外する文字"), password + QStringLiteral("!")}) {
        SCOPED_TRACE(text.toStdString());
        QGuiApplication::clipboard()->setText(text);
        const QMimeData *content = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->text(), text);
        for (const QString &format : marked->formats())
            EXPECT_TRUE(format == QLatin1String("text/plain") || !content->hasFormat(format))
                << format.toStdString();
    }
}

} // namespace
} // namespace quillmint
