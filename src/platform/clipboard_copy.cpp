#include "platform/clipboard_copy.h"

#include "platform/clipboard.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>

namespace quillmint {
namespace {

// The events whose arrival gives Qt a new input serial from a Wayland compositor. Only those the
// platform delivered count: events a program or an input method makes up carry no serial.
bool isUserInput(const QEvent *event) {
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

ClipboardCopy::ClipboardCopy(QObject *parent, bool awaitsAnswer, OwnsClipboard ownsClipboard,
                             std::chrono::milliseconds answerTimeout)
    : QObject(parent)
    , _awaitsAnswer(awaitsAnswer)
    , _ownsClipboard(std::move(ownsClipboard)) {
    _answerTimer.setSingleShot(true);
    _answerTimer.setInterval(answerTimeout);
    connect(&_answerTimer, &QTimer::timeout, this, [this] { finish(false); });
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                onClipboardChanged();
        });
    }
    if (qApp)
        qApp->installEventFilter(this);
}

bool ClipboardCopy::platformAwaitsAnswer() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool ClipboardCopy::ownsSystemClipboard() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsClipboard();
}

void ClipboardCopy::copy(const std::string &text) {
    _answerTimer.stop();
    _waiting = false;
    const bool freshInput = _inputSinceLastCopy;
    _inputSinceLastCopy = false;
    // Qt tells of its own write at once; that is no answer from the compositor.
    _writing = true;
    writeClipboardText(text);
    _writing = false;
    if (!_awaitsAnswer) {
        emit answered(true);
        return;
    }
    if (!freshInput) {
        // Sent with the serial of the previous copy, or with none: a compositor that checks serials
        // refuses it, and what it then announces may be the previous text.
        emit answered(false);
        return;
    }
    _waiting = true;
    _answerTimer.start();
}

void ClipboardCopy::onClipboardChanged() {
    if (_writing || !_waiting)
        return;
    // The compositor announced a clipboard content. Still the owner: it is ours. No longer: the compositor
    // cancelled the write, or another program took the clipboard first.
    finish(_ownsClipboard());
}

void ClipboardCopy::finish(bool copied) {
    if (!_waiting)
        return;
    _waiting = false;
    _answerTimer.stop();
    emit answered(copied);
}

bool ClipboardCopy::eventFilter(QObject *watched, QEvent *event) {
    if (isUserInput(event))
        _inputSinceLastCopy = true;
    return QObject::eventFilter(watched, event);
}

} // namespace quillmint
