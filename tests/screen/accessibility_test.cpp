// The strength readout, keyboard use of every control, and what assistive technology reads, driven offscreen.
#include "core/password_generator.h"
#include "screen/home_page.h"
#include "support/ui_test_support.h"
#include "widgets/outlined_field.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_host.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <vector>

namespace quillmint {
namespace {

// The text a screen reader hears after an element's name: the description, which on macOS is help
// (nameFirst in widgets/name_first_accessible.h).
#ifdef Q_OS_MACOS
constexpr QAccessible::Text kDescribed = QAccessible::Help;
#else
constexpr QAccessible::Text kDescribed = QAccessible::Description;
#endif

class AccessibilityTest : public test::HomePageFixture {
protected:
    const PasswordGenerator &generator() { return page->generator(); }
    QString entropyLine() { return find<QLabel>("entropyLabel")->text(); }
    QAccessibleInterface *accessible(const char *name) {
        QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(find<QWidget>(name));
        EXPECT_NE(interface, nullptr) << name;
        return interface;
    }
    QString focusName() {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    // Gives `name` keyboard focus, as Tab would, and presses `key` there.
    void press(const char *name, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *widget = find<QWidget>(name);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key, modifiers);
    }
};

// The readout -----------------------------------------------------------------------------------------

TEST_F(AccessibilityTest, TheReadoutShowsTheResetValuesBeneathThePasswordField) {
    EXPECT_EQ(entropyLine(), QStringLiteral("エントロピー: 46.1 ビット"));
    auto *label = find<QLabel>("entropyLabel");
    auto *field = find<OutlinedField>("passwordField");
    const QPoint labelAt = label->mapTo(page.get(), QPoint(0, 0));
    const QPoint fieldAt = field->mapTo(page.get(), QPoint(0, 0));
    EXPECT_EQ(labelAt.x(), fieldAt.x());
    EXPECT_GE(labelAt.y(), fieldAt.y() + field->height());
    EXPECT_EQ(label->font().family(), QApplication::font().family()) << "the theme font";
    EXPECT_FALSE(label->focusPolicy() & Qt::TabFocus) << "read-only, not a stop for Tab";
}

struct ReadoutCase {
    const char *name;
    std::vector<const char *> clicks;
    Qt::Key sliderKey; // pressed on the slider after the clicks; Qt::Key_unknown for none
    const char *expected;
};

TEST_F(AccessibilityTest, TheReadoutDescribesTheCurrentSettings) {
    const ReadoutCase cases[] = {
        // 88^32: log2 is 32 * log2(88) = 206.70.
        {"ext88, no rules, length 32",
         {"ext88Toggle", "requireAllTypesToggle", "forbidRepeatToggle"},
         Qt::Key_End,
         "エントロピー: 206.7 ビット"},
        // Four characters, one of each class, in any order: 4! * 8 * 8 * 23 * 25 = 883200, 19.75 bits.
        {"std64, length 4", {}, Qt::Key_Home, "エントロピー: 19.8 ビット"},
        // No candidates: the generation fails and the old password stays, but the readout follows the
        // settings.
        {"custom, every class off",
         {"customToggle", "upperCaseToggle", "lowerCaseToggle", "digitToggle", "symbolToggle"},
         Qt::Key_unknown,
         "エントロピー: なし"},
    };
    for (const ReadoutCase &c : cases) {
        click("resetButton");
        for (const char *name : c.clicks)
            click(name);
        if (c.sliderKey != Qt::Key_unknown)
            press("lengthSlider", c.sliderKey);
        EXPECT_EQ(entropyLine(), QString::fromUtf8(c.expected)) << c.name;
    }
    EXPECT_FALSE(generator().statusGenerated()) << "the last case fails to generate";
}

// Keyboard ----------------------------------------------------------------------------------------------

struct TabCase {
    const char *name;
    bool custom;
    std::vector<const char *> order; // after the password field, before it comes round again
};

TEST_F(AccessibilityTest, TabVisitsEveryEnabledControlInScreenOrder) {
    const TabCase cases[] = {
        {"std64: the class details are disabled and skipped",
         false,
         {"copyButton", "generateButton", "charList", "lengthSlider", "std64Toggle", "ext88Toggle",
          "customToggle", "requireAllTypesToggle", "forbidRepeatToggle", "resetButton"}},
        {"custom: every control",
         true,
         {"copyButton", "generateButton", "charList", "lengthSlider", "std64Toggle", "ext88Toggle",
          "customToggle", "upperCaseToggle", "lowerCaseToggle", "digitToggle", "symbolToggle", "excludesEdit",
          "forbidExcludesButton", "requireAllTypesToggle", "forbidRepeatToggle", "resetButton"}},
    };
    for (const TabCase &c : cases) {
        click(c.custom ? "customToggle" : "std64Toggle");
        passwordEdit()->setFocus(Qt::TabFocusReason);
        std::vector<QString> visited;
        for (std::size_t i = 0; i <= c.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(focusName());
        }
        std::vector<QString> expected(c.order.begin(), c.order.end());
        expected.emplace_back(QStringLiteral("passwordEdit"));
        EXPECT_EQ(visited, expected) << c.name;

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(focusName(), QStringLiteral("resetButton")) << c.name << ": Shift+Tab goes back";
    }
}

// macOS lets Tab reach buttons and chips only when the system's keyboard navigation setting is on; Qt
// reads that setting into the tab focus behaviour, and the screen follows it.
TEST_F(AccessibilityTest, TabReachesOnlyTextFieldsAndTheSliderWhenThePlatformSaysSo) {
    QStyleHints *hints = QGuiApplication::styleHints();
    const Qt::TabFocusBehavior before = hints->tabFocusBehavior();
    hints->setTabFocusBehavior(Qt::TabFocusTextControls);
    click("customToggle");
    passwordEdit()->setFocus(Qt::TabFocusReason);
    std::vector<QString> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(focusName());
    }
    hints->setTabFocusBehavior(before);
    EXPECT_EQ(visited, (std::vector<QString>{QStringLiteral("lengthSlider"), QStringLiteral("excludesEdit"),
                                             QStringLiteral("passwordEdit")}));
}

TEST_F(AccessibilityTest, SpaceTapsAChip) {
    const int before = random.generations();
    press("ext88Toggle", Qt::Key_Space);
    EXPECT_EQ(generator().charRange(), CharRange::ext88);
    EXPECT_EQ(random.generations(), before + 1);
    press("ext88Toggle", Qt::Key_Space);
    EXPECT_EQ(random.generations(), before + 1) << "the selected preset ignores the tap";

    click("customToggle");
    press("digitToggle", Qt::Key_Space);
    EXPECT_FALSE(generator().requireDigit());
    press("forbidRepeatToggle", Qt::Key_Space);
    EXPECT_FALSE(generator().forbidRepeat());
    EXPECT_EQ(focusName(), QStringLiteral("forbidRepeatToggle")) << "the chip keeps the focus";
}

TEST_F(AccessibilityTest, ArrowKeysMoveTheSliderOneStopAndOneGenerationPerPress) {
    struct Step {
        Qt::Key key;
        double length;
        int generations;
    };
    const Step steps[] = {
        {Qt::Key_Right, 10, 1}, {Qt::Key_Left, 8, 1},   {Qt::Key_Left, 6, 1}, {Qt::Key_Up, 8, 1},
        {Qt::Key_Down, 6, 1},   {Qt::Key_Home, 4, 1},   {Qt::Key_Left, 4, 0}, // at the low end nothing moves
        {Qt::Key_End, 32, 1},   {Qt::Key_Right, 32, 0},                       // nor at the high end
    };
    for (const Step &step : steps) {
        const int before = random.generations();
        press("lengthSlider", step.key);
        EXPECT_EQ(generator().length(), step.length) << step.key;
        EXPECT_EQ(random.generations() - before, step.generations) << step.key;
        EXPECT_EQ(shownPassword().size(), static_cast<int>(step.length));
    }
}

TEST_F(AccessibilityTest, SpaceReturnAndEnterPressEveryButton) {
    click("customToggle"); // so that the exclusion list's button is enabled
    const auto &keys = test::kPressKeys;
    // The reset button goes last: it leaves custom.
    for (const char *name : {"copyButton", "generateButton", "digitToggle", "forbidExcludesButton",
                             "forbidRepeatToggle", "resetButton"}) {
        auto *button = find<QAbstractButton>(name);
        for (const auto &key : keys) {
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            press(name, key.key, key.modifiers);
            EXPECT_EQ(clicks.count(), 1) << name << " " << key.key;
        }
    }
    // A notification bar's "×" dismisses the bar from the keyboard too.
    for (const auto &key : keys) {
        click("copyButton");
        SnackBar *bar = page->snackBarHost().current();
        ASSERT_NE(bar, nullptr);
        bar->action()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->action(), key.key, key.modifiers);
        EXPECT_EQ(page->snackBarHost().current(), nullptr) << key.key;
    }
}

TEST_F(AccessibilityTest, KeyPressedButtonsActAsClickedOnes) {
    QGuiApplication::clipboard()->clear();
    press("copyButton", Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shownPassword());

    const QString before = shownPassword();
    press("generateButton", Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(shownPassword(), before);
    EXPECT_EQ(focusName(), QStringLiteral("passwordEdit")) << "generating puts the focus in the field";

    click("customToggle");
    press("forbidExcludesButton", Qt::Key_Space);
    EXPECT_FALSE(generator().forbidExcludes());
    press("forbidExcludesButton", Qt::Key_Return);
    EXPECT_TRUE(generator().forbidExcludes());

    press("resetButton", Qt::Key_Return);
    EXPECT_EQ(generator().charRange(), CharRange::std64);
}

// `widget` painted on white, as it looks on the page.
QImage paintOnWhite(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels are much darker in `after` than in `before`.
int darkenedPixels(const QImage &before, const QImage &after) {
    int count = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            count += qGray(after.pixel(x, y)) < qGray(before.pixel(x, y)) - 50;
    return count;
}

TEST_F(AccessibilityTest, KeyboardFocusDrawsADarkRingOnEveryKindOfControl) {
    click("customToggle");
    for (const char *name : {"std64Toggle", "customToggle", "copyButton", "resetButton",
                             "forbidExcludesButton", "lengthSlider"}) {
        QWidget *widget = find<QWidget>(name);
        passwordEdit()->setFocus(Qt::TabFocusReason);
        const QImage unfocused = paintOnWhite(widget);
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(widget->hasFocus()) << name;
        EXPECT_GT(darkenedPixels(unfocused, paintOnWhite(widget)), 50) << name;
        test::saveScreenshot(page.get(), QStringLiteral("focus-") + QLatin1String(name));
    }
}

// Assistive technology -----------------------------------------------------------------------------------

TEST_F(AccessibilityTest, EveryControlHasAName) {
    const struct {
        const char *object;
        const char *name;
        QAccessible::Role role;
    } controls[] = {
        {"passwordEdit", "パスワード", QAccessible::EditableText},
        {"copyButton", "コピー", QAccessible::Button},
        {"generateButton", "生成", QAccessible::Button},
        {"entropyLabel", "エントロピー: 46.1 ビット", QAccessible::StaticText},
        {"charList", "文字一覧", QAccessible::Graphic},
        {"lengthLabel", " 8", QAccessible::StaticText},
        {"lengthSlider", "パスワードの長さ", QAccessible::Slider},
        {"std64Toggle", "標準64文字", QAccessible::RadioButton},
        {"ext88Toggle", "拡張88文字", QAccessible::RadioButton},
        {"customToggle", "詳細設定", QAccessible::RadioButton},
        {"upperCaseToggle", "大文字", QAccessible::CheckBox},
        {"lowerCaseToggle", "小文字", QAccessible::CheckBox},
        {"digitToggle", "数字", QAccessible::CheckBox},
        {"symbolToggle", "記号", QAccessible::CheckBox},
        {"excludesEdit", "除外する文字", QAccessible::EditableText},
        {"forbidExcludesButton", "除外リストを使う", QAccessible::CheckBox},
        {"requireAllTypesToggle", "すべての文字種を使用する", QAccessible::CheckBox},
        {"forbidRepeatToggle", "同じ文字を繰り返して使用しない", QAccessible::CheckBox},
        {"resetButton", "設定をリセットする", QAccessible::Button},
    };
    for (const auto &control : controls) {
        QAccessibleInterface *interface = accessible(control.object);
        ASSERT_NE(interface, nullptr);
        EXPECT_EQ(interface->text(QAccessible::Name), QString::fromUtf8(control.name)) << control.object;
        EXPECT_EQ(interface->role(), control.role) << control.object;
    }
    EXPECT_TRUE(accessible("passwordEdit")->state().readOnly);
    EXPECT_TRUE(accessible("passwordEdit")->text(kDescribed).startsWith(QStringLiteral("パスワードの強度: ")))
        << "the strength is read with the password";
}

// What is said after the name: on macOS help, since Qt's Cocoa bridge gives VoiceOver the description as the
// label, which VoiceOver reads in place of the name; there the description is the name.
TEST_F(AccessibilityTest, EveryDescribedElementIsHeardByItsNameFirst) {
    for (const char *object : {"passwordEdit", "excludesEdit", "charList"}) {
        QAccessibleInterface *interface = accessible(object);
        ASSERT_NE(interface, nullptr) << object;
#ifdef Q_OS_MACOS
        EXPECT_EQ(interface->text(QAccessible::Description), interface->text(QAccessible::Name)) << object;
#else
        EXPECT_TRUE(interface->text(QAccessible::Help).isEmpty()) << object;
#endif
    }
    EXPECT_FALSE(accessible("passwordEdit")->text(kDescribed).isEmpty());
    EXPECT_FALSE(accessible("charList")->text(kDescribed).isEmpty());
}

TEST_F(AccessibilityTest, TheLengthIsTheSlidersValueInCharactersAndNotInItsName) {
    press("lengthSlider", Qt::Key_Right);
    EXPECT_EQ(accessible("lengthSlider")->text(QAccessible::Name), QStringLiteral("パスワードの長さ"));
    EXPECT_EQ(accessible("lengthLabel")->text(QAccessible::Name).trimmed(), QStringLiteral("10"))
        << "the label beside the slider reads as the length it shows";
    EXPECT_EQ(accessible("lengthSlider")->text(QAccessible::Value), QStringLiteral("10"));

    QAccessibleValueInterface *value = accessible("lengthSlider")->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 10.0) << "the length, not the index of its stop";
    EXPECT_EQ(value->minimumValue().toDouble(), 4.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 32.0);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 2.0);

    const int before = random.generations();
    value->setCurrentValue(20.0);
    EXPECT_EQ(generator().length(), 20.0);
    EXPECT_EQ(random.generations(), before + 1) << "setting the value is one redraw step";
    EXPECT_EQ(accessible("lengthSlider")->text(QAccessible::Value), QStringLiteral("20"));
}

TEST_F(AccessibilityTest, ChipsAreRadioButtonsOrCheckBoxesCheckedAsTheScreenShowsThem) {
    const char *presets[] = {"std64Toggle", "ext88Toggle", "customToggle"};
    auto checked = [&](const char *name) {
        const QAccessible::State state = accessible(name)->state();
        EXPECT_TRUE(state.checkable) << name;
        return bool(state.checked);
    };
    EXPECT_TRUE(checked(presets[0]));
    EXPECT_FALSE(checked(presets[1]));
    EXPECT_TRUE(checked("digitToggle"));
    EXPECT_TRUE(accessible("digitToggle")->state().disabled) << "the class chips wait for custom";

    // The toggle action a screen reader offers taps the chip; the screen decides what it shows.
    QAccessibleActionInterface *ext88 = accessible(presets[1])->actionInterface();
    ASSERT_NE(ext88, nullptr);
    ext88->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(generator().charRange(), CharRange::ext88);
    EXPECT_FALSE(checked(presets[0]));
    EXPECT_TRUE(checked(presets[1]));
    const int before = random.generations();
    ext88->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(checked(presets[1])) << "a selected preset stays selected";
    EXPECT_EQ(random.generations(), before);

    accessible("digitToggle")->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(generator().requireDigit()) << "a disabled chip ignores the action";

    click("customToggle");
    accessible("digitToggle")->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(generator().requireDigit());
    EXPECT_FALSE(checked("digitToggle"));
}

TEST_F(AccessibilityTest, TheExclusionButtonIsACheckBoxForTheList) {
    click("customToggle");
    QAccessibleInterface *button = accessible("forbidExcludesButton");
    EXPECT_TRUE(button->state().checkable);
    EXPECT_TRUE(button->state().checked);
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(generator().forbidExcludes());
    EXPECT_FALSE(button->state().checked);
    click("forbidExcludesButton");
    EXPECT_TRUE(button->state().checked);
}

// The reset changes only what the controls show; a screen reader hears it said, from a notification that
// appears for a moment and takes no room. The strength level that the reset brings back is said in the same
// notification.
TEST_F(AccessibilityTest, TheResetAndTheLevelItBringsAreSaidInOneNotification) {
    auto *announcer = find<QWidget>("announcer");
    EXPECT_FALSE(announcer->isVisible());
    click("ext88Toggle");
    press("lengthSlider", Qt::Key_Right);
    press("lengthSlider", Qt::Key_Right);
    // The new level is said first, on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer->isVisible(); }));
    EXPECT_EQ(announcer->accessibleName(), QStringLiteral("パスワードの強度: 弱い、75.8 ビット"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announcer->isVisible(); }));
    click("resetButton");
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(announcer);
#ifdef Q_OS_MACOS
    EXPECT_EQ(notification->role(), QAccessible::Grouping);
#else
    EXPECT_EQ(notification->role(), QAccessible::Notification);
#endif
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer->isVisible(); }));
    EXPECT_EQ(notification->text(QAccessible::Name),
              QStringLiteral("設定をリセットしました。 パスワードの強度: とても弱い、46.1 ビット"));
    EXPECT_LE(announcer->width() * announcer->height(), 1);
    EXPECT_TRUE(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !announcer->isVisible(); }, 5000));
}

TEST_F(AccessibilityTest, TheTableDescribesWhatItShows) {
    auto usedInCodeOrder = [&] {
        QString used;
        for (char c : kUniverse)
            if (shownPassword().contains(QLatin1Char(c)))
                used += QLatin1Char(c);
        return used;
    };
    EXPECT_EQ(accessible("charList")->text(kDescribed),
              QStringLiteral("使用可能: %1 / 使用中: %2")
                  .arg(QString::fromLatin1(kS64.data(), kS64.size()), usedInCodeOrder()));

    click("generateButton");
    EXPECT_TRUE(accessible("charList")->text(kDescribed).endsWith(usedInCodeOrder()))
        << "it follows the table";

    click("customToggle");
    for (const char *name : {"upperCaseToggle", "lowerCaseToggle", "digitToggle", "symbolToggle"})
        click(name);
    EXPECT_EQ(accessible("charList")->text(kDescribed),
              QStringLiteral("使用可能: なし / 使用中: %1").arg(usedInCodeOrder()))
        << "after a failure the kept password's characters are still in use";
}

// Whether `target` is found by walking the accessible children from `node`, as a screen reader reviews a
// window.
bool reachable(QAccessibleInterface *node, QAccessibleInterface *target) {
    if (node == target)
        return true;
    for (int i = 0; node && i < node->childCount(); ++i)
        if (reachable(node->child(i), target))
            return true;
    return false;
}

// Qt passes what a shown bar raises on only while a platform's assistive technology bridge is active, which
// it never is offscreen; what a screen reader reads from the bar is checked instead. Whether Orca speaks it,
// and once, tests/orca checks.
TEST_F(AccessibilityTest, ANotificationIsANotificationNamedAfterItsMessage) {
    const struct {
        const char *button;
        const char *message;
    } notifications[] = {
        {"copyButton", "パスワードをクリップボードにコピーしました。"},
        {"generateButton", "パスワードを生成できませんでした。"}, // replaces the first
    };
    random.setFailing(true);
    for (const auto &notification : notifications) {
        click(notification.button);
        SnackBar *bar = page->snackBarHost().current();
        ASSERT_NE(bar, nullptr) << notification.button;
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(bar);
#ifdef Q_OS_MACOS
        // The macOS bridge reads a group whole but skips alert containers.
        EXPECT_EQ(alert->role(), QAccessible::Grouping);
#else
        EXPECT_EQ(alert->role(), QAccessible::Notification);
#endif
        EXPECT_EQ(alert->text(QAccessible::Name), QString::fromUtf8(notification.message));
        EXPECT_FALSE(alert->state().invisible);
        EXPECT_TRUE(reachable(QAccessible::queryAccessibleInterface(page->window()), alert))
            << "the bar must not hide inside the scroll area, which lists only its viewport";
        // A bridge that skips alert containers still reads the message as text inside the bar.
        QAccessibleInterface *text =
            QAccessible::queryAccessibleInterface(bar->findChild<QWidget *>("snackBarMessage"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->text(QAccessible::Name), QString::fromUtf8(notification.message));
        EXPECT_TRUE(reachable(alert, text));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->action())->text(QAccessible::Name),
                  QStringLiteral("閉じる"))
            << "a screen reader would read \"×\" as a multiplication sign";
    }
    // A screen reader presses "閉じる" through its action, which Qt plays as a short animated click.
    QAccessible::queryAccessibleInterface(page->snackBarHost().current()->action())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(page->snackBarHost().current() == nullptr);
}

// Roles that a platform bridge leaves out of the tree it shows (macOS flattens these containers away), so
// a named widget with one of them is never read.
bool skippedByABridge(QAccessible::Role role) {
    return role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::Border ||
           role == QAccessible::ToolBar || role == QAccessible::Application;
}

// Every interface below `node` that has a name.
void collectNamed(QAccessibleInterface *node, std::vector<QAccessibleInterface *> &named) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        if (!child->text(QAccessible::Name).isEmpty())
            named.push_back(child);
        collectNamed(child, named);
    }
}

TEST_F(AccessibilityTest, EverythingNamedHasARoleThatEveryBridgeReads) {
    click("copyButton"); // with a notification bar on screen
    std::vector<QAccessibleInterface *> named;
    collectNamed(QAccessible::queryAccessibleInterface(page->window()), named);
    EXPECT_GT(named.size(), 15u);
    for (QAccessibleInterface *node : named)
        EXPECT_FALSE(skippedByABridge(node->role()))
            << node->text(QAccessible::Name).toStdString() << " has role " << node->role();
    EXPECT_EQ(accessible("charList")->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible("charList")->text(QAccessible::Name), QStringLiteral("文字一覧"));
}

} // namespace
} // namespace quillmint
