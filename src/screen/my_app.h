#pragma once

// The application root: sets up the running application the way the program looks everywhere, then shows
// the one screen.

#include <QSize>

QT_BEGIN_NAMESPACE
class QApplication;
class QWidget;
QT_END_NAMESPACE

namespace quillmint {

class MyApp {
public:
    // Sets up the running QApplication: title, style, the light teal palette, the bundled fonts with
    // "NotoSansJP" as the application font, English (United States) locale, Qt's own texts in Japanese.
    // Call once, before any widget is made.
    static void configure();
    // The window's size at start on a screen whose available geometry (the screen less its panels) is
    // `available`: the preferred size, shrunk to leave room for the window's frame.
    static QSize startSize(const QSize &available);
    // Shows `window` at the start size for its screen.
    static void show(QWidget &window);
    // Configures `app`, shows MyHomePage and runs the event loop.
    static int run(QApplication &app);
};

} // namespace quillmint
