// The presentation kit: meanings, the control builders, notification bars and their host, the fonts.
#include "chip.h"
#include "fonts.h"
#include "icon_widgets.h"
#include "material_button.h"
#include "snack_bar.h"
#include "snack_bar_host.h"
#include "ui.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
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
    EXPECT_EQ(meaningColor(c.meaning), c.color);
    EXPECT_EQ(meaningIcon(c.meaning), c.icon);
}

TEST_P(MeaningTest, ButtonIsFilledWithTheMeaningColour) {
    const MeaningCase &c = GetParam();
    QWidget parent;
    MaterialButton *button = buildButton(Icon::refresh, QStringLiteral("生成"), {}, c.meaning, &parent);
    EXPECT_EQ(button->fill().rgba(), c.color);
    EXPECT_EQ(button->parent(), &parent);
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
    std::unique_ptr<MaterialButton> button(buildButton(Icon::contentCopy, QStringLiteral("コピー"), {}));
    EXPECT_EQ(button->fill().rgba(), 0xFF009688u);
    EXPECT_EQ(button->icon(), Icon::contentCopy);
    EXPECT_EQ(button->text(), QStringLiteral("コピー"));
}

TEST(BuildButton, IsAtLeast120By56) {
    std::unique_ptr<MaterialButton> button(buildButton(Icon::refresh, QStringLiteral("生成"), {}));
    button->adjustSize();
    EXPECT_GE(button->width(), 120);
    EXPECT_GE(button->height(), 56);
    std::unique_ptr<MaterialButton> wide(buildButton(Icon::close, QStringLiteral("設定をリセットする"), {}));
    EXPECT_GT(wide->sizeHint().width(), 120) << "a long label widens the button";
}

TEST(BuildButton, PressingCallsTheHandler) {
    int presses = 0;
    std::unique_ptr<MaterialButton> button(
        buildButton(Icon::refresh, QStringLiteral("生成"), [&] { ++presses; }));
    test::showAt(button.get(), 160, 58);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

TEST(BuildButton, PaintsItsFill) {
    std::unique_ptr<MaterialButton> button(
        buildButton(Icon::close, QStringLiteral("設定をリセットする"), {}, Meanings::danger));
    button->resize(button->sizeHint());
    const QImage image = test::render(button.get());
    EXPECT_TRUE(test::near(image.pixelColor(6, 6), QColor::fromRgba(0xFFFF6E40)));
}

TEST(BuildToggle, WithHandlerIsEnabledTealAndReportsTheNegatedState) {
    std::vector<bool> calls;
    QWidget window;
    Chip *chip = buildToggle(
        QStringLiteral("大文字"), true, [&](bool value) { calls.push_back(value); }, &window);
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

TEST(BuildToggle, WithoutHandlerIsDisabledTranslucentAndIgnoresTaps) {
    QWidget window;
    Chip *chip = buildToggle(QStringLiteral("数字"), true, {}, &window);
    test::showAt(&window, 200, 60);
    EXPECT_FALSE(chip->isEnabled());
    EXPECT_EQ(chip->fillColor().rgba(), 0x42000000u);
    EXPECT_EQ(chip->labelColor().rgba(), 0xFFFFFFFFu);
    QSignalSpy clicks(chip, &QAbstractButton::clicked);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(chip->isSelected());
}

TEST(BuildToggle, PaintsTheSelectedFill) {
    std::unique_ptr<Chip> chip(buildToggle(QStringLiteral("記号"), true, [](bool) {}));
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
    const QFontInfo info{QFont(kTextFamily)};
    EXPECT_EQ(info.family(), QStringLiteral("Noto Sans JP"));
    const QFontMetrics metrics{QFont(kTextFamily)};
    for (QChar c : QStringLiteral("パスワードを生成できませんでした。設定をリセットする"))
        EXPECT_TRUE(metrics.inFont(c)) << static_cast<int>(c.unicode());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans JP"));
}

TEST(Fonts, IconFontHoldsEveryIcon) {
    const QFontMetrics metrics{QFont(kIconFamily)};
    EXPECT_EQ(QFontInfo(QFont(kIconFamily)).family(), kIconFamily);
    for (Icon icon : {Icon::info, Icon::warning, Icon::error, Icon::contentCopy, Icon::refresh, Icon::close,
                      Icon::checkCircle, Icon::unpublished})
        EXPECT_TRUE(metrics.inFontUcs4(static_cast<uint>(icon))) << static_cast<int>(icon);
}

TEST(PaintIcon, DrawsTheGlyphInTheGivenColour) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintIcon(painter, QRectF(0, 0, 24, 24), Icon::checkCircle, QColor::fromRgba(0xFF009688), 24);
    painter.end();
    int teal = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            teal += image.pixelColor(x, y) == QColor::fromRgba(0xFF009688);
    EXPECT_GT(teal, 50);
}

TEST(SnackBar, ShowsIconGapMessageAndCloseAction) {
    std::unique_ptr<SnackBar> bar(
        buildSnackBar(QStringLiteral("パスワードをクリップボードにコピーしました。")));
    bar->resize(600, bar->heightForWidth(600));
    EXPECT_EQ(bar->message(), QStringLiteral("パスワードをクリップボードにコピーしました。"));
    EXPECT_EQ(bar->icon(), Icon::info);
    EXPECT_EQ(bar->iconColor().rgba(), 0xFF448AFFu);
    ASSERT_NE(bar->action(), nullptr);
    EXPECT_EQ(bar->action()->text(), QStringLiteral("×"));
    EXPECT_EQ(bar->displayedLines(), QStringList{bar->message()});
    EXPECT_EQ(SnackBar::kDuration.count(), 2000);
}

TEST(SnackBar, WrapsOverAtMostTenLinesAndEndsInAnEllipsis) {
    QFont font(kTextFamily);
    font.setPixelSize(14);
    const QString longMessage = QStringLiteral("長いお知らせです。").repeated(60);
    const QStringList lines = SnackBar::clampLines(longMessage, font, 200, SnackBar::kMaxLines);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    const QStringList few = SnackBar::clampLines(QStringLiteral("短い"), font, 200, SnackBar::kMaxLines);
    EXPECT_EQ(few, QStringList{QStringLiteral("短い")});
    const QStringList exactlyTen = SnackBar::clampLines(
        QStringLiteral("一行\n").repeated(9) + QStringLiteral("十行目"), font, 200, SnackBar::kMaxLines);
    ASSERT_EQ(exactlyTen.size(), 10);
    EXPECT_EQ(exactlyTen.last(), QStringLiteral("十行目"));
}

class SnackBarHostTest : public ::testing::Test {
protected:
    void SetUp() override { test::showAt(&area, 800, 600); }
    QWidget area;
    SnackBarHost host{&area};
};

TEST_F(SnackBarHostTest, ShowsOneBarAlongTheBottomForTwoSeconds) {
    host.show(buildSnackBar(QStringLiteral("one")));
    SnackBar *bar = host.current();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().bottom(), area.height() - 1);
    EXPECT_EQ(bar->width(), area.width());
    EXPECT_TRUE(host.timer()->isActive());
    EXPECT_EQ(host.timer()->interval(), 2000);
}

TEST_F(SnackBarHostTest, ANewBarReplacesTheShownOne) {
    host.show(buildSnackBar(QStringLiteral("one")));
    QPointer<SnackBar> first = host.current();
    host.show(buildSnackBar(QStringLiteral("two"), Meanings::danger));
    EXPECT_EQ(host.current()->message(), QStringLiteral("two"));
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    QTRY_VERIFY(first.isNull());
    int visible = 0;
    for (SnackBar *bar : area.findChildren<SnackBar *>())
        visible += bar->isVisible();
    EXPECT_EQ(visible, 1);
}

TEST_F(SnackBarHostTest, TheCloseActionDismisses) {
    host.show(buildSnackBar(QStringLiteral("one")));
    QPointer<SnackBar> bar = host.current();
    QTest::mouseClick(bar->action(), Qt::LeftButton);
    EXPECT_EQ(host.current(), nullptr);
    EXPECT_FALSE(host.timer()->isActive());
    QTRY_VERIFY(bar.isNull());
}

TEST_F(SnackBarHostTest, TheTimerDismisses) {
    host.show(buildSnackBar(QStringLiteral("one")));
    QPointer<SnackBar> bar = host.current();
    // The 2-second lifetime itself is checked above; shorten it rather than wait.
    host.timer()->start(1);
    QTRY_VERIFY(host.current() == nullptr);
    QTRY_VERIFY(bar.isNull());
}

TEST_F(SnackBarHostTest, FollowsTheAreaWhenResized) {
    host.show(buildSnackBar(QStringLiteral("one")));
    area.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.current()->width(), 500);
    EXPECT_EQ(host.current()->geometry().bottom(), 399);
}

} // namespace
} // namespace quillmint
