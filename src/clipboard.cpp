#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace quillmint {

void writeClipboardText(const std::string &text) {
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

} // namespace quillmint
