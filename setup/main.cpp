/*
 * Starts the installer: the wizard receives the payload lookup as a function pointer and stays up
 * until the event loop ends.
 */
#include "setup/SetupWizard.h"
#include "setup/payload/EmbeddedPayload.h"
#include "platform/process/FileSizeSignal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    fw::process::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Setup-Zintra Framewright");
    fw::install::SetupWizard form(&fw::install::embeddedPayload);
    form.show();
    return app.exec();
}
