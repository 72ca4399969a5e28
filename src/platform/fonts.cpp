#include "platform/fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

// The fonts' resource object is linked in and registered only through this call (see CMakeLists.txt). It
// names a function of the global namespace, so it stays outside ours.
static void registerFontResources() {
    Q_INIT_RESOURCE(quillmint_fonts);
}

namespace quillmint {
namespace {

// Registers one font of the resources and returns the family it registers, or an empty string. An
// uncompressed resource is handed over in place, without the copies that reading it as a file makes (5 MB
// for the Japanese font, a large part of the start-up time).
QString addFont(const QString &path) {
    const QResource resource(path);
    int id = -1;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        resource.size() > 0) {
        const auto *data = reinterpret_cast<const char *>(resource.data());
        id = QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(data, static_cast<qsizetype>(resource.size())));
    } else {
        id = QFontDatabase::addApplicationFont(path);
    }
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.value(0);
}

struct BundledFamilies {
    QString text;
    QString monospace;
    QString icon;
};

const BundledFamilies &bundledFamilies() {
    static const BundledFamilies families = [] {
        registerFontResources();
        return BundledFamilies{addFont(QStringLiteral(":/fonts/NotoSansJP-Regular.ttf")),
                               addFont(QStringLiteral(":/fonts/RobotoMono-Regular.ttf")),
                               addFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"))};
    }();
    return families;
}

} // namespace

bool loadBundledFonts() {
    const BundledFamilies &families = bundledFamilies();
    return !families.text.isEmpty() && !families.monospace.isEmpty() && !families.icon.isEmpty();
}

QStringList familiesFor(const QString &name) {
    const BundledFamilies &families = bundledFamilies();
    QStringList resolved;
    if (name == kTextFamily)
        resolved = {families.text};
    else if (name == kMonospaceFamily)
        resolved = {families.monospace, families.text};
    else
        return {name};
    resolved.removeAll(QString());
    return resolved.isEmpty() ? QStringList{name} : resolved;
}

} // namespace quillmint
