/*
 * Drives the setup wizard from its welcome page to the start of the installation, and out again
 * through Finish, Cancel or the close button. Page changes here go through showPage, which keeps
 * current_ naming the visible page; closeEvent relies on that to recognise the finish page.
 * Leaving the licence page fills in a suggested folder, leaving the tasks page copies the final
 * choice to the ready page, and installFiles gets its folder from there. While installing_ is set,
 * a confirmed exit only raises cancelRequested_ and the window stays open.
 */
#include "setup/SetupWizard.h"

#include "platform/shell/Administrator.h"
#include "platform/shell/ProgramStart.h"
#include "platform/shell/UserFolders.h"
#include "setup/kit/PageParts.h"
#include "setup/kit/ProductArt.h"
#include "setup/kit/TipBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fw::install {

SetupWizard::SetupWizard(PayloadReader payload, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      payload_(std::move(payload)), adminTest_(&fw::shell::UserIsAdmin)
{
    setWindowTitle("Setup-Zintra Framewright Converter");
    setWindowIcon(productIcon(48));
    // Must match kWidth and kHeight in setup/SetupPages.cpp, since the pages are laid out at fixed
    // pixel positions for 494 by 358.
    setFixedSize(494, 358);
    // Set before buildPages, which measures wrapped labels as it creates them.
    setFont(windowFont());
    fillBackground(this, Qt::white);
    buildPages();

    connect(welcomeNextButton, &QPushButton::clicked, this, &SetupWizard::onWelcomeNextClicked);
    connect(acceptRadio, &QRadioButton::clicked, this, &SetupWizard::onAcceptClicked);
    connect(declineRadio, &QRadioButton::clicked, this, &SetupWizard::onDeclineClicked);
    connect(licenceNextButton, &QPushButton::clicked, this, &SetupWizard::onLicenceNextClicked);
    connect(licenceBackButton, &QPushButton::clicked, this, &SetupWizard::onLicenceBackClicked);
    connect(browseButton, &QPushButton::clicked, this, &SetupWizard::onBrowseClicked);
    connect(destinationNextButton, &QPushButton::clicked, this, &SetupWizard::onDestinationNextClicked);
    connect(destinationBackButton, &QPushButton::clicked, this, &SetupWizard::onDestinationBackClicked);
    connect(tasksNextButton, &QPushButton::clicked, this, &SetupWizard::onTasksNextClicked);
    connect(tasksBackButton, &QPushButton::clicked, this, &SetupWizard::onTasksBackClicked);
    connect(readyBackButton, &QPushButton::clicked, this, &SetupWizard::onReadyBackClicked);
    connect(installButton, &QPushButton::clicked, this, &SetupWizard::onInstallClicked);
    connect(finishButton, &QPushButton::clicked, this, &SetupWizard::onFinishClicked);
    connect(menuGroupButton, &QPushButton::clicked, this, &SetupWizard::onMenuGroupClicked);
    // One slot serves the six Cancel buttons; it tells a running installation apart by
    // installing_, not by the sender.
    for (QPushButton* cancel : {welcomeCancelButton, licenceCancelButton, destinationCancelButton, tasksCancelButton, readyCancelButton, installingCancelButton})
        connect(cancel, &QPushButton::clicked, this, &SetupWizard::onCancelClicked);

    x86Suffix = fw::shell::IsWindows64() ? " (x86)" : "";
    showPage(welcomePage);
}

// Swaps the visible page. In the constructor the window itself is not visible yet, so show()
// merely marks the page to appear with it.
void SetupWizard::showPage(QWidget* page)
{
    if (current_)
        current_->hide();
    page->move(0, 0);
    page->show();
    page->raise();
    current_ = page;
}

QString SetupWizard::documentsSuggestion(const char* folderName) const
{
    QString documents = fw::shell::documentsFolder();
    // An empty documents path would turn the result into "/" plus the folder name, at the root of
    // the file system; the home folder takes its place.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + '/' + folderName;
}

void SetupWizard::onWelcomeNextClicked() { showPage(licencePage); }

// Together with onDeclineClicked this keeps the button in step with the radio buttons, and
// onLicenceNextClicked relies on that state.
void SetupWizard::onAcceptClicked() { licenceNextButton->setEnabled(true); }

void SetupWizard::onDeclineClicked() { licenceNextButton->setEnabled(false); }

void SetupWizard::onLicenceNextClicked()
{
    if (!licenceNextButton->isEnabled())
        return;
    // Runs on each pass, so going back to the licence and forward again replaces a folder chosen
    // earlier with the suggestion.
    const QString folder = userIsAdmin() ? "/opt" + x86Suffix + "/Zintra Framewright Converter"
                                         : documentsSuggestion("Zintra Framewright Converter");
    destinationEdit->setText(folder);
    readyDestinationLabel->setText(folder);
    showPage(destinationPage);
}

void SetupWizard::onLicenceBackClicked() { showPage(welcomePage); }

void SetupWizard::onBrowseClicked()
{
    QFileDialog dialog(this, "Select Destination Location:");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString desktop = fw::shell::desktopFolder();
    // Browsing starts at the desktop if that folder exists, otherwise at the home folder.
    dialog.setDirectory(QDir(desktop).exists() ? desktop : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    if (!chosen.isEmpty())
        destinationEdit->setText(QDir::toNativeSeparators(chosen));
}

void SetupWizard::onDestinationNextClicked() { showPage(tasksPage); }

void SetupWizard::onDestinationBackClicked() { showPage(licencePage); }

void SetupWizard::onTasksNextClicked()
{
    readyDestinationLabel->setText(destinationEdit->text());
    currentFileLabel->setText(destinationEdit->text());
    readyTasks->setVisible(desktopIconCheck->isChecked());
    showPage(readyPage);
}

void SetupWizard::onTasksBackClicked() { showPage(destinationPage); }

void SetupWizard::onReadyBackClicked() { showPage(tasksPage); }

// Installs to the folder shown on the ready page, which onTasksNextClicked copied from
// destinationEdit.
void SetupWizard::onInstallClicked() { installFiles(readyDestinationLabel->text()); }

bool SetupWizard::confirmExit()
{
    const QString text = QString("Exit Setup is not complete") + QChar(0xFF0C)
                         + "If you exit now, the program will not be installed.\rYou may run setup again another "
                           "time to complete the installed.\rExit Setup?";
    // Any answer but Yes counts as staying in Setup.
    return showMessage(this, "Tip", text, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// While files are being written, Yes stops the installation, which then
// takes away what it wrote before Setup ends.
void SetupWizard::onCancelClicked()
{
    if (!confirmExit())
        return;
    if (installing_) {
        cancelRequested_ = true;
        return;
    }
    hide();
    QCoreApplication::quit();
}

void SetupWizard::closeEvent(QCloseEvent* event)
{
    if (current_ != finishPage && !confirmExit()) {
        event->ignore();
    } else if (installing_) {
        // The close is refused even after Yes, because the installation is still under way and has
        // to see the flag first.
        cancelRequested_ = true;
        event->ignore();
    } else {
        event->accept();
        QCoreApplication::quit();
    }
}

void SetupWizard::onFinishClicked()
{
    hide();
    // hide() leaves the check box state untouched, so it can still be read. installDir must end
    // with '/': "/opt/a/" gives "/opt/a/Framewright".
    if (launchCheck->isChecked())
        fw::shell::startDetached(installDir + "Framewright");
    QCoreApplication::quit();
}

} // namespace fw::install
