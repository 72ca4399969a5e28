#include "app_identity.h"
#include "home_page.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    quillmint::applyAppIdentity();
    return quillmint::MyApp::run(app);
}
