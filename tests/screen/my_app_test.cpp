// The application set-up: the look stays light whatever the system's appearance, the window starts
// within the screen, and what Qt itself shows in the window is Japanese.
#include "screen/home_page.h"
#include "screen/my_app.h"
#include "screen/screen_texts.h"
#include "support/ui_test_support.h"
#include "ui/app_palette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace quillmint {
namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Every role of QPalette, the colour of each of which the style may read.
// Every role that holds a colour. NoRole holds none, and Qt says never to set it.
std::vector<QPalette::ColorRole> allRoles() {
    std::vector<QPalette::ColorRole> roles;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole)
            roles.push_back(static_cast<QPalette::ColorRole>(role));
    return roles;
}

// A dark system palette: what a dark desktop theme or macOS's dark mode hands the application.
QPalette darkSystemPalette() {
    QPalette dark;
    for (QPalette::ColorGroup group : kGroups)
        for (QPalette::ColorRole role : allRoles())
            dark.setColor(group, role, QColor(0x20 + 2 * role, 0x20, 0x28));
    return dark;
}

// The application as MyApp configures it, started on a system whose palette is `system`.
class SystemAppearance : public ::testing::Test {
protected:
    void configureOn(const QPalette &system) {
        QApplication::setPalette(system);
        MyApp::configure();
    }
    void TearDown() override { configureOn(QApplication::palette()); }
};

TEST_F(SystemAppearance, EveryRoleOfEveryGroupIsTheProgramsOwn) {
    configureOn(QPalette(Qt::white));
    const QPalette light = QApplication::palette();
    configureOn(darkSystemPalette());
    const QPalette configured = QApplication::palette();
    for (QPalette::ColorGroup group : kGroups)
        for (QPalette::ColorRole role : allRoles())
            EXPECT_EQ(configured.color(group, role), light.color(group, role))
                << "group " << group << " role " << role;
    // And light it is: the surfaces the style paints are bright, the text dark.
    for (QPalette::ColorGroup group : kGroups) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                         QPalette::Light, QPalette::Midlight, QPalette::ToolTipBase})
            EXPECT_GT(configured.color(group, role).lightness(), 200)
                << "group " << group << " role " << role;
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ToolTipText})
            EXPECT_LT(configured.color(group, role).lightness(), 128)
                << "group " << group << " role " << role;
    }
}

// The parts of a short window that the style paints from the palette: the scroll bar and the disabled
// exclusion field.
std::vector<QImage> styledParts(QWidget *page) {
    auto *body = page->findChild<QScrollArea *>(QStringLiteral("body"));
    QWidget *field = page->findChild<QWidget *>(QStringLiteral("excludesField"));
    return {test::render(body->verticalScrollBar()), test::render(field)};
}

TEST_F(SystemAppearance, AShortWindowLooksTheSameOnADarkSystem) {
    configureOn(QPalette(Qt::white));
    auto onLight = std::make_unique<MyHomePage>(texts::title);
    test::showAt(onLight.get(), 700, 400);
    const std::vector<QImage> light = styledParts(onLight.get());

    configureOn(darkSystemPalette());
    auto onDark = std::make_unique<MyHomePage>(texts::title);
    test::showAt(onDark.get(), 700, 400);
    test::saveScreenshot(onDark.get(), QStringLiteral("dark-system-short"));
    const std::vector<QImage> dark = styledParts(onDark.get());
    ASSERT_TRUE(onDark->findChild<QScrollArea *>(QStringLiteral("body"))->verticalScrollBar()->isVisible());
    for (std::size_t i = 0; i < light.size(); ++i)
        EXPECT_EQ(dark[i], light[i]) << "part " << i;
}

// Available geometries of common screens, less their panels: the window keeps its preferred size where that
// fits with a frame around it, and shrinks in each direction that does not.
TEST(StartSize, FitsTheScreensAvailableGeometry) {
    struct Case {
        const char *screen;
        QSize available;
        QSize expected;
    };
    const Case cases[] = {
        {"1920x1080, 48 px panel", {1920, 1032}, {1000, 720}},
        {"1366x768, 32 px panel", {1366, 736}, {1000, 688}},
        {"1920x1080 at 150 %, 32 px panel", {1280, 688}, {1000, 640}},
        {"800x600 without a panel", {800, 600}, {784, 552}},
        {"portrait 768x1366", {768, 1334}, {752, 720}},
    };
    for (const Case &c : cases) {
        const QSize size = MyApp::startSize(c.available);
        EXPECT_EQ(size, c.expected) << c.screen << ": " << size.width() << " x " << size.height();
    }
}

// The offscreen platform's screen is 800 x 600, smaller than the preferred size: the shown page fits it and
// scrolls.
TEST(StartSize, TheShownPageFitsItsScreen) {
    MyHomePage page(texts::title);
    MyApp::show(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QRect available = page.screen()->availableGeometry();
    EXPECT_LE(page.width(), available.width());
    EXPECT_LE(page.height(), available.height());
    EXPECT_TRUE(page.findChild<QScrollArea *>(QStringLiteral("body"))->verticalScrollBar()->isVisible());
}

// The items of the context menu that `field` pops up, as a right click or the menu key asks for it, without
// their shortcuts; the menu is closed again.
QStringList contextMenuItems(QLineEdit *field) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, field->rect().center(),
                              field->mapToGlobal(field->rect().center()));
    QApplication::sendEvent(field, &request);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu) {
        ADD_FAILURE() << "no context menu for " << field->objectName().toStdString();
        return {};
    }
    QStringList items;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    return items;
}

// Qt's own texts come from Qt's Japanese catalogue, whatever the system's language (the suites run under
// whatever locale the machine has): the context menus of both fields, the read-only password field's with
// only what it allows.
TEST(QtTexts, BothFieldsContextMenusAreJapanese) {
    MyHomePage page(texts::title);
    test::showAt(&page, 1000, 800);
    // The exclusion field takes input, and so opens a menu, only under 詳細設定.
    QTest::mouseClick(test::child<QWidget>(&page, QStringLiteral("customToggle")), Qt::LeftButton);
    const struct {
        const char *field;
        QStringList items;
    } cases[] = {
        {"passwordEdit", {QStringLiteral("コピー(&C)"), QStringLiteral("すべてを選択")}},
        {"excludesEdit",
         {QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"), QStringLiteral("切り取り(&T)"),
          QStringLiteral("コピー(&C)"), QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
          QStringLiteral("すべてを選択")}},
    };
    for (const auto &c : cases) {
        auto *field = test::child<QLineEdit>(&page, QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled()) << c.field;
        EXPECT_EQ(contextMenuItems(field).join(QLatin1Char('|')).toStdString(),
                  c.items.join(QLatin1Char('|')).toStdString())
            << c.field;
    }
}

} // namespace
} // namespace quillmint
