#include "app_identity.h"
#include "my_app.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    quillmint::applyAppIdentity();
    return quillmint::MyApp::run(app);
}
