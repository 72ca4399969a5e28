// The anchors the program's start-up is compared with: the smallest Qt Widgets programs that show a window,
// "empty" (a bare QWidget) or "text" (one line of text in the system's font, which costs what drawing any
// text costs: fontconfig's set-up, a font, glyphs), at the size given as WIDTHxHEIGHT.
#include <QApplication>
#include <QLabel>

#include <cstring>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QStringList size = QString::fromLatin1(argv[2]).split(QLatin1Char('x'));
    QWidget empty;
    QLabel text(QStringLiteral("Quillmint v4"));
    QWidget &window = std::strcmp(argv[1], "text") == 0 ? text : empty;
    window.setWindowTitle(QStringLiteral("Quillmint v4"));
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    window.show();
    return app.exec();
}
