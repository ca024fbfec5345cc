#include "setup/SetupForm.h"
#include "setup/payload/EmbeddedPayload.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Setup-Zintra Framewright");
    fw::install::TSetupForm form(&fw::install::embeddedPayload);
    form.show();
    return app.exec();
}
