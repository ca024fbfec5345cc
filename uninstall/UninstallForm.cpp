/*
 * Runs the uninstaller in two stages, chosen by the name of the running executable. Stage one asks
 * for confirmation, stops if the main program is running, then copies the executable and its list
 * into a new temporary folder and starts the copy. Stage two loads the list; once the form is
 * shown, a timer starts the removal of the program group, the registry key and the listed files.
 * The constructor's result reaches the timer handler through abort and running.
 */
#include "uninstall/UninstallForm.h"

#include "platform/shell/FileDelete.h"
#include "platform/shell/ProcessList.h"
#include "platform/shell/ProgramManager.h"
#include "platform/shell/ProgramStart.h"
#include "platform/shell/RegistryStore.h"
#include "platform/shell/UserFolders.h"
#include "setup/kit/InstallNames.h"
#include "setup/kit/PageParts.h"
#include "setup/kit/ProductArt.h"
#include "setup/kit/Pump.h"
#include "setup/kit/TipBox.h"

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
TUninstallForm::TUninstallForm(const QString& executablePath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    buildWindow();
    // Any other name leads to stage two, so kUninstallerCopy must differ from kUninstaller, or the
    // copy would begin with stage one again.
    if (QFileInfo(executablePath).fileName() == kUninstaller)
        startStageOne(executablePath);
    else
        startStageTwo(executablePath);
}

void TUninstallForm::buildWindow()
{
    setWindowTitle(kUninstallTitle);
    setWindowIcon(productIcon(48));
    setFixedSize(496, 360);
    setFont(windowFont());
    fillBackground(this, QColor(240, 240, 240));

    auto* panel = new QWidget(this);
    // The white panel takes the top 312 of 360 pixels; the strip of 48 below the rule holds the
    // button.
    panel->setGeometry(0, 0, 496, 312);
    fillBackground(panel, Qt::white);
    placeHeader(panel, "Uninstall Status", "Please wait while Framewright is removed from your computer.");
    placeLabel(panel, "Uninstall Framewright...", 40, 92);
    FileLabel = placeLabel(panel, "/opt/Framewright/Framewright", 40, 114);
    FileLabel->setFixedWidth(416);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setGeometry(40, 136, 410, 17);
    ProgressBar1->setTextVisible(false);
    placeRule(this, 312);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(408, 328, 75, 23);
    // Cancel has no action: once started, the removal runs to its end.

    ListBox1 = new QListWidget(this);
    // Never seen by the user: it stores the list's lines, with the header in row 0 and the paths
    // from row 1.
    ListBox1->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TUninstallForm::Timer1Timer);
}

bool TUninstallForm::mainProgramRunning() const
{
    for (const QString& name : fw::shell::runningExecutableNames())
        if (name.contains(kMainProgram, Qt::CaseSensitive))
            return true;
    return false;
}

void TUninstallForm::startStageOne(const QString& executablePath)
{
    if (showMessage(nullptr, "Tip",
                    "Are you sure you want to completely remove Zintra Framewright and all of it's components?",
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        abort = true;
        ended_ = true;
        return;
    }
    if (mainProgramRunning()) {
        // Only flags are set here; Timer1Timer shows the message and closes the form once it is
        // visible. Unlike the other exits of this stage, this one does not set ended_.
        abort = running = true;
        return;
    }
    // The copy goes into a folder of our own inside the temporary folder: a
    // fixed name in a folder every user can write to could be planted by
    // someone else and then be started with our rights.
    const QByteArray pattern = QFile::encodeName(fw::shell::tempFolder() + "/ZintraUninstall-XXXXXX");
    QByteArray folder = pattern;
    // Set before the outcome is known, because this process has no further part either way: the
    // started copy carries on, or the error is reported here.
    ended_ = true;
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and creates
    // the folder with access for its owner alone. It returns null on failure.
    if (!mkdtemp(folder.data())) {
        abort = true;
        showMessage(nullptr, kUninstallTitle, "Uninstall error!", QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    const QString temp = QFile::decodeName(folder) + '/';
    const QString copy = temp + kUninstallerCopy;
    const QString ownFolder = QFileInfo(executablePath).absolutePath() + '/';
    // Without its list the copy reports the error itself.
    QFile::copy(ownFolder + kListFile, temp + kListFile);
    // The copy is started only if copying succeeded. QFile::copy also carries over the
    // permissions, which keeps the copy executable.
    if (!QFile::copy(executablePath, copy) || !fw::shell::startDetached(copy)) {
        abort = true;
        showMessage(nullptr, kUninstallTitle, "Uninstall error!", QMessageBox::NoIcon, QMessageBox::Ok);
    }
}

void TUninstallForm::startStageTwo(const QString& executablePath)
{
    // The list is looked for beside the running executable, which for the copy is the temporary
    // folder that stage one filled.
    const QString list = QFileInfo(executablePath).absolutePath() + '/' + kListFile;
    if (!loadList(list)) {
        abort = true;
        ended_ = true;
        showMessage(nullptr, kUninstallTitle, "Uninstall error!", QMessageBox::NoIcon, QMessageBox::Ok);
    }
}

// Lines end with CR LF; a last line without one still counts.
bool TUninstallForm::loadList(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    ListBox1->clear();
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Paths are stored as bytes in the file system's encoding, so decodeName turns them into
        // text.
        ListBox1->addItem(QFile::decodeName(line));
    }
    // An empty file or a different first line is refused, so removeEverything can rely on row 0
    // being the header.
    return ListBox1->count() > 0 && ListBox1->item(0)->text() == kListHeader;
}

void TUninstallForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer is started here and not in the constructor, so a form that is never shown removes
    // nothing.
    Timer1->start();
}

void TUninstallForm::Timer1Timer()
{
    // Stopped first, because the message box and the pumping below process events, and a repeating
    // timer would enter this handler again.
    Timer1->stop();
    if (running) {
        showMessage(this, "Tip", QString("Framewright Runing") + QChar(0xFF0C) + "Can't Uninstall!",
                    QMessageBox::Critical, QMessageBox::Ok);
        close();
        return;
    }
    // By now the user has either declined or already seen the error message.
    if (abort)
        return;
    removeEverything();
}

void TUninstallForm::removeEverything()
{
    // A header and three paths give the range 1..3, matching the row numbers used as progress
    // below. The lower bound of 1 covers a list with only a header.
    ProgressBar1->setRange(1, std::max(1, ListBox1->count() - 1));
    ProgressBar1->reset();
    show();
    // This runs inside a timer handler, so the window repaints only when events are pumped by
    // hand.
    pumpMessages();
    waitPumping(200);

    fw::shell::ProgramManager progman;
    // Opened before anything is deleted: a failure here leaves the group, the registry key and the
    // files in place.
    if (!progman.open("ProgMan", "progman")) {
        showMessage(this, kUninstallTitle, "Can not delete program item,Uninstall not be complete.",
                    QMessageBox::NoIcon, QMessageBox::Ok);
        close();
        return;
    }
    progman.execute(QString("[DeleteGroup(") + kGroupName + ")]");
    progman.close();
    fw::shell::RegistryStore().deleteKey(kUninstallKey);

    // Starts at 1 to skip the header, which is not a path.
    for (int k = 1; k < ListBox1->count(); ++k) {
        const QString path = ListBox1->item(k)->text();
        FileLabel->setText(path);
        fw::shell::deleteForGood(path); // a file already gone or held open is passed over
        ProgressBar1->setValue(k);
        waitPumping(10);
        pumpMessages();
    }

    showMessage(this, "Tip", "Zintra Framewright was successfully removed from your computer.",
                QMessageBox::Question, QMessageBox::Ok);
    QDesktopServices::openUrl(QUrl(kProductPage));
    pumpMessages();
    close();
}

} // namespace fw::install
