// The settings sections: length and presets, class switches and exclusions, strictness and reset.
#include "screen/char_table.h"
#include "screen/home_page.h"
#include "screen/screen_texts.h"
#include "support/ui_test_support.h"
#include "ui/ui.h"
#include "widgets/chip.h"
#include "widgets/icon_widgets.h"
#include "widgets/material_button.h"
#include "widgets/outlined_field.h"
#include "widgets/stop_slider.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <set>

namespace quillmint {
namespace {

constexpr const char *kClassToggles[] = {"upperCaseToggle", "lowerCaseToggle", "digitToggle", "symbolToggle"};
constexpr const char *kPresetToggles[] = {"std64Toggle", "ext88Toggle", "customToggle"};

class SettingsTest : public test::HomePageFixture {
protected:
    QString lengthLabel() { return find<QLabel>("lengthLabel")->text(); }
    StopSlider *slider() { return find<StopSlider>("lengthSlider"); }
    Chip *chip(const char *name) { return find<Chip>(name); }
    QLineEdit *excludesEdit() { return find<QLineEdit>("excludesEdit"); }
    IconButton *forbidExcludesButton() { return find<IconButton>("forbidExcludesButton"); }
    CharTable *table() { return find<CharTable>("charList"); }
    const PasswordGenerator &generator() { return page->generator(); }
    void clickSliderAtStop(int stop) {
        QTest::mouseClick(slider(), Qt::LeftButton, {},
                          QPoint(qRound(slider()->xOfStop(stop)), slider()->height() / 2));
    }
    void chooseCustom() { click("customToggle"); }
    // The shown password is the generator's, and the table shows its flags.
    void expectScreenMatchesGenerator() {
        EXPECT_EQ(shownPassword().toStdString(), generator().password());
        const auto &cells = table()->cells();
        const auto &list = generator().charList();
        ASSERT_EQ(cells.size(), list.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].available, list[i].available) << list[i].c;
            EXPECT_EQ(cells[i].used, list[i].used) << list[i].c;
        }
    }
};

struct LabelCase {
    double length;
    const char *text;
};

TEST(LengthLabel, IsTwoCharactersWide) {
    const LabelCase cases[] = {{4, " 4"}, {8, " 8"}, {9.5, "10"}, {8.49, " 8"}, {10, "10"}, {32, "32"}};
    for (const LabelCase &c : cases)
        EXPECT_EQ(lengthLabelText(c.length), QString::fromLatin1(c.text)) << c.length;
}

TEST_F(SettingsTest, StartsWithTheResetValues) {
    EXPECT_EQ(lengthLabel(), QStringLiteral(" 8"));
    EXPECT_EQ(slider()->stopValue(), 8.0);
    EXPECT_TRUE(chip("std64Toggle")->isSelected());
    EXPECT_FALSE(chip("ext88Toggle")->isSelected());
    EXPECT_FALSE(chip("customToggle")->isSelected());
    for (const char *name : kClassToggles)
        EXPECT_TRUE(chip(name)->isSelected()) << name;
    EXPECT_EQ(excludesEdit()->text(), QStringLiteral("Il10O8B3Egqvu!|[]{}"));
    EXPECT_TRUE(chip("requireAllTypesToggle")->isSelected());
    EXPECT_TRUE(chip("forbidRepeatToggle")->isSelected());
    EXPECT_EQ(QFontInfo(find<QLabel>("lengthLabel")->font()).family(), QStringLiteral("Roboto Mono"));
}

TEST_F(SettingsTest, LabelsAndSectionTexts) {
    const std::pair<const char *, QString> expected[] = {
        {"std64Toggle", QStringLiteral("標準64文字")},
        {"ext88Toggle", QStringLiteral("拡張88文字")},
        {"customToggle", QStringLiteral("詳細設定")},
        {"upperCaseToggle", QStringLiteral("大文字")},
        {"lowerCaseToggle", QStringLiteral("小文字")},
        {"digitToggle", QStringLiteral("数字")},
        {"symbolToggle", QStringLiteral("記号")},
        {"requireAllTypesToggle", QStringLiteral("すべての文字種を使用する")},
        {"forbidRepeatToggle", QStringLiteral("同じ文字を繰り返して使用しない")},
    };
    for (const auto &[name, text] : expected)
        EXPECT_EQ(chip(name)->text(), text) << name;
    auto *reset = find<MaterialButton>("resetButton");
    EXPECT_EQ(reset->text(), QStringLiteral("設定をリセットする"));
    EXPECT_EQ(reset->icon(), Icon::close);
    EXPECT_EQ(reset->fill().rgba(), 0xFFFF6E40u);
    auto *field = find<OutlinedField>("excludesField");
    EXPECT_EQ(field->label(), QStringLiteral("除外する文字"));
    EXPECT_EQ(field->width(), 360);
}

TEST_F(SettingsTest, SettingsSectionsLieSideBySideWhenThereIsRoom) {
    QWidget *lengthGroup = find<QWidget>("lengthGroup");
    QWidget *presetGroup = find<QWidget>("presetGroup");
    EXPECT_EQ(lengthGroup->x(), 0);
    EXPECT_EQ(lengthGroup->width(), 360);
    EXPECT_GE(presetGroup->width(), 360);
    EXPECT_EQ(presetGroup->x(), 360 + 24);
    EXPECT_EQ(chip("ext88Toggle")->x() - (chip("std64Toggle")->x() + chip("std64Toggle")->width()), 24);
    EXPECT_EQ(
        chip("lowerCaseToggle")->x() - (chip("upperCaseToggle")->x() + chip("upperCaseToggle")->width()), 24);
    const QWidget *sections[] = {find<QWidget>("charList"), find<QWidget>("basicSettings"),
                                 find<QWidget>("charRangeDetails"), find<QWidget>("paranoids"),
                                 find<QWidget>("reset")};
    for (std::size_t i = 1; i < std::size(sections); ++i) {
        EXPECT_EQ(sections[i]->x(), 0);
        EXPECT_EQ(sections[i]->y() - (sections[i - 1]->y() + sections[i - 1]->height()), 24) << i;
    }
}

TEST_F(SettingsTest, NarrowWindowWrapsTheRows) {
    page->resize(420, 1400);
    QCoreApplication::processEvents();
    QWidget *lengthGroup = find<QWidget>("lengthGroup");
    QWidget *presetGroup = find<QWidget>("presetGroup");
    EXPECT_EQ(presetGroup->x(), 0);
    EXPECT_EQ(presetGroup->y(), lengthGroup->y() + lengthGroup->height() + 24);
    auto *field = find<OutlinedField>("excludesField");
    EXPECT_EQ(field->x(), 0) << "the exclusion field wraps onto a line of its own";
    EXPECT_GT(field->y(), chip("upperCaseToggle")->y());
    EXPECT_EQ(chip("forbidRepeatToggle")->x(), 0);
    EXPECT_EQ(chip("forbidRepeatToggle")->y(),
              chip("requireAllTypesToggle")->y() + chip("requireAllTypesToggle")->height() + 24);
    page->resize(420, 1100);
    test::saveScreenshot(page.get(), QStringLiteral("narrow-420"));
}

TEST_F(SettingsTest, MovingTheSliderTo10Shows10Characters) {
    clickSliderAtStop(3);
    EXPECT_EQ(lengthLabel(), QStringLiteral("10"));
    EXPECT_EQ(generator().length(), 10.0);
    EXPECT_EQ(shownPassword().size(), 10);
    expectScreenMatchesGenerator();
}

TEST_F(SettingsTest, SliderStopsOnlyAtEvenLengths) {
    EXPECT_EQ(slider()->minimum(), 0);
    EXPECT_EQ(slider()->maximum(), 14);
    std::set<double> reached;
    for (int x = 0; x < slider()->width(); x += 3) {
        QTest::mouseClick(slider(), Qt::LeftButton, {}, QPoint(x, slider()->height() / 2));
        const double length = generator().length();
        EXPECT_EQ(static_cast<int>(length) % 2, 0) << x;
        EXPECT_EQ(lengthLabel(), lengthLabelText(length));
        EXPECT_EQ(shownPassword().size(), static_cast<int>(length));
        reached.insert(length);
    }
    EXPECT_EQ(reached.size(), 15u);
    EXPECT_EQ(*reached.begin(), 4.0);
    EXPECT_EQ(*reached.rbegin(), 32.0);
}

TEST_F(SettingsTest, ArrowKeysMoveOneStop) {
    slider()->setFocus();
    QTest::keyClick(slider(), Qt::Key_Right);
    EXPECT_EQ(lengthLabel(), QStringLiteral("10"));
    QTest::keyClick(slider(), Qt::Key_Left);
    QTest::keyClick(slider(), Qt::Key_Left);
    EXPECT_EQ(lengthLabel(), QStringLiteral(" 6"));
    EXPECT_EQ(shownPassword().size(), 6);
}

TEST_F(SettingsTest, ADragGeneratesOnceForEveryStopItChanges) {
    std::vector<QPoint> path;
    for (int stop = 0; stop <= 14; ++stop)
        for (int step = 0; step < 3; ++step) // several moves within each stop
            path.emplace_back(qRound(slider()->xOfStop(stop)) + step - 1, slider()->height() / 2);
    clickSliderAtStop(0);
    const int before = random.generations();
    test::drag(slider(), path.front(), path);
    EXPECT_EQ(random.generations() - before, 14);
    EXPECT_EQ(lengthLabel(), QStringLiteral("32"));
    EXPECT_EQ(shownPassword().size(), 32);
    expectScreenMatchesGenerator();
}

TEST_F(SettingsTest, TheValueBubbleShowsWhileTheSliderIsHeld) {
    const QPoint at(qRound(slider()->xOfStop(5)), slider()->height() / 2);
    QTest::mousePress(slider(), Qt::LeftButton, {}, at);
    QWidget *bubble = slider()->valueIndicator();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(lengthLabel(), QStringLiteral("14"));
    const QPoint bubbleCentre = bubble->mapTo(page.get(), bubble->rect().center());
    const QPoint thumb = slider()->mapTo(page.get(), at);
    EXPECT_NEAR(bubbleCentre.x(), thumb.x(), 1);
    EXPECT_LT(bubbleCentre.y(), thumb.y());
    test::saveScreenshot(page.get(), QStringLiteral("slider-held"));
    QTest::mouseRelease(slider(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(bubble->isVisible());
}

// One notch of the mouse wheel, turned towards the user, over `widget` at `at`, delivered to its window
// as the platform delivers it: spontaneous, so that Qt passes it on to the parents of a widget that
// ignores it, and to the window, which finds the widget under the pointer.
void turnWheelDown(QWidget *widget, QPoint at) {
    QWidget *window = widget->window();
    const QPointF inWindow = widget->mapTo(window, at);
    QWheelEvent wheel(inWindow, window->mapToGlobal(inWindow), QPoint(),
                      QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(window->windowHandle(), &wheel);
}

TEST_F(SettingsTest, TheWheelOverTheSliderScrollsThePageNotTheLength) {
    auto *body = find<QScrollArea>("body");
    const struct {
        const char *name;
        int height;
        bool scrolls;
    } windows[] = {{"tall: nothing to scroll", 1400, false}, {"short", 420, true}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        page->resize(1000, w.height);
        QCoreApplication::processEvents();
        body->ensureWidgetVisible(slider());
        QScrollBar *scrollBar = body->verticalScrollBar();
        ASSERT_EQ(scrollBar->maximum() > scrollBar->value(), w.scrolls);
        const int scrolled = scrollBar->value();
        const QString shown = shownPassword();
        const int generations = random.generations();

        turnWheelDown(slider(), slider()->rect().center());
        EXPECT_EQ(generator().length(), 8.0);
        EXPECT_EQ(lengthLabel(), QStringLiteral(" 8"));
        EXPECT_EQ(random.generations(), generations);
        EXPECT_EQ(shownPassword(), shown);
        if (w.scrolls) {
            EXPECT_GT(scrollBar->value(), scrolled);
        }
    }
}

TEST_F(SettingsTest, PresetsActAsARadioGroup) {
    const int before = random.generations();
    click("ext88Toggle");
    EXPECT_EQ(random.generations(), before + 1);
    EXPECT_EQ(generator().charRange(), CharRange::ext88);
    EXPECT_FALSE(chip("std64Toggle")->isSelected());
    EXPECT_TRUE(chip("ext88Toggle")->isSelected());
    EXPECT_FALSE(chip("customToggle")->isSelected());
    for (QChar c : shownPassword())
        EXPECT_TRUE(isInE88(static_cast<char>(c.unicode())));

    const QString shown = shownPassword();
    click("ext88Toggle");
    EXPECT_EQ(random.generations(), before + 1) << "tapping the selected preset generates nothing";
    EXPECT_EQ(shownPassword(), shown);
    EXPECT_TRUE(chip("ext88Toggle")->isSelected());
    for (const char *name : kPresetToggles)
        EXPECT_TRUE(chip(name)->isEnabled()) << name;
}

TEST_F(SettingsTest, FixedPresetsShowTheDetailsDisabled) {
    for (const char *name : kClassToggles) {
        Chip *toggle = chip(name);
        EXPECT_FALSE(toggle->isEnabled()) << name;
        EXPECT_TRUE(toggle->isSelected()) << name;
        EXPECT_EQ(toggle->fillColor().rgba(), 0x42000000u) << name;
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    }
    EXPECT_TRUE(generator().requireUpperCase() && generator().requireDigit()) << "taps are ignored";
    EXPECT_FALSE(excludesEdit()->isEnabled());
    EXPECT_EQ(excludesEdit()->palette().color(QPalette::Disabled, QPalette::Text).rgba(), 0x61000000u);
    EXPECT_FALSE(forbidExcludesButton()->isEnabled());
    EXPECT_EQ(forbidExcludesButton()->icon(), Icon::checkCircle);
    EXPECT_EQ(forbidExcludesButton()->color().rgba(), 0x61000000u);
    test::saveScreenshot(page.get(), QStringLiteral("fixed-preset-disabled"));
}

TEST_F(SettingsTest, CustomMakesTheDetailsOperable) {
    chooseCustom();
    EXPECT_EQ(generator().charRange(), CharRange::custom);
    for (const char *name : kClassToggles) {
        EXPECT_TRUE(chip(name)->isEnabled()) << name;
        EXPECT_EQ(chip(name)->fillColor().rgba(), 0xFF009688u) << name;
    }
    EXPECT_TRUE(excludesEdit()->isEnabled());
    EXPECT_EQ(excludesEdit()->palette().color(QPalette::Active, QPalette::Text).rgba(), 0xFF000000u);
    EXPECT_TRUE(forbidExcludesButton()->isEnabled());
    EXPECT_EQ(forbidExcludesButton()->icon(), Icon::checkCircle);
    EXPECT_EQ(forbidExcludesButton()->color().rgba(), 0xFF009688u);
    int available = 0;
    for (const CharStatus &cell : table()->cells())
        available += cell.available;
    EXPECT_EQ(available, 75);
    test::saveScreenshot(page.get(), QStringLiteral("custom"));
}

// The exclusion field and its button in each combination of preset and list switch: the monospace font
// always, the text black and the icon teal only while the list is in force under the custom preset.
TEST_F(SettingsTest, TheExclusionFieldShowsEveryStateInItsOwnLook) {
    struct Case {
        const char *name;
        bool custom;
        bool forbidExcludes;
        QRgb textColor;
        Icon icon;
        QRgb iconColor;
    };
    const Case cases[] = {
        {"std64, list on", false, true, 0x61000000, Icon::checkCircle, 0x61000000},
        {"std64, list off", false, false, 0x61000000, Icon::unpublished, 0x61000000},
        {"custom, list on", true, true, 0xFF000000, Icon::checkCircle, 0xFF009688},
        {"custom, list off", true, false, 0x61000000, Icon::unpublished, 0x61000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        click("customToggle");
        if (generator().forbidExcludes() != c.forbidExcludes)
            QTest::mouseClick(forbidExcludesButton(), Qt::LeftButton);
        if (!c.custom)
            click("std64Toggle");
        ASSERT_EQ(generator().forbidExcludes(), c.forbidExcludes);
        QLineEdit *edit = excludesEdit();
        EXPECT_EQ(edit->isEnabled(), c.custom);
        const QFontInfo font(edit->font());
        EXPECT_EQ(font.family(), QStringLiteral("Roboto Mono"));
        EXPECT_EQ(font.pixelSize(), 18);
        const QPalette::ColorGroup group = c.custom ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(edit->palette().color(group, QPalette::Text).rgba(), c.textColor);
        EXPECT_EQ(edit->palette().color(group, QPalette::Base).alpha(), 0) << "transparent";
        EXPECT_EQ(forbidExcludesButton()->isEnabled(), c.custom);
        EXPECT_EQ(forbidExcludesButton()->icon(), c.icon);
        EXPECT_EQ(forbidExcludesButton()->color().rgba(), c.iconColor);
        test::saveScreenshot(page.get(), QStringLiteral("exclusion-field-%1").arg(&c - cases));
    }
}

// An input method left on, Mozc in hiragana for one, would turn "l1" into full-width "ｌ１" and compose,
// predict and learn in the password field: neither field takes composition, whatever its state, from the
// moment it exists, and each tells input methods what it holds.
TEST_F(SettingsTest, BothFieldsRefuseCompositionAndTellTheirHintsFromTheStart) {
    constexpr Qt::InputMethodHints latin =
        Qt::ImhPreferLatin | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    struct Case {
        const char *field;
        Qt::InputMethodHints hints;
    };
    const Case cases[] = {{"passwordEdit", latin | Qt::ImhSensitiveData}, {"excludesEdit", latin}};
    const MyHomePage unshown;
    for (const std::string_view state : {"never shown", "shown (the exclusion field disabled)", "focused"}) {
        if (state == "focused")
            chooseCustom();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.field) + ", " + std::string(state));
            QLineEdit *edit = test::child<QLineEdit>(state == "never shown" ? &unshown : page.get(),
                                                     QString::fromLatin1(c.field));
            ASSERT_NE(edit, nullptr);
            if (state == "focused")
                edit->setFocus();
            // As platform input contexts ask.
            QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
            QCoreApplication::sendEvent(edit, &query);
            EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
            EXPECT_EQ(Qt::InputMethodHints(query.value(Qt::ImHints).toInt()), c.hints);
        }
    }
}

TEST(ExcludesNothingText, NamesEachCharacterThatExcludesNothingOnce) {
    struct Case {
        QString excludes;
        QString text;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("Il10O8B3Egqvu!|[]{}"), QString()},
        {QStringLiteral("ｌ１！～"), QString()},
        {QStringLiteral("あいあ"), QStringLiteral("除外されない文字: あ い")},
        {QStringLiteral("\uFF5F｡ｱ"), QStringLiteral("除外されない文字: ｟ ｡ ｱ")},
        {QStringLiteral("😀a😀🔑"), QStringLiteral("除外されない文字: 😀 🔑")},
        {QStringLiteral(" \t\n\u3000\u00a0\u200b\x7f\uE000"), QString()},
        {QString(QChar(0xD83D)) + QStringLiteral("x"), QString()},
        {QStringLiteral("あいうえおかきくけこ"),
         QStringLiteral("除外されない文字: あ い う え お か き く …")},
        {QStringLiteral("あいうえおかきくくくく"),
         QStringLiteral("除外されない文字: あ い う え お か き く")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(excludesNothingText(c.excludes), c.text) << c.excludes.toStdString();
}

TEST_F(SettingsTest, ClassTogglesSetTheirSwitch) {
    chooseCustom();
    click("digitToggle");
    EXPECT_FALSE(generator().requireDigit());
    EXPECT_FALSE(chip("digitToggle")->isSelected());
    for (QChar c : shownPassword())
        EXPECT_FALSE(c.isDigit());
    click("digitToggle");
    EXPECT_TRUE(generator().requireDigit());
    EXPECT_TRUE(chip("digitToggle")->isSelected());
    expectScreenMatchesGenerator();
}

TEST_F(SettingsTest, AllClassesOffFailsAtOnceAndPaintsTheKeptPasswordPink) {
    chooseCustom();
    for (const char *name : {"upperCaseToggle", "lowerCaseToggle", "digitToggle"})
        click(name);
    ASSERT_EQ(visibleBars().size(), 0u);
    const QString kept = shownPassword();
    const int before = random.generations();
    click("symbolToggle");
    EXPECT_EQ(random.generations(), before) << "no candidates: no attempt is drawn";
    const auto bars = visibleBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->message(), QStringLiteral("パスワードを生成できませんでした。"));
    EXPECT_EQ(bars[0]->icon(), Icon::error);
    EXPECT_EQ(shownPassword(), kept) << "the previous password stays";
    for (const CharStatus &cell : table()->cells()) {
        const QRgb color = CharTable::cellColor(cell).rgba();
        const QRgb expected =
            shownPassword().contains(QLatin1Char(cell.c.front())) ? 0xFFE91E63u : 0x00000000u;
        EXPECT_EQ(color, expected) << cell.c;
    }
    test::saveScreenshot(page.get(), QStringLiteral("failure-pink"));
}

TEST_F(SettingsTest, ExtendedPresetIgnoresTheClassSwitches) {
    chooseCustom();
    for (const char *name : kClassToggles)
        click(name);
    click("ext88Toggle");
    EXPECT_TRUE(generator().statusGenerated());
    for (QChar c : shownPassword())
        EXPECT_TRUE(isInE88(static_cast<char>(c.unicode())));
    for (const char *name : kClassToggles)
        EXPECT_FALSE(chip(name)->isSelected()) << "the switches keep their values, shown disabled";
}

TEST_F(SettingsTest, TheIconButtonTogglesTheExclusionList) {
    chooseCustom();
    QTest::mouseClick(forbidExcludesButton(), Qt::LeftButton);
    EXPECT_FALSE(generator().forbidExcludes());
    EXPECT_EQ(forbidExcludesButton()->icon(), Icon::unpublished);
    EXPECT_EQ(forbidExcludesButton()->color().rgba(), 0x61000000u);
    EXPECT_TRUE(excludesEdit()->isEnabled()) << "the field stays editable";
    EXPECT_EQ(excludesEdit()->palette().color(QPalette::Active, QPalette::Text).rgba(), 0x61000000u);
    int available = 0;
    for (const CharStatus &cell : table()->cells())
        available += cell.available;
    EXPECT_EQ(available, 94);
    expectScreenMatchesGenerator();

    QTest::mouseClick(forbidExcludesButton(), Qt::LeftButton);
    EXPECT_TRUE(generator().forbidExcludes());
    EXPECT_EQ(forbidExcludesButton()->icon(), Icon::checkCircle);
    EXPECT_EQ(forbidExcludesButton()->color().rgba(), 0xFF009688u);
}

TEST_F(SettingsTest, TypingRegeneratesAndRedrawsAtOnceKeepingTheCursor) {
    chooseCustom();
    QLineEdit *edit = excludesEdit();
    edit->setFocus();
    edit->setCursorPosition(2);
    const int before = random.generations();
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    EXPECT_EQ(random.generations(), before + 3) << "every keystroke regenerates";
    EXPECT_EQ(edit->text(), QStringLiteral("Ilxyz10O8B3Egqvu!|[]{}"));
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_EQ(generator().excludes(), "Ilxyz10O8B3Egqvu!|[]{}");
    expectScreenMatchesGenerator();
    for (const CharStatus &cell : table()->cells()) {
        const bool typed = cell.c == "x" || cell.c == "y" || cell.c == "z";
        EXPECT_FALSE(typed && cell.available) << cell.c;
    }

    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("Ilxy10O8B3Egqvu!|[]{}"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    expectScreenMatchesGenerator();
}

// Presses the platform's first key binding for `key` (Ctrl+V, Ctrl+Z, ...) in `widget`.
void pressStandardKey(QWidget *widget, QKeySequence::StandardKey key) {
    const QKeyCombination binding = QKeySequence::keyBindings(key).value(0)[0];
    QTest::keyClick(widget, binding.key(), binding.keyboardModifiers());
}

QAccessibleInterface *accessibleOf(QLineEdit *edit) {
    return QAccessible::queryAccessibleInterface(edit);
}

// One way the exclusion text can change, as users and their tools change it.
struct ExcludesChange {
    const char *name;
    std::function<void(QLineEdit *)> apply;
};

// The edits that screen readers, on-screen keyboards and voice control make through a field's accessible
// interface.
const ExcludesChange kAccessibleEdits[] = {
    {"assistive replaceText",
     [](QLineEdit *e) { accessibleOf(e)->editableTextInterface()->replaceText(0, 2, QStringLiteral("xy")); }},
    {"assistive insertText",
     [](QLineEdit *e) { accessibleOf(e)->editableTextInterface()->insertText(1, QStringLiteral("#")); }},
    {"assistive deleteText",
     [](QLineEdit *e) { accessibleOf(e)->editableTextInterface()->deleteText(0, 3); }},
    {"assistive value",
     [](QLineEdit *e) { accessibleOf(e)->setText(QAccessible::Value, QStringLiteral("abc")); }},
};

TEST_F(SettingsTest, EveryChangeOfTheExclusionTextRegeneratesOnce) {
    chooseCustom();
    QLineEdit *edit = excludesEdit();
    std::vector<ExcludesChange> changes(std::begin(kAccessibleEdits), std::end(kAccessibleEdits));
    changes.insert(changes.end(), {
                                      {"typing", [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Q); }},
                                      {"paste",
                                       [](QLineEdit *e) {
                                           QGuiApplication::clipboard()->setText(QStringLiteral("789"));
                                           pressStandardKey(e, QKeySequence::Paste);
                                       }},
                                      {"undo", [](QLineEdit *e) { pressStandardKey(e, QKeySequence::Undo); }},
                                      {"redo", [](QLineEdit *e) { pressStandardKey(e, QKeySequence::Redo); }},
                                      {"cut",
                                       [](QLineEdit *e) {
                                           e->setSelection(0, 1);
                                           pressStandardKey(e, QKeySequence::Cut);
                                       }},
                                      {"input method commit",
                                       [](QLineEdit *e) {
                                           QInputMethodEvent commit(QString(), {});
                                           commit.setCommitString(QStringLiteral("漢z"));
                                           QCoreApplication::sendEvent(e, &commit);
                                       }},
                                      {"drop",
                                       [](QLineEdit *e) {
                                           QMimeData dragged;
                                           dragged.setText(QStringLiteral("%&"));
                                           const QPointF at(2, e->height() / 2);
                                           QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged,
                                                                 Qt::LeftButton, {});
                                           QCoreApplication::sendEvent(e, &enter);
                                           QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
                                           QCoreApplication::sendEvent(e, &drop);
                                       }},
                                  });
    for (const ExcludesChange &change : changes) {
        SCOPED_TRACE(change.name);
        edit->setFocus();
        const QString before = edit->text();
        const int generations = random.generations();
        change.apply(edit);
        ASSERT_NE(edit->text(), before) << "the change changes the text";
        EXPECT_EQ(random.generations() - generations, 1);
        EXPECT_EQ(edit->text().toStdString(), generator().excludes());
        expectScreenMatchesGenerator();
    }
}

// Qt lets assistive technology set the text of a read-only or disabled line edit; neither field may take it.
TEST_F(SettingsTest, AssistiveTechnologyCannotEditTheReadOnlyOrDisabledField) {
    ASSERT_FALSE(excludesEdit()->isEnabled()) << "the exclusion field is disabled under the standard preset";
    for (QLineEdit *field : {passwordEdit(), excludesEdit()}) {
        for (const ExcludesChange &change : kAccessibleEdits) {
            SCOPED_TRACE(field->objectName().toStdString() + " " + change.name);
            const int generations = random.generations();
            const std::string excludes = generator().excludes();
            change.apply(field);
            EXPECT_EQ(random.generations(), generations);
            EXPECT_EQ(generator().excludes(), excludes);
            EXPECT_EQ(excludesEdit()->text().toStdString(), excludes);
            expectScreenMatchesGenerator();
        }
    }
}

TEST_F(SettingsTest, CopyRightAfterTypingCopiesTheShownPassword) {
    chooseCustom();
    excludesEdit()->setFocus();
    excludesEdit()->end(false);
    QTest::keyClicks(excludesEdit(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->clear();
    click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shownPassword());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), generator().password());
}

TEST_F(SettingsTest, SubmittingTheFieldChangesNothing) {
    chooseCustom();
    excludesEdit()->setFocus();
    const QString shown = shownPassword();
    const int before = random.generations();
    QTest::keyClick(excludesEdit(), Qt::Key_Return);
    EXPECT_EQ(random.generations(), before);
    EXPECT_EQ(shownPassword(), shown);
    EXPECT_EQ(excludesEdit()->text(), QStringLiteral("Il10O8B3Egqvu!|[]{}"));
}

TEST_F(SettingsTest, DeletingTheWholeListFreesEveryCharacterOfTheClasses) {
    chooseCustom();
    excludesEdit()->setFocus();
    excludesEdit()->selectAll();
    QTest::keyClick(excludesEdit(), Qt::Key_Delete);
    QTest::keyClick(excludesEdit(), Qt::Key_Return);
    EXPECT_EQ(generator().excludes(), "");
    for (const CharStatus &cell : table()->cells())
        EXPECT_TRUE(cell.available) << cell.c;
}

TEST_F(SettingsTest, JapaneseAndOtherNonAsciiTextIsKeptAndIgnored) {
    chooseCustom();
    excludesEdit()->setFocus();
    excludesEdit()->selectAll();
    // Japanese arrives through the input method; the rest as typed characters.
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QStringLiteral("あいう漢字"));
    QCoreApplication::sendEvent(excludesEdit(), &composed);
    for (const QString &typed : {QStringLiteral("😀"), QStringLiteral("é"), QStringLiteral("\u00a0")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(excludesEdit(), &press);
    }
    const QString text = QStringLiteral("あいう漢字😀é\u00a0");
    EXPECT_EQ(excludesEdit()->text(), text);
    EXPECT_EQ(QString::fromStdString(generator().excludes()), text);
    EXPECT_TRUE(generator().statusGenerated());
    int available = 0;
    for (const CharStatus &cell : table()->cells())
        available += cell.available;
    EXPECT_EQ(available, 94) << "nothing ASCII is excluded";
    expectScreenMatchesGenerator();
    test::saveScreenshot(page.get(), QStringLiteral("japanese-exclusions"));
}

// Pasted Japanese text may hold full-width forms ("ｌ１"): they exclude the ASCII characters they stand for,
// as Japanese forms read them, and stay as pasted. Whatever else excludes nothing is named beneath the field.
TEST_F(SettingsTest, FullWidthFormsExcludeTheirCharactersAndTheFieldNamesWhatExcludesNothing) {
    struct Case {
        QString pasted;
        const char *excluded;
        QString supporting;
    };
    const Case cases[] = {
        {QStringLiteral("ｌ１Ｏ０"), "01Ol", QString()},
        {QStringLiteral("！｜［］｛｝"), "!|[]{}", QString()},
        {QStringLiteral("あ漢a😀"), "a", QStringLiteral("除外されない文字: あ 漢 😀")},
        {QStringLiteral("ｌあ l あ　l"), "l", QStringLiteral("除外されない文字: あ")},
        {QStringLiteral("Il10O8B3Egqvu!|[]{}"), "013BEIOgluqv8!|[]{}", QString()},
    };
    chooseCustom();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        QGuiApplication::clipboard()->setText(c.pasted);
        excludesEdit()->setFocus();
        excludesEdit()->selectAll();
        const int generations = random.generations();
        pressStandardKey(excludesEdit(), QKeySequence::Paste);
        QTest::keyClick(excludesEdit(), Qt::Key_Return);
        EXPECT_EQ(random.generations() - generations, 1) << "one new password for the paste";
        EXPECT_EQ(excludesEdit()->text(), c.pasted);
        for (const CharStatus &cell : table()->cells())
            EXPECT_EQ(cell.available, std::string_view(c.excluded).find(cell.c) == std::string_view::npos)
                << cell.c;
        auto *field = find<OutlinedField>("excludesField");
        EXPECT_EQ(field->supportingText(), c.supporting);
        EXPECT_EQ(excludesEdit()->accessibleDescription(), c.supporting);
        QCoreApplication::processEvents(); // the layout makes room for the supporting text
        EXPECT_EQ(field->height(),
                  OutlinedField::kHeight + (c.supporting.isEmpty() ? 0 : OutlinedField::kSupportingHeight));
        expectScreenMatchesGenerator();
        if (c.pasted.contains(QStringLiteral("漢")))
            test::saveScreenshot(page.get(), QStringLiteral("excludes-nothing"));
    }
}

TEST_F(SettingsTest, ALongPasteIsKeptWhole) {
    chooseCustom();
    QString pasted;
    for (int i = 0; i < 20000; ++i)
        pasted += QStringLiteral("漢字%1 ").arg(i % 10);
    QGuiApplication::clipboard()->setText(pasted);
    excludesEdit()->setFocus();
    excludesEdit()->selectAll();
    excludesEdit()->paste();
    EXPECT_EQ(excludesEdit()->text().size(), pasted.size());
    EXPECT_EQ(QString::fromStdString(generator().excludes()), pasted);
    EXPECT_EQ(visibleBars().size(), 1u) << "every digit and the space are excluded: the digit class fails";
    click("digitToggle");
    EXPECT_TRUE(generator().statusGenerated());
    expectScreenMatchesGenerator();
}

TEST_F(SettingsTest, AMegabytePasteIsKeptAndTypingGoesOn) {
    chooseCustom();
    const QString pasted = QStringLiteral("あ").repeated(1 << 20);
    QGuiApplication::clipboard()->setText(pasted);
    excludesEdit()->setFocus();
    excludesEdit()->end(false);
    excludesEdit()->paste();
    QTest::keyClicks(excludesEdit(), QStringLiteral("xy"));
    EXPECT_EQ(excludesEdit()->text().size(), 19 + pasted.size() + 2);
    EXPECT_EQ(generator().excludes().size(), 19 + 3 * static_cast<std::size_t>(pasted.size()) + 2);
    EXPECT_TRUE(generator().statusGenerated());
    expectScreenMatchesGenerator();
}

TEST_F(SettingsTest, StrictnessTogglesAreAlwaysOperable) {
    for (const char *preset : kPresetToggles) {
        click(preset);
        EXPECT_TRUE(chip("requireAllTypesToggle")->isEnabled());
        EXPECT_TRUE(chip("forbidRepeatToggle")->isEnabled());
    }
    click("forbidRepeatToggle");
    EXPECT_FALSE(generator().forbidRepeat());
    EXPECT_FALSE(chip("forbidRepeatToggle")->isSelected());
    click("requireAllTypesToggle");
    EXPECT_FALSE(generator().requireAllTypes());
    EXPECT_FALSE(chip("requireAllTypesToggle")->isSelected());

    click("forbidRepeatToggle");
    EXPECT_TRUE(chip("forbidRepeatToggle")->isSelected());
    const QString shown = shownPassword();
    const std::set<QChar> distinct(shown.begin(), shown.end());
    EXPECT_EQ(static_cast<int>(distinct.size()), shown.size());
    expectScreenMatchesGenerator();
}

TEST_F(SettingsTest, ResetRestoresEveryShownValue) {
    clickSliderAtStop(10);
    chooseCustom();
    click("upperCaseToggle");
    click("symbolToggle");
    excludesEdit()->setFocus();
    QTest::keyClicks(excludesEdit(), QStringLiteral("abc"));
    QTest::mouseClick(forbidExcludesButton(), Qt::LeftButton);
    click("requireAllTypesToggle");
    click("forbidRepeatToggle");
    const QString before = shownPassword();

    click("resetButton");
    EXPECT_EQ(lengthLabel(), QStringLiteral(" 8"));
    EXPECT_EQ(slider()->stopValue(), 8.0);
    EXPECT_TRUE(chip("std64Toggle")->isSelected());
    EXPECT_FALSE(chip("customToggle")->isSelected());
    for (const char *name : kClassToggles) {
        EXPECT_TRUE(chip(name)->isSelected()) << name;
        EXPECT_FALSE(chip(name)->isEnabled()) << name;
    }
    EXPECT_EQ(excludesEdit()->text(), QStringLiteral("Il10O8B3Egqvu!|[]{}"));
    EXPECT_EQ(forbidExcludesButton()->icon(), Icon::checkCircle);
    EXPECT_TRUE(chip("requireAllTypesToggle")->isSelected());
    EXPECT_TRUE(chip("forbidRepeatToggle")->isSelected());
    EXPECT_EQ(shownPassword().size(), 8);
    EXPECT_NE(shownPassword(), before);
    expectScreenMatchesGenerator();
}

} // namespace
} // namespace quillmint
