// The installation step: writes the carried files into the install folder,
// falls back to a folder under the documents when that fails, and records
// everything placed in "Uninstall.txt".
#include "setup/SetupForm.h"

#include "platform/shell/RegistryStore.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/Pump.h"
#include "setup/kit/TipBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace fw::install {
namespace {

void notice(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon)
{
    showMessage(parent, kSetupTitle, text, icon, QMessageBox::Ok);
}

} // namespace

void TSetupForm::installFiles(const QString& folder, bool fallback)
{
    InstallDir = folder;
    // An empty or relative destination would land the files wherever the
    // installer happens to run, or in the root folder: treat it as unusable.
    if (!QDir::isAbsolutePath(InstallDir) || (!QDir(InstallDir).exists() && !QDir().mkpath(InstallDir))) {
        installFolderFailure();
        return;
    }

    showPage(Panel5);
    ProgressBar1->setRange(1, ListBox1->count());
    ProgressBar1->setValue(1);
    if (!InstallDir.endsWith('/'))
        InstallDir += '/';

    const QString libav = InstallDir + "LibAV";
    if (!QDir(libav).exists() && ::mkdir(QFile::encodeName(libav).constData(), 0755) != 0) {
        notice(this, QString::fromLocal8Bit(std::strerror(errno)), QMessageBox::Critical);
        return;
    }

    ListBox2->clear();
    ListBox2->addItem(kListHeader);
    for (int n = 1; n <= ListBox1->count(); ++n) {
        pumpMessages();
        const QString target = InstallDir + ListBox1->item(n - 1)->text();
        if (!writePayloadEntry(n, target)) {
            payloadFailure(fallback);
            return;
        }
        FileLabel5->setText(target);
        ListBox2->addItem(target);
        ProgressBar1->setValue(n);
        waitPumping(18);
    }

    if (CheckBox1->isChecked())
        CreateDesktopShortcut(kProductName, InstallDir + kMainProgram);
    try {
        test->click();
    } catch (...) {
        // The Start Menu group is a convenience: the installation goes on without it.
    }

    const QString list = InstallDir + kListFile;
    ListBox2->addItem(list);
    QString error;
    if (!saveUninstallList(error)) {
        notice(this, error, QMessageBox::Critical);
        return;
    }
    try {
        writeRegistration();
    } catch (const fw::shell::RegistryError& e) {
        notice(this, QString::fromStdString(e.what()), QMessageBox::Critical);
        return;
    }
    showPage(Panel6);
}

bool TSetupForm::writePayloadEntry(int n, const QString& path)
{
    const auto data = payload_ ? payload_(n) : std::nullopt;
    if (!data || n > kPayloadCount)
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data->data(), data->size()) != data->size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (kPayloadTargets[n - 1].executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(path, permissions);
}

void TSetupForm::installFolderFailure()
{
    notice(this, "Create folder failed ! \rPlease check your system privileges,if you don't convinced that,you can "
                 "setup to recommended directory.");
    Panel4->hide();
    showPage(Panel2);
    if (!userIsAdmin())
        Edit1->setText(documentsSuggestion("Zintra Framewright Converter"));
}

// An administrator is moved to the documents folder once, without a word; a
// second failure there is reported like anyone else's, so it never loops.
void TSetupForm::payloadFailure(bool fallback)
{
    const QString documents = documentsSuggestion("Zintrasoft");
    if (userIsAdmin() && !fallback) {
        Edit1->setText(documents);
        Label20->setText(documents);
        FileLabel5->setText(documents);
        installFiles(documents, true);
        return;
    }
    notice(this, "An installation error has occurred. This may be caused by\rcorrupted/damaged setup file, or "
                 "insufficient privileges.\rSoftware will auto choosing another installation directory\rto "
                 "continue.\r\rIf you still would like to install to original folder,\rplease ensure you run the "
                 "installer with administrator\rprivileges (right click and select Run as administrator).");
    Panel5->hide();
    Panel4->hide();
    showPage(Panel2);
    Edit1->setText(documents);
}

// Every line ends with CR LF, the last one too.
bool TSetupForm::saveUninstallList(QString& error) const
{
    QSaveFile out(InstallDir + kListFile);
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
}

} // namespace fw::install
