// The application shell, the result section and the character table, driven as a user would.
#include "platform/clipboard_copy.h"
#include "screen/char_table.h"
#include "screen/home_page.h"
#include "screen/screen_texts.h"
#include "support/ui_test_support.h"
#include "ui/ui.h"
#include "widgets/material_button.h"
#include "widgets/outlined_field.h"
#include "widgets/page_frame.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_host.h"
#include "widgets/theme.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <set>

namespace quillmint {
namespace {

using HomePageTest = test::HomePageFixture;

// The title is pinned at three separate places, the window, the application name and the label in
// the app bar, so changing only one of them fails here.
TEST_F(HomePageTest, ShowsTheTitleInTheWindowAndTheAppBar) {
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Quillmint v4"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Quillmint v4"));
    EXPECT_EQ(find<QLabel>("appBarTitle")->text(), QStringLiteral("Quillmint v4"));
    EXPECT_EQ(find<QWidget>("appBar")->height(), 56);
    // QLocale() is the default locale, which is the system's unless the program sets one, so on a
    // machine set to another language this passes only if en_US has been set explicitly.
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    test::saveScreenshot(page.get(), QStringLiteral("start-1000"));
}

TEST_F(HomePageTest, StartsWithFocusOnAPasswordMadeWithTheResetValues) {
    EXPECT_EQ(QApplication::focusWidget(), passwordEdit());
    const QString shown = shownPassword();
    EXPECT_EQ(shown.size(), 8);
    // The field and the generator each hold the password; this ties what the user sees to what the
    // generator reports.
    EXPECT_EQ(shown.toStdString(), page->generator().password());
    // A failing character is reported by its number, since it might not be printable.
    for (QChar c : shown)
        EXPECT_TRUE(isInS64(static_cast<char>(c.unicode()))) << static_cast<int>(c.unicode());
}

// One body width and the padding expected for it. The name becomes part of the test's name, so it
// may hold only letters and digits and must not repeat.
struct PaddingCase {
    const char *name;
    int width;
    int padding;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const PaddingCase &c, std::ostream *os) {
    *os << c.name;
}

// Combines the page fixture with the parameter, so each width is tried on a fixture of its own and
// no resize carries over to the next case.
class PaddingTest : public HomePageTest, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(PaddingTest, FollowsTheBodyWidth) {
    const PaddingCase &c = GetParam();
    // Tall enough for no scroll bar at any of these widths.
    page->resize(c.width, 1400);
    // Lets pending resize and layout events run, so that the geometry read below belongs to the
    // new width.
    QCoreApplication::processEvents();
    auto *body = find<QScrollArea>("body");
    // Stops here if the body did not get the requested width, because the paddings below would
    // then be checked against the wrong case.
    ASSERT_EQ(body->width(), c.width);
    EXPECT_EQ(PageFrame::paddingFor(c.width), c.padding);
    QWidget *content = find<QWidget>("content");
    EXPECT_EQ(content->y(), c.padding);
    // The left edge equals the padding only while the content is narrower than its limit of 960.
    // The widest case stays under it: 941 - 2 * 24 = 893.
    EXPECT_EQ(content->x(), c.padding);
    EXPECT_EQ(content->width(), c.width - 2 * c.padding);
}

// The cases sit on both sides of each limit, and the limits belong to the narrower step: 840 still
// gives 18 and 841 gives 24, 600 still gives 12 and 601 gives 18.
INSTANTIATE_TEST_SUITE_P(Widths, PaddingTest,
                         ::testing::Values(PaddingCase{"Wide", 941, 24}, PaddingCase{"JustOver840", 841, 24},
                                           PaddingCase{"Exactly840", 840, 18},
                                           PaddingCase{"JustOver600", 601, 18},
                                           PaddingCase{"Exactly600", 600, 12},
                                           PaddingCase{"Narrow", 400, 12}),
                         [](const auto &info) { return std::string(info.param.name); });

// 841 is one pixel above the limit for a padding of 24. The visible scroll bar leaves the viewport
// narrower than that, so a padding chosen by the viewport's width would drop to 18 and fail here.
TEST_F(HomePageTest, PaddingFollowsTheBodyEvenWithAScrollBar) {
    page->resize(841, 300);
    QCoreApplication::processEvents();
    auto *body = find<QScrollArea>("body");
    ASSERT_TRUE(body->verticalScrollBar()->isVisible());
    QWidget *content = find<QWidget>("content");
    EXPECT_EQ(content->x(), 24);
    EXPECT_EQ(content->width(), body->viewport()->width() - 2 * 24)
        << "the scroll bar takes its width from the box";
}

TEST_F(HomePageTest, TheWindowDoesNotShrinkBelowItsWidestControl) {
    page->resize(200, 600);
    QCoreApplication::processEvents();
    // The request for 200 must be overruled: 360 for the widest control plus 12 of padding on
    // either side makes 384.
    EXPECT_GE(page->width(), 360 + 2 * 12);
    auto *body = find<QScrollArea>("body");
    QWidget *presets = find<QWidget>("presetGroup");
    // Maps the right edge of the preset group into the viewport's coordinates; it must end at
    // least 12 before the viewport does, so that the group is neither cut off nor touching the
    // edge.
    EXPECT_LE(presets->mapTo(body->viewport(), QPoint(presets->width(), 0)).x(),
              body->viewport()->width() - 12);
}

TEST_F(HomePageTest, KeepsTheContentAtMost960WideAndCentred) {
    page->resize(1400, 800);
    QCoreApplication::processEvents();
    QWidget *content = find<QWidget>("content");
    EXPECT_EQ(content->width(), 960);
    // The 440 pixels left over are split evenly, which puts the content at 220, while the top
    // padding stays at 24.
    EXPECT_EQ(content->x(), (1400 - 960) / 2);
    EXPECT_EQ(content->y(), 24);
}

TEST_F(HomePageTest, ContentBoxIsAtLeastAsTallAsTheBody) {
    QWidget *content = find<QWidget>("content");
    auto *body = find<QScrollArea>("body");
    // 2 * 24 is the top and bottom padding of a body wider than 840. The box may be taller than
    // the body when its sections need the room, hence a lower bound only.
    EXPECT_GE(content->height(), body->height() - 2 * 24);
}

TEST_F(HomePageTest, AShortWindowScrolls) {
    page->resize(1000, 240);
    QCoreApplication::processEvents();
    QScrollBar *bar = find<QScrollArea>("body")->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Scrolling moves the page widget itself within the viewport, so a negative y shows that the
    // bar is really connected to the page.
    EXPECT_LT(find<QWidget>("page")->y(), 0);
}

TEST_F(HomePageTest, SectionsFollowEachOther24ApartFromTheLeftEdge) {
    QWidget *result = find<QWidget>("result");
    QWidget *table = find<QWidget>("charList");
    EXPECT_EQ(result->x(), 0);
    EXPECT_EQ(table->x(), 0);
    // Positions are relative to the parent, and y plus height is the first row below the result
    // section, so the difference is exactly the gap.
    EXPECT_EQ(table->y() - (result->y() + result->height()), 24);
}

TEST_F(HomePageTest, ResultRowHasTheFieldThenTheButtons24Apart) {
    auto *field = find<OutlinedField>("passwordField");
    auto *copy = find<MaterialButton>("copyButton");
    auto *generate = find<MaterialButton>("generateButton");
    EXPECT_EQ(field->x(), 0);
    EXPECT_EQ(field->width(), 480);
    EXPECT_EQ(field->label(), QStringLiteral("パスワード"));
    EXPECT_EQ(copy->x(), field->x() + field->width() + 24);
    EXPECT_EQ(generate->x(), copy->x() + copy->width() + 24);
    EXPECT_EQ(copy->text(), QStringLiteral("コピー"));
    EXPECT_EQ(copy->icon(), Icon::contentCopy);
    EXPECT_EQ(generate->text(), QStringLiteral("生成"));
    EXPECT_EQ(generate->icon(), Icon::refresh);
    EXPECT_EQ(copy->fill().rgba(), 0xFF009688u);
    // QFontInfo names the font actually matched, where QFont would only repeat the family asked
    // for, so this fails if Roboto Mono cannot be loaded.
    EXPECT_EQ(QFontInfo(passwordEdit()->font()).family(), QStringLiteral("Roboto Mono"));
    EXPECT_EQ(passwordEdit()->font().pixelSize(), 18);
}

TEST_F(HomePageTest, NarrowWindowWrapsTheButtonsBelowTheFieldAlignedRight) {
    // The height of 1400 keeps the scroll bar away, which would otherwise take width from the
    // content and upset the sums below.
    page->resize(500, 1400);
    QCoreApplication::processEvents();
    auto *field = find<OutlinedField>("passwordField");
    auto *copy = find<MaterialButton>("copyButton");
    auto *generate = find<MaterialButton>("generateButton");
    // 500 - 24 = 476 is less than the field's usual 480, so the field fills the row and both
    // buttons move to the next one.
    EXPECT_EQ(field->width(), 500 - 2 * 12) << "the field shrinks to the content width";
    EXPECT_EQ(copy->y(), field->y() + field->height() + 24);
    EXPECT_EQ(generate->y(), copy->y());
    EXPECT_EQ(generate->x() + generate->width(), field->x() + field->width());
    // Shortened for the screenshot only, after the geometry has been checked.
    page->resize(500, 900);
    test::saveScreenshot(page.get(), QStringLiteral("start-500"));
}

TEST_F(HomePageTest, ThePasswordFieldCannotBeEdited) {
    const QString before = shownPassword();
    // Real key events are sent as well as the read-only flag being checked, so typing and deleting
    // are both shown to have no effect.
    QTest::keyClicks(passwordEdit(), QStringLiteral("abc"));
    QTest::keyClick(passwordEdit(), Qt::Key_Backspace);
    EXPECT_EQ(shownPassword(), before);
    EXPECT_TRUE(passwordEdit()->isReadOnly());
}

TEST_F(HomePageTest, CopyPutsTheShownPasswordOnTheClipboardAndSaysSo) {
    // Emptied first, so that text left by an earlier test cannot make the comparison below pass.
    QGuiApplication::clipboard()->clear();
    const QString shown = shownPassword();
    click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    EXPECT_EQ(shownPassword(), shown) << "copying does not generate";
    EXPECT_EQ(QApplication::focusWidget(), passwordEdit())
        << "a click on a button leaves the focus where it was";
    const auto bars = visibleBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->message(), QStringLiteral("パスワードをクリップボードにコピーしました。"));
    EXPECT_EQ(bars[0]->icon(), Icon::info);
    EXPECT_EQ(bars[0]->iconColor().rgba(), 0xFF448AFFu);
    test::saveScreenshot(page.get(), QStringLiteral("copied"));
}

TEST_F(HomePageTest, CopyingTwiceShowsOneBar) {
    click("copyButton");
    // QPointer turns null once the bar is destroyed, so it can be compared below without touching
    // a dead object.
    QPointer<SnackBar> first = page->snackBarHost().current();
    click("copyButton");
    EXPECT_EQ(visibleBars().size(), 1u);
    // The second copy has to make a new bar rather than reuse the first.
    EXPECT_NE(page->snackBarHost().current(), first.data());
    // The old bar may be deleted later from the event loop, so this keeps processing events until
    // it is gone or the time runs out.
    QTRY_VERIFY(first.isNull());
}

// Where the platform answers after the write (Wayland), a copy it refused is said to have failed, and a
// copy still waiting for its answer leaves no earlier notification claiming a copy.
TEST_F(HomePageTest, ACopyThePlatformRefusedIsSaidToHaveFailed) {
    // A platform that decides after the write and whose clipboard cannot be read back.
    ClipboardCopy::Platform platform;
    platform.awaitsAnswer = true;
    platform.ownsClipboard = [] { return true; };
    // The new page is built before the assignment destroys the fixture's own, and it has to be
    // shown again. It draws on the same random source as the fixture.
    page = std::make_unique<MyHomePage>(texts::title, random.factory(), platform);
    test::showAt(page.get(), 1000, 800);
    auto *copy = page->findChild<ClipboardCopy *>(QStringLiteral("clipboardCopy"));
    ASSERT_NE(copy, nullptr);
    // コピー, then 生成 and コピー pressed through the accessibility interface, as voice control or a screen
    // reader does: no key or click from the platform since the first copy, so the second is refused.
    // Qt's press action clicks a moment later, as a click would look.
    const auto press = [this](const char *name) {
        // The spy is connected before the action and counts for this press alone. Waiting for its
        // one click keeps the order copy, generate, copy, since the action returns before the
        // button is clicked.
        auto *button = find<MaterialButton>(name);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(clicked.size(), 1);
    };
    press("copyButton");
    press("generateButton");
    press("copyButton");
    auto bars = visibleBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(
        bars[0]->message(),
        QStringLiteral(
            "パスワードをクリップボードにコピーできませんでした。もう一度「コピー」を押してください。"));
    EXPECT_EQ(bars[0]->icon(), Icon::error);
    EXPECT_EQ(bars[0]->iconColor().rgba(), 0xFFFF6E40u);
    test::saveScreenshot(page.get(), QStringLiteral("not-copied"));

    click("copyButton"); // a click from the platform
    // The outcome is still open at this point, so the error bar from the refused copy must already
    // be gone and no new one shown.
    EXPECT_TRUE(copy->waiting());
    EXPECT_TRUE(visibleBars().empty()) << "nothing said before the answer";
}

TEST_F(HomePageTest, GenerateShowsANewPasswordAndKeepsFocus) {
    std::set<QString> seen{shownPassword()};
    for (int i = 0; i < 5; ++i) {
        click("generateButton");
        EXPECT_EQ(shownPassword().toStdString(), page->generator().password());
        EXPECT_EQ(shownPassword().size(), 8);
        seen.insert(shownPassword());
        EXPECT_EQ(QApplication::focusWidget(), passwordEdit());
    }
    // The set starts with the first password and gains up to five, so six are expected and one
    // repeat is tolerated.
    EXPECT_GE(seen.size(), 5u) << "new passwords (a repeat among 64^8 is vanishingly rare)";
}

// The screen wipes the text a new password replaces, but only where it alone holds it: Qt shares a
// string's characters between copies, and a copy held elsewhere must keep its text.
TEST_F(HomePageTest, ANewPasswordLeavesCopiesOfTheOldOneIntact) {
    const std::string old = page->generator().password();
    // This QString may share its characters with the field, which is the case at risk; the
    // std::string above is an independent copy to compare with.
    const QString held = shownPassword();
    click("generateButton");
    // If the password had not changed, nothing would have been replaced and the check below would
    // prove nothing.
    ASSERT_NE(page->generator().password(), old);
    EXPECT_EQ(held.toStdString(), old);
}

TEST_F(HomePageTest, AFailedGenerationKeepsThePasswordAndShowsTheDangerBar) {
    const QString before = shownPassword();
    // The switch acts on the random source the page already uses, so the page starts normally and
    // only this generation fails.
    random.setFailing(true);
    click("generateButton");
    EXPECT_EQ(shownPassword(), before);
    const auto bars = visibleBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->message(), QStringLiteral("パスワードを生成できませんでした。"));
    EXPECT_EQ(bars[0]->icon(), Icon::error);
    EXPECT_EQ(bars[0]->iconColor().rgba(), 0xFFFF6E40u);
    EXPECT_EQ(QApplication::focusWidget(), passwordEdit());
    test::saveScreenshot(page.get(), QStringLiteral("failure"));

    QGuiApplication::clipboard()->clear();
    click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), before)
        << "copy after a failure copies the shown password";
}

// Both kinds of message share one place: the failure takes over from the copy notice instead of
// appearing beside it.
TEST_F(HomePageTest, AFailureReplacesTheCopiedBar) {
    click("copyButton");
    random.setFailing(true);
    click("generateButton");
    const auto bars = visibleBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->message(), QStringLiteral("パスワードを生成できませんでした。"));
}

struct CellCounts {
    int white = 0, yellow = 0, pink = 0, transparent = 0;
};

// Each comparison adds 0 or 1. A cell of some fifth colour would be counted nowhere, so the
// callers' totals would come out short.
CellCounts countCells(const CharTable &table) {
    CellCounts counts;
    for (const CharStatus &status : table.cells()) {
        const QRgb color = CharTable::cellColor(status).rgba();
        counts.white += color == 0xFFFFFFFF;
        counts.yellow += color == 0xFFFFEB3B;
        counts.pink += color == 0xFFE91E63;
        counts.transparent += color == 0x00000000;
    }
    return counts;
}

TEST_F(HomePageTest, TableColoursTheResetValues) {
    auto *table = find<CharTable>("charList");
    // The characters run from ! (33) to ~ (126), which makes 126 - 33 + 1 = 94, split below into
    // 64 that can be drawn and 30 that cannot.
    ASSERT_EQ(table->cells().size(), 94u);
    EXPECT_EQ(table->cells().front().c, "!");
    EXPECT_EQ(table->cells().back().c, "~");
    const CellCounts counts = countCells(*table);
    EXPECT_EQ(counts.white + counts.yellow, 64);
    // Yellow counts cells, not positions in the password, so this also requires its characters to
    // differ: one repeat among eight would leave only seven yellow cells.
    EXPECT_EQ(counts.yellow, shownPassword().size());
    EXPECT_EQ(counts.transparent, 30);
    EXPECT_EQ(counts.pink, 0);
    for (const CharStatus &status : table->cells())
        EXPECT_EQ(status.used, shownPassword().contains(QLatin1Char(status.c.front()))) << status.c;
}

TEST_F(HomePageTest, TableFollowsEveryGeneration) {
    // Looked up once before the click, so the same table widget must be updated in place.
    auto *table = find<CharTable>("charList");
    click("generateButton");
    const CellCounts counts = countCells(*table);
    EXPECT_EQ(counts.yellow, 8);
    for (const CharStatus &status : table->cells())
        EXPECT_EQ(status.used, shownPassword().contains(QLatin1Char(status.c.front()))) << status.c;
}

TEST(CharTable, PaintsEachCellInTheColourOfItsFlags) {
    CharTable table;
    std::vector<CharStatus> cells = {
        {"A", true, true}, {"B", false, true}, {"C", true, false}, {"D", false, false}};
    table.setCells(cells);
    table.resize(400, table.heightForWidth(400));
    const QImage image = test::render(&table);
    // This pixel lies in the margin of 4 around the cells, so it shows the bare panel.
    const QColor panel = image.pixelColor(1, 1);
    EXPECT_TRUE(test::near(panel, QColor::fromRgba(0x42000000))) << panel.name(QColor::HexArgb).toStdString();
    const std::vector<QRect> rects = table.cellRects();
    ASSERT_EQ(rects.size(), cells.size());
    const QRgb expected[] = {0xFFFFEB3B, 0xFFE91E63, 0xFFFFFFFF};
    // The corner of each cell is sampled, away from the character drawn in the middle.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(test::near(image.pixelColor(rects[i].topLeft()), QColor::fromRgba(expected[i]))) << i;
    EXPECT_TRUE(test::near(image.pixelColor(rects[3].topLeft()), panel)) << "transparent shows the panel";
    // QRect::right() is the last column inside the cell, hence the extra 1: a cell ending at 19
    // and the next starting at 24 leave 4 between them.
    EXPECT_EQ(rects[1].left() - rects[0].right() - 1, 4);
    EXPECT_EQ(rects[0].topLeft(), QPoint(4, 4));
}

// The table draws its characters as glyphs it looks up itself; each must land exactly where centred text
// would, at any scale, and a character the monospace font lacks still shows (through the font's fallback).
TEST(CharTable, DrawsEachCharacterAsTextCentredInItsCellWould) {
    std::vector<CharStatus> cells = PasswordGenerator().charList();
    cells.push_back({"\u3042", true, true}); // あ, which only the Japanese fallback font has
    for (const qreal scale : {1.0, 1.25, 2.0}) {
        CharTable table;
        table.setCells(cells);
        table.resize(500, table.heightForWidth(500));
        QImage drawn(table.size() * scale, QImage::Format_ARGB32_Premultiplied);
        // Set before drawing, so that both images are painted in the same logical coordinates
        // while holding scale times as many pixels.
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::white);
        // DrawChildren alone leaves out the window background, so the white fill stays beneath the
        // panel just as in the expected image.
        table.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage expected(drawn.size(), drawn.format());
        expected.setDevicePixelRatio(scale);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.fillRect(table.panelRect(), QColor::fromRgba(theme::kTablePanel));
        painter.setFont(table.font());
        painter.setPen(QColor::fromRgba(theme::kBlack));
        // The cell positions come from the table itself, so a mismatch points to the drawing and
        // not to the layout.
        const std::vector<QRect> rects = table.cellRects();
        ASSERT_EQ(rects.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            painter.fillRect(rects[i], CharTable::cellColor(cells[i]));
            painter.drawText(rects[i], Qt::AlignCenter, QString::fromStdString(cells[i].c));
        }
        // Painting has to be finished before the image is compared, and the painter must let go of
        // it before it is destroyed.
        painter.end();
        // The comparison is exact to the pixel, which works because both images have the same size
        // and format.
        EXPECT_TRUE(drawn == expected) << "at scale " << scale;
    }
}

TEST(CharTable, WrapsCellsIntoRowsFourApart) {
    CharTable table;
    PasswordGenerator generator;
    table.setCells(generator.charList());
    table.resize(300, table.heightForWidth(300));
    const std::vector<QRect> rects = table.cellRects();
    ASSERT_EQ(rects.size(), 94u);
    const QRect first = rects.front();
    // Finds the first cell that is not on the first row; the assertion after it guards the
    // dereference in case nothing wrapped at 300.
    const auto secondRow = std::find_if(rects.begin(), rects.end(),
                                        [&first](const QRect &cell) { return cell.y() != first.y(); });
    ASSERT_NE(secondRow, rects.end());
    EXPECT_EQ(secondRow->x(), first.x()) << "rows start at the left";
    EXPECT_EQ(secondRow->y() - first.bottom() - 1, 4);
    EXPECT_LE(table.panelRect().width(), 300);
    // heightForWidth must leave exactly the margin of 4 below the last row; bottom() is the last
    // line inside the cell, hence the 1.
    EXPECT_EQ(rects.back().bottom() + 1 + 4, table.height());
}

} // namespace
} // namespace quillmint
