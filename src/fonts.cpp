#include "fonts.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace quillmint {
namespace {

// Registers one font of the resources. An uncompressed resource is handed over in place, without the
// copies that reading it as a file makes (5 MB for the Japanese font, a large part of the start-up time).
bool addFont(const QString &path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        resource.size() > 0) {
        const auto *data = reinterpret_cast<const char *>(resource.data());
        return QFontDatabase::addApplicationFontFromData(
                   QByteArray::fromRawData(data, static_cast<qsizetype>(resource.size()))) >= 0;
    }
    return QFontDatabase::addApplicationFont(path) >= 0;
}

bool loadOnce() {
    bool ok = true;
    for (const char *path : {":/fonts/NotoSansJP-Regular.ttf", ":/fonts/RobotoMono-Regular.ttf",
                             ":/fonts/MaterialIcons-Regular.ttf"})
        ok = addFont(QString::fromLatin1(path)) && ok;
    // Characters outside Roboto Mono (Japanese typed into the exclusion field) fall back to Noto Sans JP
    // rather than to whatever the system offers.
    QFont::insertSubstitutions(kTextFamily, {QStringLiteral("Noto Sans JP")});
    QFont::insertSubstitutions(kMonospaceFamily,
                               {QStringLiteral("Roboto Mono"), QStringLiteral("Noto Sans JP")});
    return ok;
}

} // namespace

bool loadBundledFonts() {
    static const bool loaded = loadOnce();
    return loaded;
}

} // namespace quillmint
