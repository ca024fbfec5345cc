// The installation step: writes the carried files into the install folder the
// ready page names, and records everything placed in "Uninstall.txt". A run
// that fails or is cancelled takes away what it made, so nothing unlisted
// stays behind.
#include "setup/SetupForm.h"

#include "platform/shell/RegistryStore.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/Pump.h"
#include "setup/kit/TipBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryFile>

namespace fw::install {
namespace {

void notice(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon)
{
    showMessage(parent, kSetupTitle, text, icon, QMessageBox::Ok);
}

bool sameFolder(const QString& a, const QString& b) { return QDir::cleanPath(a) == QDir::cleanPath(b); }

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

void TSetupForm::installFiles(const QString& folder)
{
    // An empty or relative destination would land the files wherever the
    // installer happens to run: treat it as unusable.
    if (!QDir::isAbsolutePath(folder) || !makeFolder(folder)) {
        installFolderFailure();
        return;
    }
    InstallDir = QDir::cleanPath(folder) + '/';
    if (!checkDestination() || !replacesRegisteredInstallation())
        return;

    installing_ = true;
    cancelRequested_ = false;
    showPage(Panel5);
    ProgressBar1->setRange(1, ListBox1->count());
    ProgressBar1->setValue(1);

    if (!makeFolder(InstallDir + "LibAV")) {
        abandonInstallation(QString("Setup could not create the folder \"%1LibAV\".").arg(InstallDir));
        return;
    }

    ListBox2->clear();
    ListBox2->addItem(kListHeader);
    for (int n = 1; n <= ListBox1->count(); ++n) {
        pumpMessages();
        if (stopRequested())
            return;
        const QString target = InstallDir + ListBox1->item(n - 1)->text();
        QString error;
        if (!writePayloadEntry(n, target, error)) {
            abandonInstallation(QString("Setup could not write \"%1\": %2").arg(target, error));
            return;
        }
        FileLabel5->setText(target);
        ListBox2->addItem(target);
        ProgressBar1->setValue(n);
        waitPumping(18);
    }
    if (stopRequested())
        return;

    installIcon();
    if (CheckBox1->isChecked())
        CreateDesktopShortcut(kProductName, InstallDir + kMainProgram);
    try {
        test->click();
    } catch (...) {
        // The Start Menu group is a convenience: the installation goes on without it.
    }

    ListBox2->addItem(InstallDir + kListFile);
    QString error;
    if (!saveUninstallList(error)) {
        abandonInstallation(QString("Setup could not save \"%1%2\": %3").arg(InstallDir, kListFile, error));
        return;
    }
    const bool registered = fw::shell::RegistryStore().keyExists(kUninstallKey);
    try {
        writeRegistration();
    } catch (const fw::shell::RegistryError& e) {
        if (!registered)
            fw::shell::RegistryStore().deleteKey(kUninstallKey);
        abandonInstallation(QString::fromStdString(e.what()));
        return;
    }
    installing_ = false;
    made_.clear();
    showPage(Panel6);
}

// The folder must take new files before any is written, or the user would be
// left on the installing page with half an installation.
bool TSetupForm::checkDestination()
{
    QString why;
    for (const QString& folder : {InstallDir, InstallDir + "LibAV"}) {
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
bool TSetupForm::replacesRegisteredInstallation()
{
    const auto registered = fw::shell::RegistryStore().readString(kUninstallKey, "InstallLocation");
    if (!registered || registered->isEmpty() || sameFolder(*registered, InstallDir))
        return true;
    const QString text = QString("Zintra Framewright Converter is already installed in\r%1\rReplace that "
                                 "installation with this one in\r%2 ?\rThe files in the other folder stay; you "
                                 "may delete them yourself.")
                             .arg(QDir::cleanPath(*registered), QDir::cleanPath(InstallDir));
    if (showMessage(this, "Tip", text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        return true;
    undoRun();
    Panel4->hide();
    showPage(Panel2);
    Edit1->setText(QDir::cleanPath(*registered));
    return false;
}

void TSetupForm::backToDestination(const QString& text, const QString& suggestion)
{
    notice(this, text);
    Panel5->hide();
    Panel4->hide();
    showPage(Panel2);
    if (!suggestion.isEmpty())
        Edit1->setText(suggestion);
}

void TSetupForm::installFolderFailure()
{
    undoRun();
    backToDestination("Create folder failed ! \rPlease check your system privileges,if you don't convinced "
                      "that,you can setup to recommended directory.",
                      userIsAdmin() ? QString() : documentsSuggestion("Zintra Framewright Converter"));
}

// Nothing is installed anywhere but the chosen folder: what this run wrote
// goes again, and the user picks another folder, the documents suggested.
void TSetupForm::abandonInstallation(const QString& cause)
{
    installing_ = false;
    undoRun();
    backToDestination("An installation error has occurred. This may be caused by\rcorrupted/damaged setup file, "
                      "or insufficient privileges.\rSoftware will auto choosing another installation directory\rto "
                      "continue.\r\rIf you still would like to install to original folder,\rplease ensure you run "
                      "the installer with administrator\rprivileges (right click and select Run as administrator)."
                      "\r\r" + cause,
                      documentsSuggestion("Zintrasoft"));
}

// Cancel on the installing page, once confirmed, stops the run here.
bool TSetupForm::stopRequested()
{
    if (!cancelRequested_)
        return false;
    installing_ = false;
    undoRun();
    hide();
    QCoreApplication::quit();
    return true;
}

bool TSetupForm::writePayloadEntry(int n, const QString& path, QString& error)
{
    const auto data = payload_ ? payload_(n) : std::nullopt;
    if (!data || n > kPayloadCount) {
        error = "the setup file is damaged";
        return false;
    }
    return writeFile(path, [&](const QString& file) {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(data->data(), data->size()) != data->size()) {
            error = out.errorString();
            out.cancelWriting();
            return false;
        }
        if (!out.commit()) {
            error = out.errorString();
            return false;
        }
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (kPayloadTargets[n - 1].executable)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        if (!QFile::setPermissions(file, permissions)) {
            error = "its permissions cannot be set";
            return false;
        }
        return true;
    });
}

// Every line ends with CR LF, the last one too.
bool TSetupForm::saveUninstallList(QString& error)
{
    return writeFile(InstallDir + kListFile, [&](const QString& file) {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            error = out.errorString();
            return false;
        }
        for (int i = 0; i < ListBox2->count(); ++i)
            out.write(QFile::encodeName(ListBox2->item(i)->text()) + "\r\n");
        if (!out.commit()) {
            error = out.errorString();
            return false;
        }
        return true;
    });
}

bool TSetupForm::makeFolder(const QString& folder)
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

bool TSetupForm::writeFile(const QString& path, const std::function<bool(const QString&)>& write)
{
    const bool existed = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    const bool written = write(path);
    if (!existed && QFileInfo::exists(path))
        made_ << path;
    return written;
}

// Files go; folders go when empty. A file this run replaced stays: it belongs
// to the installation that was there before and is on its list.
void TSetupForm::undoRun()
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
