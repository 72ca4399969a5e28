#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace quillmint {
namespace {

bool loadOnce() {
    bool ok = true;
    for (const char *path : {":/fonts/NotoSansJP-Regular.ttf", ":/fonts/RobotoMono-Regular.ttf",
                             ":/fonts/MaterialIcons-Regular.ttf"})
        ok = QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0 && ok;
    // Characters outside Roboto Mono (Japanese typed into the exclusion field) fall back to Noto Sans JP
    // rather than to whatever the system offers.
    QFont::insertSubstitutions(kTextFamily, {QStringLiteral("Noto Sans JP")});
    QFont::insertSubstitutions(kMonospaceFamily, {QStringLiteral("Roboto Mono"), QStringLiteral("Noto Sans JP")});
    return ok;
}

} // namespace

bool loadBundledFonts() {
    static const bool loaded = loadOnce();
    return loaded;
}

} // namespace quillmint
