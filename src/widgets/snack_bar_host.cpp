#include "widgets/snack_bar_host.h"

#include <QAccessible>
#ifdef Q_OS_MACOS
#include <QAccessibleAnnouncementEvent>
#endif
#include <QEvent>

namespace quillmint {

SnackBarHost::SnackBarHost(QWidget *area, std::chrono::milliseconds duration)
    : QObject(area)
    , _area(area) {
    _timer.setSingleShot(true);
    _timer.setInterval(duration);
    connect(&_timer, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
    area->installEventFilter(this);
}

void SnackBarHost::show(SnackBar *bar) {
    hideCurrent();
    _current = bar;
    bar->setParent(_area->parentWidget() ? _area->parentWidget() : _area);
    connect(bar, &SnackBar::dismissRequested, this, [this, bar] {
        if (_current == bar)
            hideCurrent();
    });
    place();
    bar->show();
    bar->raise();
    // Screen readers announce the bar once, as it appears: on AT-SPI and Windows from the notification that
    // shows, which Qt reports as it shows; an alert or an announcement on top would make them say it twice.
    // macOS's VoiceOver speaks only announcements, which Qt offers from 6.8, the oldest Qt the Mac build
    // takes (Qt's Cocoa bridge ignores an alert). Reviewed, not run: no Mac here.
#ifdef Q_OS_MACOS
    QAccessibleAnnouncementEvent announcement(bar, bar->message());
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announcement);
#endif
    _timer.start();
}

std::chrono::milliseconds SnackBarHost::duration() const {
    return _timer.intervalAsDuration();
}

void SnackBarHost::hideCurrent() {
    _timer.stop();
    if (!_current)
        return;
    SnackBar *bar = _current;
    _current = nullptr;
    bar->hide();
    // Not deleted at once: this may run inside the bar's own action handler.
    bar->deleteLater();
}

void SnackBarHost::place() {
    if (!_current)
        return;
    // The area's rectangle in the coordinates of the bar's parent.
    const QRect area = _current->parentWidget() == _area ? _area->rect() : _area->geometry();
    const int height = _current->heightForWidth(area.width());
    _current->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _area && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace quillmint
