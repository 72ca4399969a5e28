#include "platform/clipboard_copy.h"

#include "core/secret_buffer.h"
#include "platform/clipboard.h"
#include "platform/wayland_clipboard_reader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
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

// The types a copy of the program offers on Wayland: those of its content, and the UTF-8 text type that Qt's
// Wayland plugin offers beside "text/plain" for any text.
QStringList ownTypes() {
    QStringList types = secretTextMimeData(QString())->formats();
    const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");
    if (!types.contains(utf8Text))
        types.append(utf8Text);
    return types;
}

} // namespace

ClipboardCopy::Platform ClipboardCopy::Platform::system() {
    Platform platform;
    platform.awaitsAnswer = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    platform.ownsClipboard = ownsSystemClipboard;
    if (std::shared_ptr<WaylandClipboardReader> reader = WaylandClipboardReader::create(ownTypes())) {
        platform.readOffer = [reader](std::size_t maxBytes,
                                      std::function<void(std::optional<std::span<const char>>)> answer) {
            reader->read(maxBytes, std::move(answer));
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

ClipboardCopy::~ClipboardCopy() {
    forgetWritten();
}

void ClipboardCopy::copy(const std::string &text) {
    _answerTimer.stop();
    _waiting = false;
    forgetWritten();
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
    if (!_freshInput && !_platform.readOffer) {
        // Sent with the serial of the previous copy, or with none, and what the compositor then offers
        // cannot be read back: it may refuse the write, and what it announces may be the previous text.
        emit answered(false);
        return;
    }
    if (_platform.readOffer)
        _written = text;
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
    // Still the owner, which Qt may be while the compositor offers something else (nothing, once the
    // previous copy let go; the previous text again; another program's copy): ask what it offers, one byte
    // more than was written, so that a longer text is told from ours. A later announcement asks again, and
    // the earlier question is dropped.
    if (_platform.readOffer) {
        _platform.readOffer(_written.size() + 1, [self = QPointer<ClipboardCopy>(this), number = _copyNumber](
                                                     std::optional<std::span<const char>> text) {
            if (self && number == self->_copyNumber)
                self->finish(text && std::equal(text->begin(), text->end(), self->_written.begin(),
                                                self->_written.end()));
        });
        return;
    }
    // Nothing to read back, after a fresh key or click: its serial is new, so the compositor took the write.
    finish(true);
}

void ClipboardCopy::finish(bool copied) {
    if (!_waiting)
        return;
    _waiting = false;
    _answerTimer.stop();
    forgetWritten();
    emit answered(copied);
}

void ClipboardCopy::forgetWritten() {
    wipe(_written, _written.size());
}

bool ClipboardCopy::eventFilter(QObject *watched, QEvent *event) {
    if (isUserInput(event))
        _inputSinceLastCopy = true;
    return QObject::eventFilter(watched, event);
}

} // namespace quillmint
