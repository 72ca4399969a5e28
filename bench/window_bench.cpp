// Window benchmarks, offscreen unless QT_QPA_PLATFORM names another platform: the executable's start-up
// against the smallest Qt programs that show a window (startup_comparison.h), building and painting the
// window in a running application, and redraw steps as a user causes them.
#include "startup_comparison.h"

#include "platform/fonts.h"
#include "screen/home_page.h"
#include "screen/my_app.h"
#include "screen/screen_texts.h"
#include "widgets/stop_slider.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <cstdio>

namespace quillmint {
namespace {

// Notes a paint event for any widget of `window`. (A window whose area its opaque children cover gets
// no paint event of its own, so the window's children count.)
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(QWidget *window)
        : _window(window) {}
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == _window)
            painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *_window;
};

// Shows `window` and returns once its first paint has run. Widgets paint in one synchronous pass, so when
// the event that painted the window returns, all of it is painted.
void showUntilPainted(QWidget &window) {
    PaintWatcher watcher(&window);
    qApp->installEventFilter(&watcher);
    window.resize(1000, 720);
    window.show();
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    qApp->removeEventFilter(&watcher);
    QCoreApplication::processEvents();
}

// Paints what the last change made dirty, as the event loop would before the next frame.
void flushPaint() {
    QCoreApplication::processEvents();
}

// Building, showing and painting a window in a running application (fonts already registered).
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
        MyHomePage page(texts::title);
        showUntilPainted(page);
    }
}
BENCHMARK(BM_StartupHomePage)->Unit(benchmark::kMillisecond)->UseRealTime();

class ShownPage {
public:
    ShownPage() { showUntilPainted(page); }
    template <typename T> T *find(const char *name) { return page.findChild<T *>(QString::fromLatin1(name)); }
    MyHomePage page{texts::title};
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

// A drag of the length slider across all 15 stops: from the last stop back to the first, then through
// every stop to the last. Each stop is a generation, a redraw and a paint: 15 per drag.
void BM_SliderDragAllStops(benchmark::State &state) {
    ShownPage shown;
    auto *slider = shown.find<StopSlider>("lengthSlider");
    slider->setValue(slider->maximum());
    flushPaint();
    const int y = slider->height() / 2;
    auto send = [slider](QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at(x, y);
        QMouseEvent event(type, at, slider->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &event);
        flushPaint();
    };
    for (auto _ : state) {
        send(QEvent::MouseButtonPress, qRound(slider->xOfStop(0)), y, Qt::LeftButton, Qt::LeftButton);
        for (int stop = 1; stop <= slider->maximum(); ++stop)
            send(QEvent::MouseMove, qRound(slider->xOfStop(stop)), y, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, qRound(slider->xOfStop(slider->maximum())), y, Qt::LeftButton,
             Qt::NoButton);
    }
    state.counters["stops"] = benchmark::Counter(15.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SliderDragAllStops)->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing 20 characters into the exclusion field under the custom preset: each keystroke a generation, a
// redraw and a paint.
void BM_TypeTwentyExclusions(benchmark::State &state) {
    ShownPage shown;
    shown.find<QAbstractButton>("customToggle")->click();
    auto *edit = shown.find<QLineEdit>("excludesEdit");
    edit->setFocus();
    const QString typed = QStringLiteral("abcdefhijkmnoprstwxy");
    const QString original = edit->text();
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(original);
        edit->end(false);
        flushPaint();
        state.ResumeTiming();
        for (QChar c : typed) {
            QTest::keyClick(edit, c.toLatin1());
            flushPaint();
        }
    }
    state.counters["keystrokes"] =
        benchmark::Counter(20.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeTwentyExclusions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quillmint

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer cold;
    cold.start();
    QApplication app(argc, argv);
    quillmint::MyApp::configure();
    const qint64 configured = cold.nsecsElapsed();
    std::printf("cold: QApplication and MyApp::configure (fonts included) %.1f ms\n", configured / 1e6);

    // QUILLMINT_STARTUP_ROUNDS start-ups of each kind; 0 leaves the comparison out.
    const int rounds = qEnvironmentVariableIsSet("QUILLMINT_STARTUP_ROUNDS")
                           ? qEnvironmentVariableIntValue("QUILLMINT_STARTUP_ROUNDS")
                           : 15;
    if (rounds > 0 && !quillmint::runStartupComparison(rounds))
        return 1;
    // QUILLMINT_STARTUP_ONLY: the comparison alone, as on a second window system.
    if (qEnvironmentVariableIsSet("QUILLMINT_STARTUP_ONLY"))
        return 0;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
