// Linked into the test build of the installer only: once it shows, the wizard
// is walked to the folder FW_TEST_INSTALL_TO names and Install is pressed, as
// a user would; the program then ends, with 0 when the finish page shows.
#include "setup/SetupWizard.h"
#include "tests/setup/WizardDriver.h"

#include <QApplication>
#include <QTimer>

namespace {

void installFromStart()
{
    QTimer::singleShot(0, qApp, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<fw::install::SetupWizard*>(window);
            if (!form)
                continue;
            wizard::walkToReady(*form, qEnvironmentVariable("FW_TEST_INSTALL_TO"), true);
            wizard::click(form->installButton);
            QCoreApplication::exit(form->currentPage() == form->finishPage ? 0 : 3);
            return;
        }
        QCoreApplication::exit(4);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFromStart)
