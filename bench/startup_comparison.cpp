#include "startup_comparison.h"

#include "screen/my_app.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace quillmint {
namespace {

struct Sample {
    double ms = 0;
    double rssMiB = 0;
    double ussMiB = 0;
};

struct Contender {
    const char *name;
    QString program;
    QStringList arguments;
    std::vector<Sample> samples;
};

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool runOnce(Contender &contender, const QString &out) {
    QFile::remove(out);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUILLMINT_STARTUP_PROBE));
    environment.insert(QStringLiteral("QUILLMINT_STARTUP_PROBE_OUT"), out);
    child.setProcessEnvironment(environment);
    // What a child prints (the offscreen platform's warnings) is shown only if it fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    const qint64 started = monotonicNs();
    child.start(contender.program, contender.arguments);
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        std::fputs(child.readAll().constData(), stderr);
        return false;
    }
    QFile report(out);
    if (!report.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = report.readAll().simplified().split(' ');
    if (fields.size() != 3)
        return false;
    contender.samples.push_back(
        {(fields[0].toLongLong() - started) / 1e6, fields[1].toDouble() / 1024, fields[2].toDouble() / 1024});
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Field> double medianOf(const Contender &contender, Field field) {
    std::vector<double> values;
    for (const Sample &sample : contender.samples)
        values.push_back(sample.*field);
    return median(values);
}

// The executable this build made, or the one QUILLMINT_STARTUP_EXECUTABLE names (another build's, to
// compare).
QString executable() {
    const QString named = qEnvironmentVariable("QUILLMINT_STARTUP_EXECUTABLE");
    return named.isEmpty() ? QStringLiteral(QUILLMINT_EXECUTABLE) : named;
}

} // namespace

bool runStartupComparison(int rounds) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("probe"));
    // The anchors open at the size the program starts at on this screen.
    const QSize size = MyApp::startSize(QGuiApplication::primaryScreen()->availableSize());
    const QString sizeArgument = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QString anchor = QStringLiteral(QUILLMINT_STARTUP_ANCHOR);
    std::vector<Contender> contenders{
        {"empty window", anchor, {QStringLiteral("empty"), sizeArgument}, {}},
        {"text window", anchor, {QStringLiteral("text"), sizeArgument}, {}},
        {"quillmint", executable(), {}, {}},
    };
    // Round by round, so that a change in the machine's load falls on all three alike.
    for (int round = 0; round < rounds; ++round)
        for (Contender &contender : contenders)
            if (!runOnce(contender, out)) {
                std::fprintf(stderr, "start-up of %s failed\n", contender.name);
                return false;
            }

    std::printf("start-up, exec to first painted frame, and memory 1 s later (%s, %dx%d, median of %d)\n",
                qPrintable(QGuiApplication::platformName()), size.width(), size.height(), rounds);
    std::printf("  %-14s %10s %10s %10s\n", "", "ms", "RSS MiB", "USS MiB");
    for (const Contender &contender : contenders)
        std::printf("  %-14s %10.1f %10.1f %10.1f\n", contender.name, medianOf(contender, &Sample::ms),
                    medianOf(contender, &Sample::rssMiB), medianOf(contender, &Sample::ussMiB));
    const Contender &program = contenders[2];
    for (const Contender *anchorOf : {&contenders[0], &contenders[1]})
        std::printf("  quillmint / %-12s time %.2fx  RSS %.2fx  USS %.2fx\n", anchorOf->name,
                    medianOf(program, &Sample::ms) / medianOf(*anchorOf, &Sample::ms),
                    medianOf(program, &Sample::rssMiB) / medianOf(*anchorOf, &Sample::rssMiB),
                    medianOf(program, &Sample::ussMiB) / medianOf(*anchorOf, &Sample::ussMiB));
    std::fflush(stdout);
    return true;
}

} // namespace quillmint
