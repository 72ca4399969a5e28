#include "screen/my_app.h"

#include "platform/fonts.h"
#include "platform/qt_translations.h"
#include "screen/char_table.h"
#include "screen/home_page.h"
#include "screen/screen_texts.h"
#include "ui/app_palette.h"
#include "widgets/accessible_widgets.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#ifdef Q_OS_MACOS
#include <QMenuBar>
#endif
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>

namespace quillmint {
namespace {

constexpr int kTextPixelSize = 14;
// The window's size at start where the screen has room: wide enough for the widest padding, tall enough for
// every section.
constexpr QSize kPreferredStartSize(1000, 720);
// What the window system's frame may add around the window (a title bar, borders), which the screen's
// available geometry has to hold too. Qt learns the real frame only once the window is shown.
constexpr QSize kFrameAllowance(16, 48);

} // namespace

void MyApp::configure() {
    QApplication::setApplicationName(texts::title);
    QApplication::setApplicationDisplayName(texts::title);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    loadQtTranslations();
    loadBundledFonts();
    installAccessibleInterfaces();
    CharTable::installAccessibleInterface();
    // One look on every platform; the Material look of the controls is painted by the widgets themselves.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QFont font;
    font.setFamilies(familiesFor(kTextFamily));
    font.setPixelSize(kTextPixelSize);
    QApplication::setFont(font);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Light whatever the system's appearance; on macOS this also keeps the title bar light.
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    QApplication::setPalette(lightPalette());
}

QSize MyApp::startSize(const QSize &available) {
    return kPreferredStartSize.boundedTo(available - kFrameAllowance);
}

void MyApp::show(QWidget &window) {
    // Sized for the screen the window opens on: on a small screen the page scrolls, as in a short window.
    window.resize(startSize(window.screen()->availableSize()));
    window.show();
}

int MyApp::run(QApplication &app) {
    configure();
#ifdef Q_OS_MACOS
    // Qt's Cocoa plugin names the application menu's items (Hide, Services, Quit) in English as it starts,
    // before any translator is installed, and puts them in the translator's words only when it updates a
    // menu bar of the program's (QCocoaMenuBar::updateMenuBarImmediately): an empty one, shared by every
    // window, so that there is one. Reviewed, not run: no Mac here.
    QMenuBar menuBar(nullptr);
#endif
    MyHomePage home(texts::title);
    show(home);
    // Ask for keyboard focus at once, so that the password field has it when the window appears.
    home.activateWindow();
    return app.exec();
}

} // namespace quillmint
