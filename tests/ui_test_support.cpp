#include "ui_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace quillmint::test {

void saveScreenshot(QWidget *widget, const QString &name) {
    const QString dir = qEnvironmentVariable("QUILLMINT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    widget->window()->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QImage render(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

void showAt(QWidget *window, int width, int height) {
    window->resize(width, height);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    QCoreApplication::processEvents();
}

RandomSourceFactory SwitchableRandom::factory() const {
    return [failing = failing]() -> std::unique_ptr<RandomSource> {
        if (failing->load())
            return nullptr;
        return makeSecureRandom();
    };
}

bool near(const QColor &a, const QColor &b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace quillmint::test
