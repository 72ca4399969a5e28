#include "platform/app_identity.h"

#include <QDir>
#include <QGuiApplication>

namespace quillmint {

QString appId() {
    return QStringLiteral(QUILLMINT_APP_ID);
}

QString appVersion() {
    return QStringLiteral(QUILLMINT_VERSION);
}

QIcon appIcon() {
    // One PNG per size, so that the window system scales nothing and Qt needs no SVG plugin.
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &file : icons.entryList(QDir::Files))
        icon.addFile(icons.filePath(file));
    return icon;
}

void applyAppIdentity() {
    QCoreApplication::setApplicationVersion(appVersion());
    QGuiApplication::setDesktopFileName(appId());
    QGuiApplication::setWindowIcon(appIcon());
}

} // namespace quillmint
