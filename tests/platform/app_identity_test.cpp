// The identity main() gives the application: the icon must come out of the resources in every size the build
// renders, or the title bar and task bar fall back to a generic icon without a word.
#include "platform/app_identity.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QResource>
#include <QTest>
#include <QWidget>

#include <cstring>

namespace quillmint {
namespace {

TEST(AppIdentity, GivesTheApplicationItsIdVersionAndIconAfterTheFirstPaint) {
    applyAppIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), appId());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]+(\\.[A-Za-z0-9]+){2,}$")).match(appId()).hasMatch())
        << appId().toStdString();
    EXPECT_EQ(QCoreApplication::applicationVersion(), appVersion());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$")).match(appVersion()).hasMatch())
        << appVersion().toStdString();

    // The offscreen platform, like X11, takes the icon from the window: it comes once a window has painted.
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::windowIcon().isNull(); }));
    EXPECT_EQ(QGuiApplication::windowIcon().availableSizes(), appIcon().availableSizes());
}

TEST(AppIdentity, TheIconHasEverySize) {
    const QIcon icon = appIcon();
    // Offered to the window system (X11 copies every offered size into the window): up to 128 px, each also
    // as raw pixels that are read in place, without an image decoder.
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    for (const QSize size : icon.availableSizes()) {
        const QResource pixels(QStringLiteral(":/icons/%1.argb").arg(size.width()));
        EXPECT_EQ(pixels.compressionAlgorithm(), QResource::NoCompression) << size.width();
        EXPECT_EQ(pixels.size(), qint64(size.width()) * size.height() * 4) << size.width();
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        // The teal of the program in the middle of the left edge, inside the rounded corners.
        EXPECT_EQ(image.pixelColor(size / 8, size / 2).name(), QStringLiteral("#009688"));
        // The PNG rendered for that size, not another one scaled (the build's, which the package installs).
        const QImage rendered(
            QStringLiteral(QUILLMINT_RENDERED_ICONS_DIR "/%1x%1/apps/" QUILLMINT_APP_ID ".png").arg(size));
        ASSERT_FALSE(rendered.isNull());
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // A size between two renderings comes from the larger one, scaled down.
    EXPECT_EQ(icon.pixmap(40, 40).size(), QSize(40, 40));
}

// The raw pixels sit in the resources at whatever offset rcc gave them; Qt reads ARGB32 as 32-bit words, so
// the image must hold a copy at an address of its own, aligned for them.
TEST(AppIdentity, TheIconPixelsAreCopiedOutOfTheResourcesToAnAlignedBuffer) {
    for (const QSize size : appIcon().availableSizes()) {
        SCOPED_TRACE(size.width());
        const QResource resource(QStringLiteral(":/icons/%1.argb").arg(size.width()));
        const QImage pixels = iconPixels(size.width());
        ASSERT_EQ(pixels.size(), size);
        const auto *bits = pixels.constBits();
        EXPECT_TRUE(bits < resource.data() || bits >= resource.data() + resource.size());
        EXPECT_EQ(reinterpret_cast<quintptr>(bits) % alignof(quint32), 0u);
        EXPECT_EQ(std::memcmp(bits, resource.data(), static_cast<std::size_t>(resource.size())), 0);
    }
    EXPECT_TRUE(iconPixels(256).isNull());
}

} // namespace
} // namespace quillmint
