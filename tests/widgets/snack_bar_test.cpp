// The widgets' own behaviour: notification bars and their host, the announcer, and icon painting.
#include "support/ui_test_support.h"
#include "widgets/announcer.h"
#include "widgets/icon.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_host.h"
#include "widgets/theme.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <memory>

namespace quillmint {
namespace {

SnackBar *makeBar(const QString &message) {
    return new SnackBar(Icon::info, QColor::fromRgba(theme::kBlueAccent), message, QStringLiteral("×"));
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
    std::unique_ptr<SnackBar> bar(makeBar(QStringLiteral("パスワードをクリップボードにコピーしました。")));
    bar->resize(600, bar->heightForWidth(600));
    EXPECT_EQ(bar->message(), QStringLiteral("パスワードをクリップボードにコピーしました。"));
    EXPECT_EQ(bar->icon(), Icon::info);
    EXPECT_EQ(bar->iconColor().rgba(), 0xFF448AFFu);
    EXPECT_EQ(bar->accessibleName(), bar->message());
    ASSERT_NE(bar->action(), nullptr);
    EXPECT_EQ(bar->action()->text(), QStringLiteral("×"));
    EXPECT_EQ(bar->displayedLines(), QStringList{bar->message()});
    EXPECT_EQ(SnackBar::kDuration.count(), 2000);
}

TEST(SnackBar, PlacesTheMessageFourPixelsAfterTheIconAndBeforeTheAction) {
    std::unique_ptr<SnackBar> bar(makeBar(QStringLiteral("パスワードを生成できませんでした。")));
    test::showAt(bar.get(), 600, bar->heightForWidth(600));
    const QRect icon = bar->findChild<QWidget *>(QStringLiteral("snackBarIcon"))->geometry();
    const QRect message = bar->findChild<QWidget *>(QStringLiteral("snackBarMessage"))->geometry();
    const QRect action = bar->action()->geometry();
    EXPECT_EQ(message.left() - icon.right() - 1, 4);
    EXPECT_LT(message.right(), action.left());
    EXPECT_LE(action.right(), bar->width() - 1);
    EXPECT_TRUE(bar->rect().contains(message)) << "the message fits the bar";
}

TEST(SnackBar, WrapsOverAtMostTenLinesAndEndsInAnEllipsis) {
    QFont font;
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
    host.show(makeBar(QStringLiteral("one")));
    SnackBar *bar = host.current();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().bottom(), area.height() - 1);
    EXPECT_EQ(bar->width(), area.width());
    EXPECT_EQ(host.duration(), SnackBar::kDuration);
}

TEST_F(SnackBarHostTest, ANewBarReplacesTheShownOne) {
    host.show(makeBar(QStringLiteral("one")));
    QPointer<SnackBar> first = host.current();
    host.show(makeBar(QStringLiteral("two")));
    EXPECT_EQ(host.current()->message(), QStringLiteral("two"));
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    QTRY_VERIFY(first.isNull());
    int visible = 0;
    for (SnackBar *bar : area.findChildren<SnackBar *>())
        visible += bar->isVisible();
    EXPECT_EQ(visible, 1);
}

TEST_F(SnackBarHostTest, TheCloseActionDismisses) {
    host.show(makeBar(QStringLiteral("one")));
    QPointer<SnackBar> bar = host.current();
    QTest::mouseClick(bar->action(), Qt::LeftButton);
    EXPECT_EQ(host.current(), nullptr);
    QTRY_VERIFY(bar.isNull());
}

// The default lifetime of 2 seconds is checked above; a host of a shorter one shows the bar going by itself
// without the wait.
TEST_F(SnackBarHostTest, TheTimerDismissesAfterTheHostsDuration) {
    using namespace std::chrono_literals;
    SnackBarHost quick(&area, 1ms);
    quick.show(makeBar(QStringLiteral("one")));
    QPointer<SnackBar> bar = quick.current();
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(quick.duration(), 1ms) << "showing a bar keeps the host's duration";
    QTRY_VERIFY(quick.current() == nullptr);
    QTRY_VERIFY(bar.isNull());
}

TEST_F(SnackBarHostTest, FollowsTheAreaWhenResized) {
    host.show(makeBar(QStringLiteral("one")));
    area.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.current()->width(), 500);
    EXPECT_EQ(host.current()->geometry().bottom(), 399);
}

// The name the announcer has each time it appears: what a screen reader speaks then.
class Appearances : public QObject {
public:
    explicit Appearances(QWidget *watched) { watched->installEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            names.append(static_cast<QWidget *>(watched)->accessibleName());
        return false;
    }
};

TEST(Announcer, MessagesOfOnePassAppearOnceTogetherInTheirOrder) {
    QWidget window;
    test::showAt(&window, 300, 200);
    Announcer announcer(&window);
    Appearances appearances(&announcer);
    const QString reset = QStringLiteral("設定をリセットしました。");
    const QString level = QStringLiteral("パスワードの強度: とても弱い、46.1 ビット");

    const struct {
        QStringList announced; // in one pass
        QString appears;
    } cases[] = {
        {{reset}, reset},
        {{reset, level}, reset + QLatin1Char(' ') + level},
        {{level, level}, level},
        {{reset}, reset}, // the same message again appears anew
    };
    QStringList expected;
    for (const auto &c : cases) {
        for (const QString &message : c.announced)
            announcer.announce(message);
        expected.append(c.appears);
        ASSERT_TRUE(QTest::qWaitFor([&] { return appearances.names.size() >= expected.size(); }))
            << appearances.names.join(QLatin1Char('|')).toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(appearances.names, expected) << appearances.names.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(announcer.isVisible());
    }
}

} // namespace
} // namespace quillmint
