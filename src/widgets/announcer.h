#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace quillmint {

// Tells screen readers a short message that the screen puts in no words of its own, such as that the
// settings were reset, whose only sign otherwise is that controls change. It is an invisible notification
// that appears for a moment, which AT-SPI screen readers speak as it appears; on macOS an announcement
// too, which is what VoiceOver speaks (Qt 6.8 and newer, which the Mac build requires).
//
// The messages of one pass of the event loop appear together, as one notification, in the order they
// came: a screen reader reads a notification's name when it gets round to it, so a second message shown
// in the same pass would replace the first before it was heard and then be heard twice.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);

private:
    void appear();

    QStringList _pending;
    QTimer _appear;
    QTimer _hide;
};

} // namespace quillmint
