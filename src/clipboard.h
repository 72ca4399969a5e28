#pragma once

#include <string>

namespace quillmint {

// Puts `text` (UTF-8) on the system clipboard as plain text. The generator is handed this function as its
// ClipboardWriter; the write goes to the platform and is not awaited.
void writeClipboardText(const std::string &text);

} // namespace quillmint
