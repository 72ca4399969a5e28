// What assistive technology asks of a long text field, offscreen: the extents of the whole text, as Qt's
// AT-SPI bridge answers GetRangeExtents(0, -1) (one characterRect() per offset, united), and the same of
// Qt's own line edit interface for comparison.
#include "widgets/accessible_widgets.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <limits>
#include <memory>

namespace quillmint {
namespace {

// A field 300 px wide holding `length` characters of the exclusion text and scrolled
// to its end, as after a paste.
std::unique_ptr<QLineEdit> longField(qsizetype length) {
    auto edit = std::make_unique<QLineEdit>();
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(QStringLiteral("Il10O8B3Egqvu!|[]{}").repeated(length / 19 + 1).left(length));
    edit->resize(300, 40);
    edit->show();
    (void)QTest::qWaitForWindowExposed(edit.get());
    edit->repaint();
    return edit;
}

QRect rangeExtents(QAccessibleTextInterface *text) {
    const int end = text->characterCount();
    QRect rect = text->characterRect(0);
    for (int i = 1; i <= end; ++i)
        rect |= text->characterRect(i);
    return rect;
}

void measure(benchmark::State &state) {
    std::unique_ptr<QLineEdit> edit = longField(state.range(0));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(edit.get())->textInterface();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rangeExtents(text));
        // Ends the request, as the event loop does between two requests.
        QApplication::processEvents();
    }
}

// Qt's own interface: runs first, before this program's interfaces are installed.
void BM_RangeExtentsQtOwn(benchmark::State &state) {
    measure(state);
}
BENCHMARK(BM_RangeExtentsQtOwn)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RangeExtents(benchmark::State &state) {
    installAccessibleInterfaces();
    measure(state);
}
BENCHMARK(BM_RangeExtents)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quillmint

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
