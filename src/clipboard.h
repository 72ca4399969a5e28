#pragma once

#include <QString>

#include <memory>
#include <string>

class QMimeData;

namespace quillmint {

// The clipboard content for a password: the text as plain text, marked as a secret in the formats that
// clipboard managers and clipboard history look for, so that they neither record nor sync it.
std::unique_ptr<QMimeData> secretTextMimeData(const QString &text);

// Puts `text` (UTF-8) on the system clipboard as a secret (see secretTextMimeData). The generator is handed
// this function as its ClipboardWriter; the write goes to the platform and is not awaited.
void writeClipboardText(const std::string &text);

} // namespace quillmint
