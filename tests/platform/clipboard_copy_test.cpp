#include "platform/clipboard_copy.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <optional>

namespace quillmint {
namespace {

using namespace std::chrono_literals;

// What the compositor does after a write, as the program sees it through Qt.
enum class Compositor {
    takesIt,     // announces the new content; the program still owns the clipboard
    cancelsIt,   // announces a change; the program no longer owns the clipboard
    saysNothing, // no event at all, as sway does for a serial it never gave
};

struct WaylandCase {
    const char *name;
    bool inputSinceLastCopy;
    Compositor compositor;
    bool copied;
};

const WaylandCase kWaylandCases[] = {
    {"a key, then the compositor takes it", true, Compositor::takesIt, true},
    {"a key, then the compositor cancels it", true, Compositor::cancelsIt, false},
    {"a key, then no answer", true, Compositor::saysNothing, false},
    // A compositor's own clipboard manager may announce the previous text again in place of a refused copy.
    {"no input, though a content is announced", false, Compositor::takesIt, false},
    {"no input and no answer", false, Compositor::saysNothing, false},
};

void PrintTo(const WaylandCase &c, std::ostream *os) {
    *os << c.name;
}

class WaylandCopy : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandCopy, AnswersCopiedOnlyWhenTheCompositorTookIt) {
    const WaylandCase &c = GetParam();
    bool owns = true;
    ClipboardCopy copy(
        nullptr, true, [&owns] { return owns; }, 50ms);
    QSignalSpy answers(&copy, &ClipboardCopy::answered);
    if (c.inputSinceLastCopy)
        copy.noteUserInput();

    copy.copy("Ab3#xY9!");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ab3#xY9!")) << "written in any case";
    switch (c.compositor) {
    case Compositor::takesIt:
        emit QGuiApplication::clipboard()->changed(QClipboard::Clipboard);
        break;
    case Compositor::cancelsIt:
        owns = false;
        emit QGuiApplication::clipboard()->changed(QClipboard::Clipboard);
        break;
    case Compositor::saysNothing:
        break;
    }
    if (answers.isEmpty())
        ASSERT_TRUE(answers.wait(10000));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0][0].toBool(), c.copied);
    EXPECT_FALSE(copy.waiting());
    // A late event answers nothing more.
    emit QGuiApplication::clipboard()->changed(QClipboard::Clipboard);
    QTest::qWait(100);
    EXPECT_EQ(answers.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaylandCopy, ::testing::ValuesIn(kWaylandCases), [](const auto &info) {
    std::string name;
    for (const char *p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(ClipboardCopy, WhereTheWriteDecidesItAnswersCopiedAtOnce) {
    ClipboardCopy copy(nullptr, false, [] { return false; });
    QSignalSpy answers(&copy, &ClipboardCopy::answered);
    copy.copy("pw");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0][0].toBool());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pw"));
}

// Only keys and clicks from the platform bring a new serial; those a program or an input method makes
// up do not, and one key counts for one copy.
TEST(ClipboardCopy, CountsOnlyInputThePlatformDelivered) {
    QWindow window;
    window.show();
    ClipboardCopy copy(
        nullptr, true, [] { return true; }, 10s);
    QSignalSpy answers(&copy, &ClipboardCopy::answered);

    QKeyEvent madeUp(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&window, &madeUp);
    copy.copy("pw");
    ASSERT_EQ(answers.size(), 1) << "refused at once";
    EXPECT_FALSE(answers[0][0].toBool());

    QTest::keyClick(&window, Qt::Key_A); // through the platform, as a spontaneous event
    copy.copy("pw");
    EXPECT_TRUE(copy.waiting());
    emit QGuiApplication::clipboard()->changed(QClipboard::Clipboard);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[1][0].toBool());

    copy.copy("pw");
    ASSERT_EQ(answers.size(), 3) << "the key was used up by the previous copy";
    EXPECT_FALSE(answers[2][0].toBool());
}

} // namespace
} // namespace quillmint
