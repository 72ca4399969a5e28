#include "app_identity.h"
#include "my_app.h"
#include "process_protection.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    quillmint::protectProcess();
    QApplication app(argc, argv);
    quillmint::applyAppIdentity();
    return quillmint::MyApp::run(app);
}
