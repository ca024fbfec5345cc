#include "app/core/ProgramFolder.h"
#include "app/windows/HelpFile.h"
#include "app/windows/Startup.h"
#include "platform/imaging/Interrupt.h"
#include "platform/process/FileSizeSignal.h"
#include "ui/HelpViewer.h"
#include "ui/mark/ProductMark.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// "Framewright --help-viewer" shows the help alone, for the help entry of the
// applications menu: no desktop here opens the help file's format itself.
int runHelpViewer(QApplication& app)
{
    fw::prepareApplication(app);
    const QString file = fw::findHelpFile(QString::fromStdString(fw::dataFolder(fw::programFolder())));
    fw::ui::HelpViewer viewer;
    if (file.isEmpty() || !viewer.openFile(file)) {
        QMessageBox::warning(nullptr, QStringLiteral("Framewright"),
                             QStringLiteral("The help file \"Framewright Help.CHM\" beside the program cannot be "
                                            "read."));
        return 1;
    }
    viewer.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Killed or interrupted during a generation, the program leaves no half-written file.
    fw::imaging::removeUnfinishedFilesOnInterrupt();
    fw::process::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addPixmap(fw::ui::skin::productIcon(size));
    QApplication::setWindowIcon(icon);
    if (app.arguments().value(1) == QStringLiteral("--help-viewer"))
        return runHelpViewer(app);
    return fw::runProgram(app);
}
