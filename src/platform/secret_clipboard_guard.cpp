#include "platform/secret_clipboard_guard.h"

#include "platform/clipboard.h"
#include "platform/secret_marker.h"
#include "platform/secret_string.h"

#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>

namespace quillmint {
namespace {

bool ownsMode(const QClipboard &clipboard, QClipboard::Mode mode) {
    switch (mode) {
    case QClipboard::Clipboard:
        return clipboard.ownsClipboard();
    case QClipboard::Selection:
        return clipboard.ownsSelection();
    case QClipboard::FindBuffer:
        return clipboard.ownsFindBuffer();
    }
    return false;
}

// Whether `content` carries every format that marks a secret on this platform.
bool carriesSecretMarker(const QMimeData &content) {
    const std::unique_ptr<QMimeData> marked = secretTextMimeData(QString());
    const QStringList formats = marked->formats();
    return std::all_of(formats.begin(), formats.end(),
                       [&content](const QString &format) { return content.hasFormat(format); });
}

// Whether the platform reads the clipboard's formats when another program asks, not when the program writes:
// X11 lists the types (TARGETS) from the data as it is at each request, so marking the data in place is
// enough; a Wayland compositor was told the types with the write, so only a new write can add one. A second
// write shows another program two changes at once, and a clipboard manager that reads the first while the
// second comes (fcitx5 does) may take the text of the first, unmarked.
bool marksInPlace() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

SecretClipboardGuard::SecretClipboardGuard(ShownSecret shownSecret, QObject *parent)
    : QObject(parent)
    , _shownSecret(std::move(shownSecret)) {
    // Connected directly: the platform tells of the program's own write from inside it, so the marked text
    // replaces the unmarked one before any other program can ask for it.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::changed, this, &SecretClipboardGuard::onChanged,
                Qt::DirectConnection);
}

void SecretClipboardGuard::onChanged(QClipboard::Mode mode) {
    // The marked write below tells of itself too; a platform that hides the marker from the program's own
    // reading must not start another one.
    if (_marking)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!ownsMode(*clipboard, mode))
        return;
    const QMimeData *content = clipboard->mimeData(mode);
    if (!content || !content->hasText() || carriesSecretMarker(*content))
        return;
    QString text = content->text();
    const QString secret = _shownSecret();
    if (!text.isEmpty() && secret.contains(text)) {
        if (marksInPlace()) {
            // The data Qt answers from is the program's own object: marked, it is what every request that
            // the event loop later answers sees, and the window system sees a single change of owner.
            markAsSecret(*const_cast<QMimeData *>(content));
        } else {
            _marking = true;
            writeSecretText(text, mode);
            _marking = false;
        }
    }
    // The clipboard's data shares these characters, and frees them unwiped once replaced.
    wipe(text);
}

} // namespace quillmint
