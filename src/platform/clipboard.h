#pragma once

#include <QClipboard>
#include <QString>

#include <memory>
#include <string>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace quillmint {

// The clipboard content for a password: the text as plain text, marked as a secret in the formats that
// clipboard managers and clipboard history look for, so that those that honour the mark do not record it,
// and on Windows the cloud clipboard does not sync it (GNOME's compositor keeps a copy all the same, and
// macOS's Universal Clipboard still offers it to the user's other Apple devices).
std::unique_ptr<QMimeData> secretTextMimeData(const QString &text);

// Puts `text` on the clipboard in `mode` (the X11 primary selection, where there is one, for
// QClipboard::Selection), as a secret (see secretTextMimeData).
void writeSecretText(const QString &text, QClipboard::Mode mode = QClipboard::Clipboard);

// Puts `text` (UTF-8) on the system clipboard as a secret (see secretTextMimeData). The write goes to the
// platform and is not awaited: ClipboardCopy, which "コピー" writes through, waits for the platform's answer.
void writeClipboardText(const std::string &text);

} // namespace quillmint
