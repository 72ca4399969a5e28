// Loaded into a start-up under measurement with LD_PRELOAD: notes when the program's first frame has been
// painted and, a while later, how much memory the process holds, writes both to the file named by
// QUILLMINT_STARTUP_PROBE_OUT and ends the process. The program itself runs unchanged up to that point.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

const auto kFramePainted = static_cast<QEvent::Type>(QEvent::User + 1);

// How long after the first frame the memory is read: long enough for work the program defers until after
// its first paint. QUILLMINT_STARTUP_PROBE_SETTLE_MS=0 ends the process at the first frame (to count the
// instructions up to there under callgrind).
int settleMs() {
    bool set = false;
    const int ms = qEnvironmentVariableIntValue("QUILLMINT_STARTUP_PROBE_SETTLE_MS", &set);
    return set ? ms : 1000;
}

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The process's memory in KiB: resident (RSS), proportional (PSS: each shared page divided among the
// processes that map it), unique (USS: the pages no other process maps) and anonymous (heap, stacks,
// written pages: what the process alone costs the system, since no file backs it). RSS, PSS and USS count
// pages of files too, the program's own file included, which the system drops and reads again at will.
QByteArray memoryLine() {
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return "0 0 0 0";
    qint64 rss = 0, pss = 0, uss = 0, anonymous = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            rss = fields[1].toLongLong();
        else if (fields[0] == "Pss:")
            pss = fields[1].toLongLong();
        else if (fields[0] == "Private_Clean:" || fields[0] == "Private_Dirty:")
            uss += fields[1].toLongLong();
        else if (fields[0] == "Anonymous:")
            anonymous = fields[1].toLongLong();
    }
    return QByteArray::number(rss) + ' ' + QByteArray::number(pss) + ' ' + QByteArray::number(uss) + ' ' +
           QByteArray::number(anonymous);
}

class FirstFrame : public QObject {
public:
    bool event(QEvent *event) override {
        if (event->type() != kFramePainted)
            return QObject::event(event);
        _frameNs = monotonicNs();
        if (settleMs() == 0)
            report();
        else
            QTimer::singleShot(settleMs(), this, &FirstFrame::report);
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Widgets paint and flush a window in one pass: the first event the loop delivers after it comes
        // after the frame. The stamp is posted ahead of everything else queued meanwhile, such as work a
        // program defers until after its first paint, which the frame does not wait for.
        if (event->type() == QEvent::Paint && !_seen) {
            _seen = true;
            QCoreApplication::postEvent(this, new QEvent(kFramePainted), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() {
        QFile out(qEnvironmentVariable("QUILLMINT_STARTUP_PROBE_OUT"));
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray::number(_frameNs) + ' ' + memoryLine() + '\n');
        out.close();
        // Nothing of the program's shut-down is measured.
        _exit(0);
    }
    bool _seen = false;
    qint64 _frameNs = 0;
};

void installProbe() {
    qApp->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
