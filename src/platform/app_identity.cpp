#include "platform/app_identity.h"

#include "platform/after_first_paint.h"

#include <QDir>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>

namespace quillmint {
namespace {

// The largest size the icon offers (availableSizes()): what Qt offers for a scalable icon. X11 copies every
// offered size into the window's _NET_WM_ICON property; the 256 and 512 px PNGs would add 1.25 MiB of
// pixels to decode, copy and hand to the X server, where a window list or task switcher shows 16 to 128 px.
// Desktops that show it larger match the window to its desktop entry (StartupWMClass) and take its icon.
constexpr int kLargestOfferedSize = 128;

// The icon at `size` as rendered: from its raw pixels where the build wrote them (the offered sizes), which
// need no decoder, else from its PNG. Decoding a PNG has Qt load and ask every image format plugin first
// (jpeg, gif, ico and their libraries: 0.3 MiB that would stay loaded).
QPixmap iconPixmap(int size) {
    const QResource pixels(QStringLiteral(":/icons/%1.argb").arg(size));
    if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression &&
        pixels.size() == qint64(size) * size * 4)
        return QPixmap::fromImage(QImage(pixels.data(), size, size, size * 4, QImage::Format_ARGB32));
    return QPixmap(QStringLiteral(":/icons/%1.png").arg(size));
}

// The icon's PNGs under :/icons, one per size and named by it ("16.png"), read when a size is asked for and
// kept nowhere: the window system copies what it takes (X11 every offered size once, Windows two), so the
// decoded images would only hold memory for the life of the process. A size larger than the offered ones is
// still drawn from the PNG rendered for it.
class ResourceIconEngine : public QIconEngine {
public:
    ResourceIconEngine() {
        // Matched by suffix, not by a name filter: a wildcard is compiled to a regular expression, which
        // would load PCRE2 (half a MiB of resident memory) for this one listing.
        const QDir icons(QStringLiteral(":/icons"));
        for (const QString &file : icons.entryList(QDir::Files)) {
            const int size = file.endsWith(QLatin1String(".png")) ? QFileInfo(file).baseName().toInt() : 0;
            if (size > 0)
                _sizes.append(QSize(size, size));
        }
        std::sort(_sizes.begin(), _sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override {
        if (_sizes.isEmpty())
            return {};
        // The smallest PNG at least as large as asked, else the largest, scaled down to fit if need be.
        const auto fitting = std::find_if(_sizes.cbegin(), _sizes.cend(), [size](QSize available) {
            return available.width() >= size.width() && available.height() >= size.height();
        });
        const QSize chosen = fitting != _sizes.cend() ? *fitting : _sizes.last();
        QPixmap pixmap = iconPixmap(chosen.width());
        if (chosen != size && !pixmap.isNull())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> offered;
        for (const QSize size : _sizes)
            if (size.width() <= kLargestOfferedSize)
                offered.append(size);
        return offered;
    }
    QIconEngine *clone() const override { return new ResourceIconEngine(*this); }
    QString key() const override { return QStringLiteral("QuillmintResourceIcon"); }

private:
    QList<QSize> _sizes;
};

// Whether the platform takes the icon from the window: X11 and Windows. A Wayland compositor takes it from
// the desktop entry the desktop file name names, and macOS from the bundle's icon file (a window icon would
// only replace the Dock's icon at run time).
bool windowSystemTakesWindowIcon() {
    const QString platform = QGuiApplication::platformName();
    return !platform.startsWith(QLatin1String("wayland")) && platform != QLatin1String("cocoa");
}

} // namespace

QString appId() {
    return QStringLiteral(QUILLMINT_APP_ID);
}

QString appVersion() {
    return QStringLiteral(QUILLMINT_VERSION);
}

QIcon appIcon() {
    // One PNG per size, so that the window system scales nothing and Qt needs no SVG plugin.
    return QIcon(new ResourceIconEngine);
}

void applyAppIdentity() {
    QCoreApplication::setApplicationVersion(appVersion());
    QGuiApplication::setDesktopFileName(appId());
    if (windowSystemTakesWindowIcon())
        afterFirstPaint([] { QGuiApplication::setWindowIcon(appIcon()); });
}

} // namespace quillmint
