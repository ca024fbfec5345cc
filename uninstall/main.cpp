/*
 * Runs one uninstaller stage, entering the event loop only if constructing the window did not
 * finish the work.
 */
#include "uninstall/UninstallWindow.h"
#include "platform/process/FileSizeSignal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    fw::process::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(fw::install::kUninstallTitle);
    fw::install::UninstallWindow form(QCoreApplication::applicationFilePath());
    // Without this return, exec() would keep the finished program waiting until its window closed.
    if (form.ended())
        return 0;
    form.show();
    return app.exec();
}
