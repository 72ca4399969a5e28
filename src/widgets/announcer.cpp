#include "widgets/announcer.h"

#include "widgets/snack_bar.h"

#include <QAccessible>

namespace quillmint {

Announcer::Announcer(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("announcer"));
    // Takes no room, no clicks and no focus, and paints nothing.
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // A zero interval fires once the event loop has handled what is pending: after the current pass.
    _appear.setSingleShot(true);
    _appear.setInterval(0);
    connect(&_appear, &QTimer::timeout, this, &Announcer::appear);
    _hide.setSingleShot(true);
    _hide.setInterval(SnackBar::kDuration);
    connect(&_hide, &QTimer::timeout, this, &QWidget::hide);
}

void Announcer::announce(const QString &message) {
    if (!_pending.contains(message))
        _pending.append(message);
    _appear.start();
}

void Announcer::appear() {
    const QString message = _pending.join(QLatin1Char(' '));
    _pending.clear();
    // Each message appears anew, so that a repeated one is spoken again.
    hide();
    setAccessibleName(message);
    raise();
    show();
#ifdef Q_OS_MACOS
    QAccessibleAnnouncementEvent announcement(this, message);
    QAccessible::updateAccessibility(&announcement);
#endif
    _hide.start();
}

} // namespace quillmint
