// The installation step: writes the carried files into the install folder the
// ready page names, and records everything placed in "Uninstall.txt". A run
// that fails or is cancelled takes away what it made, so nothing unlisted
// stays behind.
#include "setup/SetupWizard.h"

#include "platform/shell/RegistryStore.h"
#include "platform/shell/WholeFile.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/Pump.h"
#include "setup/kit/RemovalPlan.h"
#include "setup/kit/TipBox.h"
#include "setup/kit/UninstallList.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>

#include <utility>

namespace fw::install {
namespace {

void notice(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon)
{
    showMessage(parent, kSetupTitle, text, icon, QMessageBox::Ok);
}

// The same folder also when named through a link: the replaced installation's
// files must never be this one's.
bool sameFolder(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath(), canonicalB = QFileInfo(b).canonicalFilePath();
    return QDir::cleanPath(a) == QDir::cleanPath(b) || (!canonicalA.isEmpty() && canonicalA == canonicalB);
}

// Whether a new file can be made in `folder`; `why` says why not.
bool canWriteIn(const QString& folder, QString& why)
{
    QTemporaryFile probe(folder + "/.setup-XXXXXX");
    if (probe.open())
        return true;
    why = probe.errorString();
    return false;
}

} // namespace

void SetupWizard::installFiles(const QString& folder)
{
    // An empty or relative destination would land the files wherever the
    // installer happens to run: treat it as unusable.
    if (!QDir::isAbsolutePath(folder) || !makeFolder(folder)) {
        installFolderFailure();
        return;
    }
    installDir = QDir::cleanPath(folder) + '/';
    replaced_.clear();
    if (!checkDestination() || !replacesRegisteredInstallation())
        return;

    installing_ = true;
    cancelRequested_ = false;
    showPage(installingPage);
    installProgress->setRange(1, payloadTargets->count());
    installProgress->setValue(1);

    if (!makeFolder(installDir + "LibAV")) {
        abandonInstallation(QString("Setup could not create the folder \"%1LibAV\".").arg(installDir));
        return;
    }

    uninstallLines->clear();
    uninstallLines->addItem(kListHeader);
    for (int n = 1; n <= payloadTargets->count(); ++n) {
        pumpMessages();
        if (stopRequested())
            return;
        const QString target = installDir + payloadTargets->item(n - 1)->text();
        QString error;
        if (!writePayloadEntry(n, target, error)) {
            abandonInstallation(error);
            return;
        }
        currentFileLabel->setText(target);
        uninstallLines->addItem(target);
        installProgress->setValue(n);
        waitPumping(18);
    }
    if (stopRequested())
        return;

    installIcon();
    if (desktopIconCheck->isChecked())
        createDesktopShortcut(kProductName, installDir + kMainProgram);
    try {
        menuGroupButton->click();
    } catch (...) {
        // The Start Menu group is a convenience: the installation goes on without it.
    }

    uninstallLines->addItem(installDir + kListFile);
    QString error;
    if (!saveUninstallList(error)) {
        abandonInstallation(error);
        return;
    }
    // The values are written together or not at all: a failure leaves the
    // registration as it was, so undoing the files undoes the installation.
    try {
        writeRegistration();
    } catch (const fw::shell::RegistryError& e) {
        abandonInstallation(QString::fromStdString(e.what()));
        return;
    }
    installing_ = false;
    made_.clear();
    removeReplacedInstallation();
    showPage(finishPage);
}

// The folder must take new files before any is written, or the user would be
// left on the installing page with half an installation.
bool SetupWizard::checkDestination()
{
    QString why;
    for (const QString& folder : {installDir, installDir + "LibAV"}) {
        if (QFileInfo(folder).isDir() && !canWriteIn(folder, why)) {
            undoRun();
            backToDestination(QString("Setup cannot write to the folder\r%1\r(%2).\rPlease choose another folder.")
                                  .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), why),
                              documentsSuggestion("Zintra Framewright Converter"));
            return false;
        }
    }
    return true;
}

// One installation is registered at a time: installing into another folder
// takes the shortcuts and the registration away from the one there.
bool SetupWizard::replacesRegisteredInstallation()
{
    const auto registered = fw::shell::RegistryStore().readString(kUninstallKey, "InstallLocation");
    if (!registered || registered->isEmpty() || sameFolder(*registered, installDir))
        return true;
    const QString text = QString("Zintra Framewright Converter is already installed in\r%1\rReplace that "
                                 "installation with this one in\r%2 ?\rThe other installation is removed once this "
                                 "one is complete; files of your own there stay.")
                             .arg(QDir::cleanPath(*registered), QDir::cleanPath(installDir));
    if (showMessage(this, "Tip", text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        replaced_ = QDir::cleanPath(*registered) + '/';
        return true;
    }
    undoRun();
    readyPage->hide();
    showPage(destinationPage);
    destinationEdit->setText(QDir::cleanPath(*registered));
    return false;
}

// The replaced installation goes with its own list, as its uninstaller
// would take it, now that this one is complete: its shortcuts and icon
// already lead here and stay, and so does anything the list does not name.
// Left in place, it could only be removed by hand.
void SetupWizard::removeReplacedInstallation()
{
    const QString folder = std::exchange(replaced_, QString());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return; // gone already
    UninstallList list;
    std::optional<RemovalPlan> plan;
    if (list.load(folder + kListFile))
        plan = planRemoval(list.lines().mid(1), folder);
    const QString where = QString("The installation in\r%1\rwas replaced, but ").arg(QDir::cleanPath(folder));
    if (!plan) {
        notice(this, where + "its uninstall list is missing or damaged, so its files cannot be told from\rothers "
                             "and were left; you may delete them yourself.");
        return;
    }
    const QStringList stays = carryOut(*plan);
    if (!stays.isEmpty())
        notice(this, where + "these of its files could not be removed; you may delete them yourself:"
                         + pathLines(stays));
}

void SetupWizard::backToDestination(const QString& text, const QString& suggestion)
{
    notice(this, text);
    installingPage->hide();
    readyPage->hide();
    showPage(destinationPage);
    if (!suggestion.isEmpty())
        destinationEdit->setText(suggestion);
}

void SetupWizard::installFolderFailure()
{
    undoRun();
    backToDestination("Create folder failed ! \rPlease check your system privileges,if you don't convinced "
                      "that,you can setup to recommended directory.",
                      userIsAdmin() ? QString() : documentsSuggestion("Zintra Framewright Converter"));
}

// Nothing is installed anywhere but the chosen folder: what this run wrote
// goes again, and the user picks another folder, the documents suggested.
// An administrator gains nothing by running Setup as one: told so, the
// message says what to do instead.
void SetupWizard::abandonInstallation(const QString& cause)
{
    installing_ = false;
    undoRun();
    const QString text = userIsAdmin()
        ? "An installation error has occurred, so nothing was installed.\rThe reason is given below. Setup "
          "suggests another folder; keep it or choose\ryour own, make sure its disk has room, and click Next to "
          "try again."
        : "An installation error has occurred. This may be caused by\rcorrupted/damaged setup file, or insufficient "
          "privileges.\rSoftware will auto choosing another installation directory\rto continue.\r\rIf you still "
          "would like to install to original folder,\rplease ensure you run the installer with administrator\r"
          "privileges (right click and select Run as administrator).";
    backToDestination(text + "\r\r" + cause, documentsSuggestion("Zintrasoft"));
}

// Cancel on the installing page, once confirmed, stops the run here.
bool SetupWizard::stopRequested()
{
    if (!cancelRequested_)
        return false;
    installing_ = false;
    undoRun();
    hide();
    QCoreApplication::quit();
    return true;
}

bool SetupWizard::writePayloadEntry(int n, const QString& path, QString& error)
{
    const auto data = payload_ ? payload_(n) : std::nullopt;
    if (!data || n > kPayloadCount) {
        error = QString("Setup could not write \"%1\": the setup file is damaged.").arg(path);
        return false;
    }
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (kPayloadTargets[n - 1].executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return writeFile(path, [&](const QString& file) { return fw::shell::writeWholeFile(file, *data, &error, permissions); });
}

// Every line ends with CR LF, the last one too.
bool SetupWizard::saveUninstallList(QString& error)
{
    QByteArray text;
    for (int i = 0; i < uninstallLines->count(); ++i)
        text += QFile::encodeName(uninstallLines->item(i)->text()) + "\r\n";
    return writeFile(installDir + kListFile, [&](const QString& file) { return fw::shell::writeWholeFile(file, text, &error); });
}

bool SetupWizard::makeFolder(const QString& folder)
{
    QStringList missing;
    for (QString at = QDir::cleanPath(folder); !QFileInfo(at).isDir(); at = QFileInfo(at).path()) {
        if (QFileInfo(at).exists() || QFileInfo(at).isSymLink() || at == "/")
            return false; // a file, or a link to nowhere, in the way
        missing.prepend(at);
    }
    for (const QString& at : missing) {
        if (!QDir().mkdir(at))
            return false;
        made_ << at;
    }
    return true;
}

bool SetupWizard::writeFile(const QString& path, const std::function<bool(const QString&)>& write)
{
    const bool existed = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    const bool written = write(path);
    if (!existed && QFileInfo::exists(path))
        made_ << path;
    return written;
}

// Files go; folders go when empty. A file this run replaced stays: it belongs
// to the installation that was there before and is on its list.
void SetupWizard::undoRun()
{
    while (!made_.isEmpty()) {
        const QString path = made_.takeLast();
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir().rmdir(path);
        else
            QFile::remove(path);
    }
}

} // namespace fw::install
