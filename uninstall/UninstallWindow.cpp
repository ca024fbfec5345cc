#include "uninstall/UninstallWindow.h"

#include "platform/shell/FileDelete.h"
#include "platform/shell/ProcessList.h"
#include "platform/shell/ProgramManager.h"
#include "platform/shell/ProgramStart.h"
#include "platform/shell/RegistryStore.h"
#include "platform/shell/UserFolders.h"
#include "platform/shell/WholeFile.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/PageParts.h"
#include "setup/kit/ProductArt.h"
#include "setup/kit/Pump.h"
#include "setup/kit/TipBox.h"
#include "setup/kit/UninstallList.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

namespace fw::install {
namespace {

QString leftAlone(const QStringList& skipped)
{
    if (skipped.isEmpty())
        return {};
    return "\r\rThese lines of the uninstall list do not name files of this installation; they were left alone:"
           + pathLines(skipped);
}

} // namespace

UninstallWindow::UninstallWindow(const QString& executablePath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    buildWindow();
    if (QFileInfo(executablePath).fileName() == kUninstaller)
        startStageOne(executablePath);
    else
        startStageTwo(executablePath);
}

void UninstallWindow::buildWindow()
{
    setWindowTitle(kUninstallTitle);
    setWindowIcon(productIcon(48));
    setFixedSize(496, 360);
    setFont(windowFont());
    fillBackground(this, QColor(240, 240, 240));

    auto* panel = new QWidget(this);
    panel->setGeometry(0, 0, 496, 312);
    fillBackground(panel, Qt::white);
    placeHeader(panel, "Uninstall Status", "Please wait while Framewright is removed from your computer.");
    placeLabel(panel, "Uninstall Framewright...", 40, 92);
    currentFileLabel = placeLabel(panel, "/opt/Framewright/Framewright", 40, 114);
    currentFileLabel->setFixedWidth(416);
    progressBar = new QProgressBar(panel);
    progressBar->setGeometry(40, 136, 410, 17);
    progressBar->setTextVisible(false);
    placeRule(this, 312);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setGeometry(408, 328, 75, 23);
    connect(cancelButton, &QPushButton::clicked, this, &UninstallWindow::onCancelClicked);

    listLines = new QListWidget(this);
    listLines->hide();
    removalTimer = new QTimer(this);
    removalTimer->setInterval(1000);
    connect(removalTimer, &QTimer::timeout, this, &UninstallWindow::onRemovalTimer);
}

// Only the installation's own program counts: a program of another name, or
// one run from a build or another folder, does not hold these files.
bool UninstallWindow::mainProgramRunning(const QString& installDir)
{
    const QFileInfo program(installDir + kMainProgram);
    const QString file = program.exists() ? program.canonicalFilePath() : program.absoluteFilePath();
    return fw::shell::runningProgramFiles().contains(file);
}

void UninstallWindow::startStageOne(const QString& executablePath)
{
    if (showMessage(nullptr, "Tip",
                    "Are you sure you want to completely remove Zintra Framewright and all of it's components?",
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        abort = true;
        ended_ = true;
        return;
    }
    const QString ownFolder = QFileInfo(executablePath).absolutePath() + '/';
    if (!isRegisteredInstallation(ownFolder))
        return;
    if (mainProgramRunning(ownFolder)) {
        abort = running = true;
        return;
    }
    // The copy goes into a folder of our own inside the temporary folder: a
    // fixed name in a folder every user can write to could be planted by
    // someone else and then be started with our rights.
    const QByteArray pattern = QFile::encodeName(fw::shell::tempFolder() + "/ZintraUninstall-XXXXXX");
    QByteArray folder = pattern;
    ended_ = true;
    if (!mkdtemp(folder.data())) {
        abort = true;
        showMessage(nullptr, kUninstallTitle, "Uninstall error!", QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    const QString temp = QFile::decodeName(folder) + '/';
    const QString copy = temp + kUninstallerCopy;
    // Without its list the copy reports the error itself; a list cut short
    // by a full disk must not reach it as a shorter list.
    fw::shell::copyWholeFile(ownFolder + kListFile, temp + kListFile);
    if (!fw::shell::copyWholeFile(executablePath, copy, nullptr, QFile::ReadOwner | QFile::ExeOwner)
        || !fw::shell::startDetached(copy)) {
        abort = true;
        showMessage(nullptr, kUninstallTitle, "Uninstall error!", QMessageBox::NoIcon, QMessageBox::Ok);
    }
}

// The registration names the installation to remove. An uninstaller in any
// other folder belongs to a moved or copied installation: removing the
// registered one's entries would leave its own files behind, reported as
// removed, so it removes nothing and says what to do instead. Without a
// registration stage two tells so.
bool UninstallWindow::isRegisteredInstallation(const QString& ownFolder)
{
    const auto registered = fw::shell::RegistryStore().readString(kUninstallKey, "InstallLocation");
    if (!registered || registered->isEmpty())
        return true;
    const QString installed = QFileInfo(*registered).canonicalFilePath();
    if (!installed.isEmpty() && installed == QFileInfo(ownFolder).canonicalFilePath())
        return true;
    refuse("Uninstall error!\rZintra Framewright Converter is registered as installed in\r" + QDir::cleanPath(*registered)
           + "\rbut this uninstaller is in\r" + QDir::cleanPath(ownFolder)
           + "\rThe installation was moved or copied. Nothing was removed.\rMove the folder back and run the "
             "uninstaller there, or install again into this folder\rand then uninstall it.");
    return false;
}

// Everything is checked before anything is removed: a list that is not what
// Setup wrote for the registered installation removes nothing.
void UninstallWindow::startStageTwo(const QString& executablePath)
{
    const QString list = QFileInfo(executablePath).absolutePath() + '/' + kListFile;
    if (!loadList(list)) {
        refuse("Uninstall error!");
        return;
    }
    const auto installDir = fw::shell::RegistryStore().readString(kUninstallKey, "InstallLocation");
    if (!installDir || installDir->isEmpty()) {
        refuse("Uninstall error!\rZintra Framewright Converter is not registered as installed, so its files "
               "cannot be told\rfrom others. Nothing was removed.");
        return;
    }
    QStringList lines;
    for (int i = 1; i < listLines->count(); ++i)
        lines << listLines->item(i)->text();
    const auto plan = planRemoval(lines, *installDir);
    if (!plan) {
        refuse("Uninstall error!\rThe uninstall list is damaged or belongs to another installation: it is not the "
               "list\rSetup wrote for the installation in\r" + *installDir + "\rNothing was removed.");
        return;
    }
    plan_ = *plan;
}

void UninstallWindow::refuse(const QString& text)
{
    abort = true;
    ended_ = true;
    showMessage(nullptr, kUninstallTitle, text, QMessageBox::NoIcon, QMessageBox::Ok);
}

// The window keeps the lines in its hidden list box, header first.
bool UninstallWindow::loadList(const QString& file)
{
    UninstallList list;
    const bool ok = list.load(file);
    listLines->clear();
    listLines->addItems(list.lines());
    return ok;
}

void UninstallWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    removalTimer->start();
}

// Before the removal starts, Cancel ends the uninstaller; once files go it is
// disabled, so it never seems to stop what it cannot.
void UninstallWindow::onCancelClicked()
{
    if (removing_)
        return;
    removalTimer->stop();
    abort = true;
    close();
}

void UninstallWindow::closeEvent(QCloseEvent* event)
{
    if (removing_) {
        event->ignore();
        return;
    }
    removalTimer->stop();
    abort = true;
    event->accept();
}

void UninstallWindow::onRemovalTimer()
{
    removalTimer->stop();
    if (running) {
        showMessage(this, "Tip", QString("Framewright Runing") + QChar(0xFF0C) + "Can't Uninstall!",
                    QMessageBox::Critical, QMessageBox::Ok);
        close();
        return;
    }
    if (abort)
        return;
    removeEverything();
}

void UninstallWindow::removeEverything()
{
    progressBar->setRange(1, int(std::max<qsizetype>(1, plan_.remove.size() + 1)));
    progressBar->reset();
    show();
    pumpMessages();
    waitPumping(200);

    fw::shell::ProgramManager progman;
    if (!progman.open("ProgMan", "progman")) {
        showMessage(this, kUninstallTitle, "Can not delete program item,Uninstall not be complete.",
                    QMessageBox::NoIcon, QMessageBox::Ok);
        close();
        return;
    }
    removing_ = true;
    cancelButton->setEnabled(false);

    // A file held open or protected stays, and so does one whose place was
    // changed since the plan was made; they are named below.
    int k = 0;
    QStringList stays = carryOut(plan_, [&](const QString& path) {
        currentFileLabel->setText(path);
        progressBar->setValue(++k);
        waitPumping(10);
        pumpMessages();
    });
    // The group's entries are gone by now; the group goes too unless the user keeps something in it.
    progman.execute(QString("[DeleteGroup(") + kGroupName + ")]");
    progman.close();

    // The registration goes last, and only with everything else: while
    // something stays, running the uninstaller again can finish the work.
    if (stays.isEmpty()) {
        if (!fw::shell::RegistryStore().deleteKey(kUninstallKey))
            stays << "the uninstall registration";
        progressBar->setValue(progressBar->maximum());
    }
    removing_ = false;

    if (stays.isEmpty()) {
        showMessage(this, "Tip", "Zintra Framewright was successfully removed from your computer." + leftAlone(plan_.skipped),
                    QMessageBox::Question, QMessageBox::Ok);
        QDesktopServices::openUrl(QUrl(kProductPage));
    } else {
        showMessage(this, kUninstallTitle,
                    "Zintra Framewright could not be removed completely. These files stay:" + pathLines(stays)
                        + "\rClose any program that uses them and run the uninstaller again."
                        + leftAlone(plan_.skipped),
                    QMessageBox::Warning, QMessageBox::Ok);
    }
    pumpMessages();
    close();
}

} // namespace fw::install
