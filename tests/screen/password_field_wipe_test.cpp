// Whether the password field wipes the text it replaces before that text is freed. Qt frees a string's
// characters with free() rather than operator delete, so this program replaces free() itself: every block
// freed while a redraw step runs is copied aside just before it is released (support/freed_blocks.h), and the
// copy of the block that held the field's text is searched for the password it showed. The replacement holds
// for the whole program, so this suite has its own executable. It hands each block on to the C library's
// own __libc_free (glibc: Linux only); looking the next free() up with dlsym would call free() itself on
// newer C libraries, while our replacement is still being set up. Under AddressSanitizer, which replaces
// free() itself, the sanitizer's free hook takes the copies instead.
//
// Only the field's own text can be wiped: QLineEdit also lays out a display copy of it, out of reach,
// which Qt frees unwiped.

#include "support/freed_blocks.h"
#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMINT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMINT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QUILLMINT_ADDRESS_SANITIZER)
// AddressSanitizer owns free() and must stay the one that the whole program calls; it hands each block to
// a hook of ours just before freeing it instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, std::size_t),
                                                         void (*onFree)(const volatile void *));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void *block);

namespace {
void ignoreMalloc(const volatile void *, std::size_t) {}
void keepFreed(const volatile void *block) {
    quillmint::test::keepIfWatching(const_cast<const void *>(block), __sanitizer_get_allocated_size(block));
}
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(ignoreMalloc, keepFreed);
} // namespace
#else
extern "C" void __libc_free(void *block);

extern "C" void free(void *block) noexcept {
    if (block != nullptr)
        quillmint::test::keepIfWatching(block, malloc_usable_size(block));
    __libc_free(block);
}
#endif

namespace quillmint {
namespace {

// The characters of a shown password, copied outside the heap so that the test's own copy is never among
// the freed blocks, and without holding a share of the field's string, which would keep the field from
// wiping it.
class ShownText {
public:
    explicit ShownText(const QLineEdit &edit) {
        const QString text = edit.text();
        _size = static_cast<std::size_t>(text.size());
        std::copy(text.begin(), text.end(), _utf16.begin());
        for (std::size_t i = 0; i < _size; ++i)
            _latin1[i] = static_cast<char>(_utf16[i].unicode());
    }
    std::string_view utf16() const { return {reinterpret_cast<const char *>(_utf16.data()), 2 * _size}; }
    std::string_view latin1() const { return {_latin1.data(), _size}; }
    bool operator==(const ShownText &other) const { return utf16() == other.utf16(); }

private:
    std::array<QChar, PasswordGenerator::kMaxLength> _utf16{};
    std::array<char, PasswordGenerator::kMaxLength> _latin1{};
    std::size_t _size = 0;
};

class PasswordFieldWipe : public test::HomePageFixture {};

TEST_F(PasswordFieldWipe, TheReplacedPasswordIsWipedBeforeItIsFreed) {
    struct Case {
        const char *name;
        std::function<void()> replace; // one redraw step that shows a new password
    };
    const Case cases[] = {
        {"the generate button", [this] { click("generateButton"); }},
        {"the longest length by key",
         [this] { QTest::keyClick(find<QWidget>("lengthSlider"), Qt::Key_End); }},
        {"the reset button", [this] { click("resetButton"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ShownText previous(*passwordEdit());
        ASSERT_GE(previous.latin1().size(), 6u);
        // Where the field keeps its text; text() hands out a share of it, dropped at once.
        const void *fieldText = passwordEdit()->text().constData();

        test::watchFrees(c.replace);
        ASSERT_FALSE(test::freedBlocksOverflowed());
        ASSERT_FALSE(ShownText(*passwordEdit()) == previous) << "the step showed a new password";
        const std::optional<std::string_view> replaced = test::freedBlockAt(fieldText);
        ASSERT_TRUE(replaced.has_value()) << "the field freed the text it replaced";
        EXPECT_FALSE(test::holdsRunOf(*replaced, previous.utf16(), 6, sizeof(QChar)))
            << "the field's replaced text was freed unwiped";
        EXPECT_EQ(test::blocksHolding(previous.latin1()), 0)
            << "freed blocks holding the replaced password in Latin-1";
    }
}

// Assistive technology may ask to edit the field by any route Qt's AT-SPI bridge takes; the field takes
// none of them, so its text is neither replaced nor freed, and no copy of it is freed on the way.
TEST_F(PasswordFieldWipe, AnEditRequestOfAssistiveTechnologyFreesNoCopyOfThePassword) {
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(passwordEdit());
    ASSERT_NE(field, nullptr);
    const struct {
        const char *name;
        std::function<void()> request;
    } cases[] = {
        {"set the value (the bridge's route where no editing is offered)",
         [field] { field->setText(QAccessible::Value, QStringLiteral("パスワード")); }},
        {"delete through the editable text, if offered",
         [field] {
             if (QAccessibleEditableTextInterface *editable = field->editableTextInterface())
                 editable->deleteText(0, 4);
         }},
        {"replace through the editable text, if offered",
         [field] {
             if (QAccessibleEditableTextInterface *editable = field->editableTextInterface())
                 editable->replaceText(0, -1, QStringLiteral("x"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ShownText previous(*passwordEdit());
        ASSERT_GE(previous.latin1().size(), 6u);
        test::watchFrees(c.request);
        ASSERT_FALSE(test::freedBlocksOverflowed());
        EXPECT_TRUE(ShownText(*passwordEdit()) == previous) << "the field kept its password";
        EXPECT_EQ(test::blocksHolding(previous.utf16(), 6, sizeof(QChar)), 0)
            << "freed blocks holding the password";
        EXPECT_EQ(test::blocksHolding(previous.latin1()), 0)
            << "freed blocks holding the password in Latin-1";
    }
}

// Where a text's characters lie is measured cluster by cluster and pair by pair; no piece of the text, a
// password, is left behind in memory freed on the way. Characters that no other text holds, and pairs that
// recur, so that a measurement is looked up as well as made.
TEST_F(PasswordFieldWipe, MeasuringCharacterExtentsFreesNoPieceOfTheText) {
    static constexpr char16_t kText[] = u"ЖЯЖЯФΩФΩЖЯ";
    QLineEdit edit(QString::fromUtf16(kText));
    edit.resize(300, 40);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    ASSERT_NE(text, nullptr);
    test::watchFrees([text] {
        for (int offset = 0; offset < text->characterCount(); ++offset)
            (void)text->characterRect(offset);
    });
    ASSERT_FALSE(test::freedBlocksOverflowed());
    const std::string_view utf16(reinterpret_cast<const char *>(kText), sizeof(kText) - sizeof(char16_t));
    EXPECT_EQ(test::blocksHolding(utf16, 2, sizeof(QChar)), 0)
        << "freed blocks holding two of its characters";
}

} // namespace
} // namespace quillmint
