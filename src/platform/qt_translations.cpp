#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace quillmint {
namespace {

QStringList catalogueFolders() {
    QStringList folders;
#ifdef Q_OS_MACOS
    // A bundle carries only what it was given; Qt's own folder may not exist on the user's Mac.
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/translations");
#endif
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return folders;
}

bool install() {
    // Lives as long as the program: Qt asks it for a text whenever a menu or dialog is made.
    static QTranslator translator;
    for (const QString &folder : catalogueFolders())
        if (translator.load(QStringLiteral("qtbase_ja"), folder))
            return QCoreApplication::installTranslator(&translator);
    qWarning("Qt's Japanese texts (qtbase_ja.qm) were found in none of %s: Qt's menus stay in English",
             qPrintable(catalogueFolders().join(QStringLiteral(", "))));
    return false;
}

} // namespace

bool loadQtTranslations() {
    static const bool installed = install();
    return installed;
}

} // namespace quillmint
