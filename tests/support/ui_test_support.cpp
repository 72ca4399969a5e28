#include "support/ui_test_support.h"

#include "screen/screen_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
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
    return [failing = failing, requests = requests]() -> std::unique_ptr<RandomSource> {
        requests->fetch_add(1);
        if (failing->load())
            return nullptr;
        return makeSecureRandom();
    };
}

void drag(QWidget *widget, QPoint from, const std::vector<QPoint> &path) {
    auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (QPoint at : path)
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::LeftButton, Qt::NoButton);
}

bool near(const QColor &a, const QColor &b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

void HomePageFixture::SetUp() {
    page = std::make_unique<MyHomePage>(texts::title, random.factory());
    showAt(page.get(), 1000, 800);
}

QString HomePageFixture::shownPassword() {
    return passwordEdit()->text();
}

void HomePageFixture::click(const char *name) {
    auto *widget = find<QWidget>(name);
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

std::vector<SnackBar *> HomePageFixture::visibleBars() {
    std::vector<SnackBar *> bars;
    for (SnackBar *bar : page->findChildren<SnackBar *>())
        if (bar->isVisible())
            bars.push_back(bar);
    return bars;
}

} // namespace quillmint::test
