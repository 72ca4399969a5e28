#include "platform/app_identity.h"

#include "platform/after_first_paint.h"

#include <QDir>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <cstring>

namespace quillmint {
namespace {

// The icon at `size` as rendered: from its raw pixels where the build wrote them (up to 128 px), which need
// no decoder, else from its PNG. Decoding a PNG has Qt load and ask every image format plugin first
// (jpeg, gif, ico and their libraries: 0.3 MiB that would stay loaded).
QPixmap iconPixmap(int size) {
    const QImage pixels = iconPixels(size);
    if (!pixels.isNull())
        return QPixmap::fromImage(pixels);
    return QPixmap(QStringLiteral(":/icons/%1.png").arg(size));
}

// The icon's sizes under :/icons, each once, as raw pixels or as a PNG, named by its size ("16.argb",
// "256.png"; which and why: src/platform/CMakeLists.txt), read when a size is asked for and kept nowhere: the
// window system copies what it takes (X11 every offered size once, Windows two), so the decoded images
// would only hold memory for the life of the process. It offers (availableSizes()) the sizes written as raw
// pixels; a larger size is still drawn from the PNG rendered for it.
class ResourceIconEngine : public QIconEngine {
public:
    ResourceIconEngine() {
        // Matched by suffix, not by a name filter: a wildcard is compiled to a regular expression, which
        // would load PCRE2 (half a MiB of resident memory) for this one listing.
        const QDir icons(QStringLiteral(":/icons"));
        for (const QString &file : icons.entryList(QDir::Files)) {
            const int size = QFileInfo(file).baseName().toInt();
            if (size <= 0)
                continue;
            if (file.endsWith(QLatin1String(".argb")))
                _offered.append(QSize(size, size));
            else if (!file.endsWith(QLatin1String(".png")))
                continue;
            _sizes.append(QSize(size, size));
        }
        const auto bySize = [](QSize a, QSize b) { return a.width() < b.width(); };
        std::sort(_sizes.begin(), _sizes.end(), bySize);
        std::sort(_offered.begin(), _offered.end(), bySize);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override {
        if (_sizes.isEmpty())
            return {};
        // The smallest size rendered at least as large as asked, else the largest, scaled down to fit if
        // need be.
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
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return _offered; }
    QIconEngine *clone() const override { return new ResourceIconEngine(*this); }
    QString key() const override { return QStringLiteral("QuillmintResourceIcon"); }

private:
    QList<QSize> _sizes;
    QList<QSize> _offered;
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

QImage iconPixels(int size) {
    const QResource pixels(QStringLiteral(":/icons/%1.argb").arg(size));
    const qsizetype rowBytes = qsizetype(size) * 4;
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != qint64(rowBytes) * size)
        return {};
    // Copied, not wrapped: rcc lays resources out byte after byte, so the data may start off a 4-byte
    // boundary, and Qt reads ARGB32 pixels as 32-bit words.
    QImage image(size, size, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < size; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + y * rowBytes, static_cast<std::size_t>(rowBytes));
    return image;
}

QIcon appIcon() {
    // One rendering per size, so that the window system scales nothing and Qt needs no SVG plugin.
    return QIcon(new ResourceIconEngine);
}

void applyAppIdentity() {
    QCoreApplication::setApplicationVersion(appVersion());
    QGuiApplication::setDesktopFileName(appId());
    if (windowSystemTakesWindowIcon())
        afterFirstPaint([] { QGuiApplication::setWindowIcon(appIcon()); });
}

} // namespace quillmint
