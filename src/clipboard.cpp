#include "clipboard.h"

#include "pasteboard_concealed_type.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quillmint {

std::unique_ptr<QMimeData> secretTextMimeData(const QString &text) {
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setText(text);
#if defined(Q_OS_WIN)
    // Untested: this project is built and tested on Linux only. Windows reads these registered clipboard
    // formats: the first keeps clipboard monitors away, the other two (a DWORD 0) keep the text out of
    // the clipboard history and the cloud clipboard. Qt names custom Windows formats this way.
    const QByteArray dwordZero(4, '\0');
    mimeData->setData(
        QStringLiteral(
            "application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\""),
        dwordZero);
    mimeData->setData(QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\""),
                      dwordZero);
    mimeData->setData(QStringLiteral("application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\""),
                      dwordZero);
#elif defined(Q_OS_MACOS) && QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Reviewed, not run: this project is built and tested on Linux only. macOS clipboard managers skip
    // what carries the concealed type. It goes out in the same write as the text: Qt hands the pasteboard
    // only a promise of the text, which it drops when something else writes to the pasteboard after it.
    registerConcealedPasteboardType();
    mimeData->setData(concealedTypeMime, QByteArray());
#elif !defined(Q_OS_MACOS)
    // Linux and other Unix desktops: read by Klipper, CopyQ and other clipboard managers.
    mimeData->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#endif
    return mimeData;
}

void writeSecretText(const QString &text, QClipboard::Mode mode) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setMimeData(secretTextMimeData(text).release(), mode);
}

void writeClipboardText(const std::string &text) {
    writeSecretText(QString::fromStdString(text));
}

} // namespace quillmint
