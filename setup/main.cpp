#include "setup/SetupWizard.h"
#include "setup/payload/EmbeddedPayload.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Setup-Zintra Framewright");
    fw::install::SetupWizard form(&fw::install::embeddedPayload);
    form.show();
    return app.exec();
}
