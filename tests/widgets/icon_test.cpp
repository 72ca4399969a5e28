// Icons are drawn as glyphs of the icon font, placed where centred text would be.
#include "widgets/icon.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>

namespace quillmint {
namespace {

constexpr Icon kIcons[] = {Icon::info,    Icon::warning, Icon::error,       Icon::contentCopy,
                           Icon::refresh, Icon::close,   Icon::checkCircle, Icon::unpublished};

struct IconCase {
    qreal scale;
    qreal pixelSize;
    QRectF rect;
};

QImage painted(const IconCase &c, const std::function<void(QPainter &)> &paint) {
    QImage image(QSize(48, 48) * c.scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

class IconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconTest, EachIconLooksAsItsCharacterDrawnAsCentredText) {
    const IconCase c = GetParam();
    for (const Icon icon : kIcons) {
        const QImage drawn = painted(
            c, [&](QPainter &painter) { paintIcon(painter, c.rect, icon, Qt::darkCyan, c.pixelSize); });
        const QImage asText = painted(c, [&](QPainter &painter) {
            QFont font(kIconFamily);
            font.setPixelSize(qRound(c.pixelSize));
            font.setHintingPreference(QFont::PreferNoHinting);
            painter.setFont(font);
            painter.setPen(QColor(Qt::darkCyan));
            painter.drawText(c.rect, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(icon))));
        });
        EXPECT_TRUE(drawn == asText) << "icon " << std::hex << static_cast<int>(icon);
        EXPECT_NE(drawn, painted(c, [](QPainter &) {}))
            << "icon " << std::hex << static_cast<int>(icon) << " is drawn at all";
    }
}

// The sizes and boxes the controls use: a button's icon box starts at a fractional x and is taller than the
// icon; a notification's icon fills its box.
INSTANTIATE_TEST_SUITE_P(Sizes, IconTest,
                         ::testing::Values(IconCase{1, 18, QRectF(16.5, 3, 18, 36)},
                                           IconCase{1, 24, QRectF(0, 0, 24, 24)},
                                           IconCase{1.25, 18, QRectF(7.25, 2.75, 18, 30)},
                                           IconCase{2, 24, QRectF(3.5, 10, 24, 24)}));

} // namespace
} // namespace quillmint
