#include "platform/clipboard_copy.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmint {
namespace {

using namespace std::chrono_literals;

// What the compositor does after a write, as the program sees it through Qt.
enum class Compositor {
    takesIt,     // announces the new content; the program still owns the clipboard
    cancelsIt,   // announces a change; the program no longer owns the clipboard
    saysNothing, // no event at all, as sway does for a serial it never gave
};

// What the compositor offers as the clipboard when the program reads it back.
enum class Offer {
    own,          // the program's content: the compositor took the write
    other,        // the previous text, or another program's with the program's types
    ownAndMore,   // a text that starts with the program's and goes on
    foreignTypes, // another program's content, or nothing: told by its types, nothing read
    unreadable,   // the platform gives no way to read it
};

struct WaylandCase {
    const char *name;
    bool inputSinceLastCopy;
    Compositor compositor;
    Offer offer;
    bool copied;
};

const WaylandCase kWaylandCases[] = {
    {"a key, then the compositor takes it", true, Compositor::takesIt, Offer::own, true},
    {"a key, then the compositor cancels it", true, Compositor::cancelsIt, Offer::other, false},
    {"a key, then no answer", true, Compositor::saysNothing, Offer::own, false},
    // Qt holds its source until the compositor cancels it, so a compositor that ignored the write can
    // announce another content while the program still seems to own the clipboard.
    {"a key, then another program's content is announced", true, Compositor::takesIt, Offer::foreignTypes,
     false},
    {"a key, then the previous text is announced", true, Compositor::takesIt, Offer::other, false},
    {"a key, and the offer cannot be read", true, Compositor::takesIt, Offer::unreadable, true},
    // A compositor that checks the focus, not the serial, takes a copy made through the accessibility
    // interface alone.
    {"no input, then the compositor takes it", false, Compositor::takesIt, Offer::own, true},
    // One that checks the serial ignores it, and announces what follows: nothing once the previous copy
    // let go, or the previous text again from a clipboard manager of its own.
    {"no input, then something else is announced", false, Compositor::takesIt, Offer::other, false},
    {"no input, then another program's content is announced", false, Compositor::takesIt,
     Offer::foreignTypes, false},
    {"no input, then a longer text is announced", false, Compositor::takesIt, Offer::ownAndMore, false},
    {"no input, then the compositor cancels it", false, Compositor::cancelsIt, Offer::own, false},
    {"no input and no answer", false, Compositor::saysNothing, Offer::own, false},
    {"no input, and the offer cannot be read", false, Compositor::takesIt, Offer::unreadable, false},
};

void PrintTo(const WaylandCase &c, std::ostream *os) {
    *os << c.name;
}

constexpr char kPassword[] = "Ab3#xY9!";

// A Wayland-like platform whose clipboard answers as `owns` and `offer` say, read back a moment later, at
// most as many bytes as asked for (counted in `asked`).
ClipboardCopy::Platform waylandLike(const bool &owns, Offer offer, std::vector<std::size_t> *asked = nullptr) {
    ClipboardCopy::Platform platform;
    platform.awaitsAnswer = true;
    platform.ownsClipboard = [&owns] { return owns; };
    if (offer == Offer::unreadable)
        return platform;
    platform.readOffer = [offer, asked](std::size_t maxBytes,
                                        std::function<void(std::optional<std::span<const char>>)> answer) {
        if (asked)
            asked->push_back(maxBytes);
        QTimer::singleShot(0, [offer, maxBytes, answer] {
            static const std::string own = kPassword, other = "Zq7%mN2@", more = own + "Ab3#xY9!";
            const std::string *text = offer == Offer::own ? &own : offer == Offer::other ? &other : &more;
            if (offer == Offer::foreignTypes)
                answer(std::nullopt);
            else
                answer(std::span<const char>(text->data(), std::min(maxBytes, text->size())));
        });
    };
    return platform;
}

class WaylandCopy : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandCopy, AnswersCopiedOnlyWhenTheCompositorTookIt) {
    const WaylandCase &c = GetParam();
    bool owns = true;
    QWindow window;
    window.show();
    std::vector<std::size_t> asked;
    ClipboardCopy copy(nullptr, waylandLike(owns, c.offer, &asked), 50ms);
    QSignalSpy answers(&copy, &ClipboardCopy::answered);
    if (c.inputSinceLastCopy)
        QTest::keyClick(&window, Qt::Key_Return); // through the platform, as a spontaneous event

    copy.copy(kPassword);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String(kPassword)) << "written in any case";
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
    if (answers.isEmpty()) {
        ASSERT_TRUE(answers.wait(10000));
    }
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0][0].toBool(), c.copied);
    EXPECT_FALSE(copy.waiting());
    // Enough to tell the program's text from a longer one, and no more.
    for (const std::size_t maxBytes : asked)
        EXPECT_EQ(maxBytes, std::strlen(kPassword) + 1);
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
    ClipboardCopy::Platform platform;
    platform.ownsClipboard = [] { return false; };
    ClipboardCopy copy(nullptr, platform);
    QSignalSpy answers(&copy, &ClipboardCopy::answered);
    copy.copy("pw");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0][0].toBool());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pw"));
}

// Only keys and clicks from the platform bring a new serial; those a program or an input method makes
// up do not, nor the presses a held key repeats, and one key counts for one copy. Here the clipboard cannot
// be read back, so a copy without fresh input is refused at once.
TEST(ClipboardCopy, CountsOnlyInputThePlatformDelivered) {
    QWindow window;
    window.show();
    const bool owns = true;
    ClipboardCopy copy(nullptr, waylandLike(owns, Offer::unreadable), 10s);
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

    // Return held down: the platform repeats the press, with no new serial.
    QTest::simulateEvent(&window, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    copy.copy("pw");
    ASSERT_EQ(answers.size(), 4) << "an auto-repeated press is no fresh input";
    EXPECT_FALSE(answers[3][0].toBool());
}

} // namespace
} // namespace quillmint
