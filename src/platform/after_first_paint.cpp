#include "platform/after_first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace quillmint {
namespace {

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(std::function<void()> work)
        : _work(std::move(work)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Widgets paint a window in one pass, which has ended when the event loop runs again.
            QTimer::singleShot(0, this, [this] {
                _work();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _work;
};

} // namespace

void afterFirstPaint(std::function<void()> work) {
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher(std::move(work)));
}

} // namespace quillmint
