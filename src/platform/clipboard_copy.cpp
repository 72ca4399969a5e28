#include "platform/clipboard_copy.h"

#include "platform/clipboard.h"
#include "platform/wayland_clipboard_reader.h"

#include <QAnyStringView>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

#include <memory>

namespace quillmint {
namespace {

// The events whose arrival gives Qt a new input serial from a Wayland compositor. Only those the
// platform delivered count: events a program or an input method makes up carry no serial, and neither do
// the presses a held key repeats, which the client makes up itself on Wayland.
bool isUserInput(const QEvent *event) {
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return !static_cast<const QKeyEvent *>(event)->isAutoRepeat();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

bool ownsSystemClipboard() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsClipboard();
}

// Whether the compositor offers the program's own clipboard content: every type the program wrote, and
// its text.
bool isOwnContent(const QStringList &types, const QByteArray &text) {
    const QMimeData *own = ownsSystemClipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    if (!own || !own->hasText())
        return false;
    for (const QString &format : own->formats())
        if (!types.contains(format))
            return false;
    return QAnyStringView::equal(QUtf8StringView(text.constData(), text.size()), own->text());
}

} // namespace

ClipboardCopy::Platform ClipboardCopy::Platform::system() {
    Platform platform;
    platform.awaitsAnswer = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    platform.ownsClipboard = ownsSystemClipboard;
    if (std::shared_ptr<WaylandClipboardReader> reader = WaylandClipboardReader::create()) {
        platform.offersOwnContent = [reader](std::function<void(bool)> answer) {
            reader->read([answer = std::move(answer)](const QStringList &types, const QByteArray &text) {
                answer(isOwnContent(types, text));
            });
        };
    }
    return platform;
}

ClipboardCopy::ClipboardCopy(QObject *parent, Platform platform, std::chrono::milliseconds answerTimeout)
    : QObject(parent)
    , _platform(std::move(platform)) {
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

void ClipboardCopy::copy(const std::string &text) {
    _answerTimer.stop();
    _waiting = false;
    ++_copyNumber;
    _freshInput = _inputSinceLastCopy;
    _inputSinceLastCopy = false;
    // Qt tells of its own write at once; that is no answer from the compositor.
    _writing = true;
    writeClipboardText(text);
    _writing = false;
    if (!_platform.awaitsAnswer) {
        emit answered(true);
        return;
    }
    if (!_freshInput && !_platform.offersOwnContent) {
        // Sent with the serial of the previous copy, or with none, and what the compositor then offers
        // cannot be read back: it may refuse the write, and what it announces may be the previous text.
        emit answered(false);
        return;
    }
    _waiting = true;
    _answerTimer.start();
}

void ClipboardCopy::onClipboardChanged() {
    if (_writing || !_waiting)
        return;
    // The compositor announced a clipboard content. No longer the owner: the compositor cancelled the
    // write, or another program took the clipboard first.
    if (!_platform.ownsClipboard()) {
        finish(false);
        return;
    }
    // Still the owner, after a fresh key or click: the compositor took the write.
    if (_freshInput) {
        finish(true);
        return;
    }
    // Without one, a compositor may have ignored the write and announced something else (nothing, once
    // the previous copy let go; or the previous text again): ask what it offers. A later announcement asks
    // again, and the earlier question is dropped.
    _platform.offersOwnContent([self = QPointer<ClipboardCopy>(this), number = _copyNumber](bool own) {
        if (self && number == self->_copyNumber)
            self->finish(own);
    });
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
