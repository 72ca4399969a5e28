// A Qt window with one button and nothing else of ours, for dropped_objects.py to read: what it shows of
// this window, AT-SPI shows of every Qt window.
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("One button"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("Press")));
    window.show();
    return app.exec();
}
