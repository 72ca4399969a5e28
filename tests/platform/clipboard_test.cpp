#include "platform/clipboard.h"
#include "platform/pasteboard_concealed_type.h"
#include "support/ui_test_support.h"

#include <gtest/gtest.h>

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
        clear(QClipboard::Clipboard);
        QTest::mouseMove(menu, menu->actionGeometry(copy).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        expectSecret(QClipboard::Clipboard, password.mid(selection.start, selection.length));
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
        {"copy key",
         [&] {
             edit->setSelection(1, 2);
             press(edit, QKeySequence::keyBindings(QKeySequence::Copy).value(0));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        edit->setFocus();
        edit->deselect();
        clear(QClipboard::Selection);
        way.select();
        ASSERT_FALSE(edit->selectedText().isEmpty());
        expectSecret(QClipboard::Selection, edit->selectedText());
    }
}

} // namespace
} // namespace quillmint
