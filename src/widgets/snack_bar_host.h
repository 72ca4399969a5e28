#pragma once

#include "widgets/snack_bar.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace quillmint {

// Shows notification bars along the bottom edge of the widget it is attached to, one at a time: showing a
// bar removes the one shown at once, so notifications never queue. A bar goes after the host's duration
// (SnackBar::kDuration unless another is given) or when its "×" action is pressed. A bar is a notification
// to assistive technology, which screen readers speak as it appears; on macOS it is also announced.
class SnackBarHost : public QObject {
    Q_OBJECT
public:
    // Bars are laid over the bottom of `area`, full width. They are children of the area's parent, when it
    // has one, rather than of the area itself: a scroll area shows assistive technology only its viewport
    // and scroll bars, which would hide the bars from a screen reader walking the window.
    explicit SnackBarHost(QWidget *area, std::chrono::milliseconds duration = SnackBar::kDuration);

    // Takes ownership of `bar`.
    void show(SnackBar *bar);
    // Removes the bar shown, if any.
    void hideCurrent();
    SnackBar *current() const { return _current; }
    // How long each bar stays.
    std::chrono::milliseconds duration() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *_area;
    QPointer<SnackBar> _current;
    QTimer _timer;
};

} // namespace quillmint
