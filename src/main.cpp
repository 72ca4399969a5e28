#include "my_app.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    return quillmint::MyApp::run(app);
}
