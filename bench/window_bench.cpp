// Window benchmarks, offscreen: start-up to the first painted window (against an empty QWidget window
// measured the same way in the same run) and redraw steps as a user causes them.
#include "fonts.h"
#include "home_page.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <cstdio>
#include <memory>

namespace quillmint {
namespace {

// Counts paint events that reach the window itself.
class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows `window` and returns once its first paint has run. Widgets paint in one synchronous pass, so when
// the event that painted the window returns, its children are painted too.
void showUntilPainted(QWidget &window) {
    PaintWatcher watcher;
    window.installEventFilter(&watcher);
    window.resize(1000, 720);
    window.show();
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    window.removeEventFilter(&watcher);
}

// Paints what the last change made dirty, as the event loop would before the next frame.
void flushPaint() { QCoreApplication::processEvents(); }

void BM_StartupEmptyWindow(benchmark::State &state) {
    for (auto _ : state) {
        QWidget window;
        window.setWindowTitle(texts::title);
        showUntilPainted(window);
    }
}
BENCHMARK(BM_StartupEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupHomePage(benchmark::State &state) {
    for (auto _ : state) {
        MyHomePage page;
        showUntilPainted(page);
    }
}
BENCHMARK(BM_StartupHomePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Registering the bundled fonts, which the program does once at start (the benchmarks above run after
// it). Measured by registering and removing the same files again.
void BM_RegisterBundledFonts(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<int> ids;
        for (const char *path : {":/fonts/NotoSansJP-Regular.ttf", ":/fonts/RobotoMono-Regular.ttf",
                                 ":/fonts/MaterialIcons-Regular.ttf"})
            ids.push_back(QFontDatabase::addApplicationFont(QString::fromLatin1(path)));
        state.PauseTiming();
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegisterBundledFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

class ShownPage {
public:
    ShownPage() { showUntilPainted(page); }
    template <typename T> T *find(const char *name) { return page.findChild<T *>(QString::fromLatin1(name)); }
    MyHomePage page;
};

// "生成": generate, redraw every widget from the generator, and paint.
void BM_RedrawStepGenerate(benchmark::State &state) {
    ShownPage shown;
    auto *generate = shown.find<QAbstractButton>("generateButton");
    for (auto _ : state) {
        generate->click();
        flushPaint();
    }
}
BENCHMARK(BM_RedrawStepGenerate)->Unit(benchmark::kMicrosecond)->UseRealTime();

// redraw() alone, without a change and without painting.
void BM_Redraw(benchmark::State &state) {
    ShownPage shown;
    for (auto _ : state)
        shown.page.redraw();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace quillmint

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer cold;
    cold.start();
    QApplication app(argc, argv);
    quillmint::MyApp::configure(app);
    const qint64 configured = cold.nsecsElapsed();
    std::printf("cold: QApplication and MyApp::configure (fonts included) %.1f ms\n", configured / 1e6);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
