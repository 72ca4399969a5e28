// Build tool: writes a PNG's pixels the way the window icon reads them from the resources, ARGB32 (as Qt
// decodes a PNG with alpha) in this machine's byte order, row after row. The program then needs no image
// decoder for the icon: decoding a PNG has Qt load and ask every image format plugin first.
// Usage: icon_pixels <in.png> <out.argb>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels <in.png> <out.argb>\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    const qint64 rowBytes = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        if (out.write(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes) != rowBytes)
            return 1;
    return out.flush() ? 0 : 1;
}
