// macOS: what the general pasteboard holds after each way of copying the password, as another program reads
// it. Inside the program Qt answers a read from its own data, whatever it wrote to the pasteboard, so only
// a reader outside can tell that the text and the concealed type went out together. Runs on the Cocoa
// platform, in the user's session (tests/platform/CMakeLists.txt).
#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <functional>

namespace quillmint {
namespace {

// Prints the general pasteboard's types, one a line, then "--" and its plain text.
constexpr char kReadPasteboard[] = R"(ObjC.import("AppKit");
function run() {
  const board = $.NSPasteboard.generalPasteboard;
  const types = ObjC.deepUnwrap(board.types) || [];
  const text = ObjC.unwrap(board.stringForType($.NSPasteboardTypeString)) || "";
  return types.join("\n") + "\n--\n" + text;
})";

struct Pasteboard {
    QStringList types;
    QString text;
};

Pasteboard readFromAnotherProcess() {
    QProcess reader;
    reader.start(QStringLiteral("osascript"), {QStringLiteral("-l"), QStringLiteral("JavaScript"),
                                               QStringLiteral("-e"), QString::fromLatin1(kReadPasteboard)});
    // The event loop runs while the reader reads: Qt hands the pasteboard the promised data only when asked,
    // on this thread, and a blocking wait would never let it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(reader.readAllStandardOutput()).chopped(1); // osascript's newline
    return {out.section(QStringLiteral("\n--\n"), 0, 0).split(QLatin1Char('\n')),
            out.section(QStringLiteral("\n--\n"), 1)};
}

class PasteboardTest : public test::HomePageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("cocoa"))
            GTEST_SKIP() << "reads the system's pasteboard: runs on the Cocoa platform only";
        test::HomePageFixture::SetUp();
    }
};

TEST_F(PasteboardTest, EveryCopyPutsTheTextAndTheConcealedTypeOnThePasteboardTogether) {
    const struct {
        const char *route;
        std::function<void()> copy;
    } routes[] = {
        {"コピー", [this] { click("copyButton"); }},
        {"Cmd+C",
         [this] {
             QLineEdit *edit = passwordEdit();
             edit->setFocus();
             edit->selectAll();
             QTest::keySequence(edit, QKeySequence(QKeySequence::Copy));
         }},
        {"the context menu's Copy",
         [this] {
             QLineEdit *edit = passwordEdit();
             edit->selectAll();
             QContextMenuEvent request(QContextMenuEvent::Keyboard, edit->rect().center(),
                                       edit->mapToGlobal(edit->rect().center()));
             QApplication::sendEvent(edit, &request);
             auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             for (QAction *action : menu->actions())
                 if (action->text().startsWith(QLineEdit::tr("&Copy")))
                     action->trigger();
             menu->close();
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.route);
        QGuiApplication::clipboard()->clear();
        ASSERT_FALSE(
            readFromAnotherProcess().types.contains(QStringLiteral("org.nspasteboard.ConcealedType")));
        route.copy();
        const Pasteboard board = readFromAnotherProcess();
        EXPECT_EQ(board.text, shownPassword());
        for (const char *type : {"public.utf8-plain-text", "org.nspasteboard.ConcealedType"})
            EXPECT_TRUE(board.types.contains(QLatin1String(type)))
                << type << " in " << board.types.join(u' ').toStdString();
    }
}

} // namespace
} // namespace quillmint
