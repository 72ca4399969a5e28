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
    double pssMiB = 0;
    double ussMiB = 0;
    double anonMiB = 0;
};

// The goals against the text window, which draws text as the program does: start-up time and anonymous
// memory (the memory no file backs, which the process alone costs the system).
constexpr double kTimeGoal = 1.3;
constexpr double kAnonymousGoal = 1.2;

struct Contender {
    const char *name;
    QString program;
    QStringList arguments;
    std::vector<Sample> samples;
};

// The screen the start-ups open their windows on: the platform plugin to ask for (empty: the one this
// process runs on) and the screen's available size, which sets the window's size.
struct Screen {
    QString description;
    QString platform;
    QSize available;
};

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool runOnce(Contender &contender, const Screen &screen, const QString &out) {
    QFile::remove(out);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUILLMINT_STARTUP_PROBE));
    environment.insert(QStringLiteral("QUILLMINT_STARTUP_PROBE_OUT"), out);
    if (!screen.platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), screen.platform);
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
    if (fields.size() != 5)
        return false;
    contender.samples.push_back({(fields[0].toLongLong() - started) / 1e6, fields[1].toDouble() / 1024,
                                 fields[2].toDouble() / 1024, fields[3].toDouble() / 1024,
                                 fields[4].toDouble() / 1024});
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

// The median of the program's ratio to the anchor within each round. The machine's speed drifts over a
// run; within one round it is nearly the same for all three, so this ratio is steadier than the ratio of
// the medians.
template <typename Field> double medianRatio(const Contender &program, const Contender &anchor, Field field) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < program.samples.size() && i < anchor.samples.size(); ++i)
        ratios.push_back(program.samples[i].*field / (anchor.samples[i].*field));
    return median(ratios);
}

// The executable this build made, or the one QUILLMINT_STARTUP_EXECUTABLE names (another build's, to
// compare).
QString executable() {
    const QString named = qEnvironmentVariable("QUILLMINT_STARTUP_EXECUTABLE");
    return named.isEmpty() ? QStringLiteral(QUILLMINT_EXECUTABLE) : named;
}

bool compareOn(const Screen &screen, int rounds, const QString &out) {
    // The anchors open at the size the program starts at on this screen.
    const QSize size = MyApp::startSize(screen.available);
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
            if (!runOnce(contender, screen, out)) {
                std::fprintf(stderr, "start-up of %s failed\n", contender.name);
                return false;
            }

    std::printf(
        "start-up, exec to first painted frame, and memory 1 s later (%s: windows %dx%d; median of %d)\n",
        qPrintable(screen.description), size.width(), size.height(), rounds);
    std::printf("  %-14s %10s %10s %10s %10s %10s\n", "", "ms", "RSS MiB", "PSS MiB", "USS MiB", "anon MiB");
    for (const Contender &contender : contenders)
        std::printf("  %-14s %10.1f %10.1f %10.1f %10.1f %10.2f\n", contender.name,
                    medianOf(contender, &Sample::ms), medianOf(contender, &Sample::rssMiB),
                    medianOf(contender, &Sample::pssMiB), medianOf(contender, &Sample::ussMiB),
                    medianOf(contender, &Sample::anonMiB));
    const Contender &program = contenders[2];
    std::printf("  ratios, the median of the rounds' ratios:\n");
    for (const Contender *anchorOf : {&contenders[0], &contenders[1]})
        std::printf("  quillmint / %-12s time %.2fx  RSS %.2fx  PSS %.2fx  USS %.2fx  anon %.2fx\n",
                    anchorOf->name, medianRatio(program, *anchorOf, &Sample::ms),
                    medianRatio(program, *anchorOf, &Sample::rssMiB),
                    medianRatio(program, *anchorOf, &Sample::pssMiB),
                    medianRatio(program, *anchorOf, &Sample::ussMiB),
                    medianRatio(program, *anchorOf, &Sample::anonMiB));
    const double time = medianRatio(program, contenders[1], &Sample::ms);
    const double anonymous = medianRatio(program, contenders[1], &Sample::anonMiB);
    std::printf("  goals against the text window: time at most %.1fx (%s), anon at most %.1fx (%s)\n",
                kTimeGoal, time <= kTimeGoal ? "met" : "missed", kAnonymousGoal,
                anonymous <= kAnonymousGoal ? "met" : "missed");
    std::fflush(stdout);
    return true;
}

} // namespace

bool runStartupComparison(int rounds) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("probe"));
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    std::vector<Screen> screens;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The offscreen platform's own screen (800x800) is smaller than a desktop's, and at the size it
        // leaves the page scrolls. So the comparison runs on a common desktop screen, where the window opens
        // at its preferred size, and then on that small screen.
        const QString config = dir.filePath(QStringLiteral("desktop-screen.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(
                R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080}]})") < 0)
            return false;
        file.close();
        screens.push_back({QStringLiteral("offscreen, a 1920x1080 screen"),
                           QStringLiteral("offscreen:configfile=") + config, QSize(1920, 1080)});
        screens.push_back({QStringLiteral("offscreen, its own %1x%2 screen: the page scrolls")
                               .arg(available.width())
                               .arg(available.height()),
                           QStringLiteral("offscreen"), available});
    } else {
        screens.push_back({QGuiApplication::platformName(), QString(), available});
    }
    for (const Screen &screen : screens)
        if (!compareOn(screen, rounds, out))
            return false;
    return true;
}

} // namespace quillmint
