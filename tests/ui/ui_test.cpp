// The presentation kit: meanings, the control builders, the monospace style, and the bundled fonts.
#include "platform/fonts.h"
#include "support/ui_test_support.h"
#include "ui/ui.h"
#include "widgets/chip.h"
#include "widgets/icon_widgets.h"
#include "widgets/material_button.h"
#include "widgets/snack_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QResource>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace quillmint {
namespace {

struct MeaningCase {
    const char *name;
    Meanings meaning;
    QRgb color;
    Icon icon;
};

const MeaningCase kMeaningCases[] = {
    {"PrimaryIsTealWithInfo", Meanings::primary, 0xFF009688, Icon::info},
    {"SecondaryIsBlueGreyWithInfo", Meanings::secondary, 0xFF607D8B, Icon::info},
    {"InfoIsBlueAccentWithInfo", Meanings::info, 0xFF448AFF, Icon::info},
    {"SuccessIsGreenWithInfo", Meanings::success, 0xFF4CAF50, Icon::info},
    {"WarningIsOrangeWithWarning", Meanings::warning, 0xFFFF9800, Icon::warning},
    {"DangerIsDeepOrangeAccentWithError", Meanings::danger, 0xFFFF6E40, Icon::error},
};

void PrintTo(const MeaningCase &c, std::ostream *os) {
    *os << c.name;
}

class MeaningTest : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(MeaningTest, TablesGiveColourAndIcon) {
    const MeaningCase &c = GetParam();
    EXPECT_EQ(meaningColors[c.meaning], c.color);
    EXPECT_EQ(meaningIcons[c.meaning], c.icon);
}

TEST_P(MeaningTest, ButtonIsFilledWithTheMeaningColour) {
    const MeaningCase &c = GetParam();
    QWidget parent;
    MaterialButton *button =
        buildButton(&parent, "button", Icon::refresh, QStringLiteral("生成"), {}, c.meaning);
    EXPECT_EQ(button->fill().rgba(), c.color);
    EXPECT_EQ(button->parent(), &parent);
    EXPECT_EQ(button->objectName(), QStringLiteral("button"));
}

TEST_P(MeaningTest, SnackBarShowsTheMeaningIconInTheMeaningColour) {
    const MeaningCase &c = GetParam();
    std::unique_ptr<SnackBar> bar(buildSnackBar(QStringLiteral("message"), c.meaning));
    EXPECT_EQ(bar->icon(), c.icon);
    EXPECT_EQ(bar->iconColor().rgba(), c.color);
}

INSTANTIATE_TEST_SUITE_P(Meanings, MeaningTest, ::testing::ValuesIn(kMeaningCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BuildButton, DefaultsToPrimaryTeal) {
    std::unique_ptr<MaterialButton> button(
        buildButton(nullptr, "copyButton", Icon::contentCopy, QStringLiteral("コピー"), {}));
    EXPECT_EQ(button->fill().rgba(), 0xFF009688u);
    EXPECT_EQ(button->icon(), Icon::contentCopy);
    EXPECT_EQ(button->text(), QStringLiteral("コピー"));
}

TEST(BuildButton, IsAtLeast120By56) {
    std::unique_ptr<MaterialButton> button(
        buildButton(nullptr, "button", Icon::refresh, QStringLiteral("生成"), {}));
    button->adjustSize();
    EXPECT_GE(button->width(), 120);
    EXPECT_GE(button->height(), 56);
    std::unique_ptr<MaterialButton> wide(
        buildButton(nullptr, "button", Icon::close, QStringLiteral("設定をリセットする"), {}));
    EXPECT_GT(wide->sizeHint().width(), 120) << "a long label widens the button";
}

TEST(BuildButton, PressingCallsOnPressed) {
    int presses = 0;
    std::unique_ptr<MaterialButton> button(
        buildButton(nullptr, "button", Icon::refresh, QStringLiteral("生成"), [&presses] { ++presses; }));
    test::showAt(button.get(), 160, 58);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    // Without onPressed a press does nothing (an empty handler called would end the program); the press
    // must still reach the button, or nothing was tried.
    std::unique_ptr<MaterialButton> idle(
        buildButton(nullptr, "idle", Icon::refresh, QStringLiteral("生成"), {}));
    test::showAt(idle.get(), 160, 58);
    QSignalSpy idlePresses(idle.get(), &QAbstractButton::clicked);
    QTest::mouseClick(idle.get(), Qt::LeftButton);
    EXPECT_EQ(idlePresses.count(), 1);
}

TEST(BuildButton, PaintsItsFill) {
    std::unique_ptr<MaterialButton> button(buildButton(
        nullptr, "resetButton", Icon::close, QStringLiteral("設定をリセットする"), {}, Meanings::danger));
    button->resize(button->sizeHint());
    const QImage image = test::render(button.get());
    EXPECT_TRUE(test::near(image.pixelColor(6, 6), QColor::fromRgba(0xFFFF6E40)));
}

TEST(BuildToggle, WithAHandlerIsTealAndAsksForTheNegatedState) {
    std::vector<bool> calls;
    QWidget window;
    Chip *chip = buildToggle(&window, "upperCaseToggle", QStringLiteral("大文字"), true,
                             [&](bool value) { calls.push_back(value); });
    EXPECT_EQ(chip->objectName(), QStringLiteral("upperCaseToggle"));
    test::showAt(&window, 200, 60);
    EXPECT_TRUE(chip->isEnabled());
    EXPECT_EQ(chip->fillColor().rgba(), 0xFF009688u);
    EXPECT_EQ(chip->labelColor().rgba(), 0xFFFFFFFFu);

    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0]);
    EXPECT_TRUE(chip->isSelected()) << "the chip keeps no state; only setSelected changes it";

    chip->setSelected(false);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1]);
    EXPECT_EQ(chip->labelColor().rgba(), 0xFF000000u);
}

TEST(BuildToggle, WithoutAHandlerIsDisabledTranslucentAndIgnoresTaps) {
    QWidget window;
    Chip *chip = buildToggle(&window, "digitToggle", QStringLiteral("数字"), true);
    test::showAt(&window, 200, 60);
    EXPECT_FALSE(chip->isEnabled());
    EXPECT_EQ(chip->fillColor().rgba(), 0x42000000u);
    EXPECT_EQ(chip->labelColor().rgba(), 0xFFFFFFFFu);
    QSignalSpy clicks(chip, &QAbstractButton::clicked);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(chip->isSelected());
}

// The screen's redraw, inside the handler that runs, may disable the toggle whose handler it is.
TEST(BuildToggle, AHandlerMayDisableItsToggleWhileItRuns) {
    QWidget window;
    std::vector<bool> calls;
    Chip *chip = nullptr;
    chip = buildToggle(&window, "symbolToggle", QStringLiteral("記号"), false, [&](bool value) {
        chip->setEnabled(false);
        calls.push_back(value);
    });
    EXPECT_TRUE(chip->isEnabled());
    test::showAt(&window, 200, 60);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(chip->isEnabled());
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    EXPECT_EQ(calls, std::vector<bool>{true}) << "a disabled toggle ignores taps";
}

TEST(BuildToggle, PaintsTheSelectedFill) {
    std::unique_ptr<Chip> chip(
        buildToggle(nullptr, "symbolToggle", QStringLiteral("記号"), true, [](bool) {}));
    chip->resize(chip->sizeHint());
    const QImage image = test::render(chip.get());
    // Inside the stadium, left of the label.
    EXPECT_TRUE(test::near(image.pixelColor(8, chip->height() / 2), QColor::fromRgba(0xFF009688)));
}

TEST(MonospaceStyle, IsBlackRobotoMono18OnTransparent) {
    const TextStyle style = monospaceStyle();
    EXPECT_EQ(style.color.rgba(), 0xFF000000u);
    EXPECT_EQ(style.background.rgba(), 0x00000000u);
    EXPECT_EQ(style.pixelSize, 18);
    EXPECT_EQ(style.family, QStringLiteral("RobotoMono"));
    EXPECT_EQ(monospaceStyle(QColor::fromRgba(0x61000000)).color.rgba(), 0x61000000u);
}

TEST(MonospaceStyle, ResolvesToTheBundledMonospaceFont) {
    const QFont font = monospaceStyle().font(QFont());
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("Roboto Mono"));
    EXPECT_EQ(info.pixelSize(), 18);
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
                     metrics.horizontalAdvance(QLatin1Char('W')));
}

TEST(Fonts, TextFamilyIsTheBundledJapaneseFont) {
    ASSERT_TRUE(loadBundledFonts());
    QFont text;
    text.setFamilies(familiesFor(kTextFamily));
    const QFontInfo info{text};
    EXPECT_EQ(info.family(), QStringLiteral("Noto Sans JP"));
    const QFontMetrics metrics{text};
    for (QChar c : QStringLiteral("パスワードを生成できませんでした。設定をリセットする"))
        EXPECT_TRUE(metrics.inFont(c)) << static_cast<int>(c.unicode());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans JP"));
}

// A family that no font registers sends Qt through every installed font looking for a substitute.
TEST(Fonts, EveryFamilyTheProgramAsksForIsRegistered) {
    const QStringList registered = QFontDatabase::families();
    QStringList requested = QApplication::font().families();
    requested += monospaceStyle().font(QApplication::font()).families();
    requested += kIconFamily;
    for (const QString &family : requested)
        EXPECT_TRUE(registered.contains(family)) << family.toStdString();
    EXPECT_EQ(familiesFor(kMonospaceFamily),
              (QStringList{QStringLiteral("Roboto Mono"), QStringLiteral("Noto Sans JP")}))
        << "Japanese in a monospace field falls back to the bundled Japanese font";
}

// Compressed, a font would be inflated into a copy at start-up instead of handed to Qt in place.
TEST(Fonts, AreCompiledInWholeAndUncompressed) {
    ASSERT_TRUE(loadBundledFonts());
    for (const char *name :
         {"NotoSansJP-Regular.ttf", "RobotoMono-Regular.ttf", "MaterialIcons-Regular.ttf"}) {
        SCOPED_TRACE(name);
        const QResource resource(QStringLiteral(":/fonts/") + QLatin1String(name));
        ASSERT_TRUE(resource.isValid());
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
        QFile vendored(QStringLiteral(QUILLMINT_FONTS_DIR "/") + QLatin1String(name));
        ASSERT_TRUE(vendored.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                            static_cast<qsizetype>(resource.size())) == vendored.readAll());
    }
}

TEST(Fonts, IconFontHoldsEveryIcon) {
    const QFontMetrics metrics{QFont(kIconFamily)};
    EXPECT_EQ(QFontInfo(QFont(kIconFamily)).family(), kIconFamily);
    for (Icon icon : {Icon::info, Icon::warning, Icon::error, Icon::contentCopy, Icon::refresh, Icon::close,
                      Icon::checkCircle, Icon::unpublished})
        EXPECT_TRUE(metrics.inFontUcs4(static_cast<uint>(icon))) << static_cast<int>(icon);
}

} // namespace
} // namespace quillmint
