/*
 * Runs an installer window that shows one panel at a time and collects the user's choices for the
 * installation. The constructor builds the panels, wires the buttons and shows Panel1; from there
 * the Next and Back slots move along Panel1, Panel1_5, Panel2, Panel3 and Panel4. The destination
 * travels from Edit1 to Label20, and Install4Click passes Label20's text to installFiles. Cancel
 * and the window's close button share confirmExit, and cancelRequested_ asks a running
 * installation to stop.
 */
#include "setup/SetupForm.h"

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

// The administrator test is stored but not called here, so a replacement given through
// setAdminTest after construction still decides the folder in Next1_5Click.
TSetupForm::TSetupForm(PayloadReader payload, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      payload_(std::move(payload)), adminTest_(&fw::shell::UserIsAdmin)
{
    setWindowTitle("Setup-Zintra Framewright Converter");
    setWindowIcon(productIcon(48));
    setFixedSize(494, 358);
    setFont(windowFont());
    fillBackground(this, Qt::white);
    // The widget pointers have no initial value in the class, so the pages must exist before the
    // connects below use them.
    buildPages();

    connect(Next1, &QPushButton::clicked, this, &TSetupForm::Next1Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TSetupForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TSetupForm::RadioButton2Click);
    connect(Next1_5, &QPushButton::clicked, this, &TSetupForm::Next1_5Click);
    connect(Back1_5, &QPushButton::clicked, this, &TSetupForm::Back1_5Click);
    connect(Browse2, &QPushButton::clicked, this, &TSetupForm::Browse2Click);
    connect(Next2, &QPushButton::clicked, this, &TSetupForm::Next2Click);
    connect(Back2, &QPushButton::clicked, this, &TSetupForm::Back2Click);
    connect(Next3, &QPushButton::clicked, this, &TSetupForm::Next3Click);
    connect(Back3, &QPushButton::clicked, this, &TSetupForm::Back3Click);
    connect(Back4, &QPushButton::clicked, this, &TSetupForm::Back4Click);
    connect(Install4, &QPushButton::clicked, this, &TSetupForm::Install4Click);
    connect(Finish6, &QPushButton::clicked, this, &TSetupForm::Finish6Click);
    connect(test, &QPushButton::clicked, this, &TSetupForm::testClick);
    for (QPushButton* cancel : {Cancel1, Cancel1_5, Cancel2, Cancel3, Cancel4, Cancel5})
        connect(cancel, &QPushButton::clicked, this, &TSetupForm::CancelClick);

    X86Suffix = fw::shell::IsWindows64() ? " (x86)" : "";
    showPage(Panel1);
}

void TSetupForm::showPage(QWidget* page)
{
    // current_ is null on the first call, made by the constructor.
    if (current_)
        current_->hide();
    page->move(0, 0);
    page->show();
    page->raise();
    current_ = page;
}

QString TSetupForm::documentsSuggestion(const char* folderName) const
{
    QString documents = fw::shell::documentsFolder();
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + '/' + folderName;
}

void TSetupForm::Next1Click() { showPage(Panel1_5); }

void TSetupForm::RadioButton1Click() { Next1_5->setEnabled(true); }

void TSetupForm::RadioButton2Click() { Next1_5->setEnabled(false); }

void TSetupForm::Next1_5Click()
{
    // The slot is public and can be called without a click, so it checks the button itself: a
    // declined licence goes no further.
    if (!Next1_5->isEnabled())
        return;
    // The suffix is " (x86)" or empty, so an administrator is offered a folder under "/opt (x86)/"
    // or "/opt/"; other users get one under their documents folder.
    const QString folder = userIsAdmin() ? "/opt" + X86Suffix + "/Zintra Framewright Converter"
                                         : documentsSuggestion("Zintra Framewright Converter");
    Edit1->setText(folder);
    Label20->setText(folder);
    showPage(Panel2);
}

void TSetupForm::Back1_5Click() { showPage(Panel1); }

void TSetupForm::Browse2Click()
{
    QFileDialog dialog(this, "Select Destination Location:");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString desktop = fw::shell::desktopFolder();
    dialog.setDirectory(QDir(desktop).exists() ? desktop : QDir::homePath());
    // Cancelling the dialog leaves the typed destination as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    if (!chosen.isEmpty())
        Edit1->setText(QDir::toNativeSeparators(chosen));
}

void TSetupForm::Next2Click() { showPage(Panel3); }

void TSetupForm::Back2Click() { showPage(Panel1_5); }

void TSetupForm::Next3Click()
{
    // Install4Click reads Label20, so a later edit to Edit1 counts only after passing through here
    // again.
    Label20->setText(Edit1->text());
    FileLabel5->setText(Edit1->text());
    Tasks4->setVisible(CheckBox1->isChecked());
    showPage(Panel4);
}

void TSetupForm::Back3Click() { showPage(Panel2); }

void TSetupForm::Back4Click() { showPage(Panel3); }

void TSetupForm::Install4Click() { installFiles(Label20->text()); }

bool TSetupForm::confirmExit()
{
    const QString text = QString("Exit Setup is not complete") + QChar(0xFF0C)
                         + "If you exit now, the program will not be installed.\rYou may run setup again another "
                           "time to complete the installed.\rExit Setup?";
    return showMessage(this, "Tip", text, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// While files are being written, Yes stops the installation, which then
// takes away what it wrote before Setup ends.
void TSetupForm::CancelClick()
{
    if (!confirmExit())
        return;
    if (installing_) {
        // The window stays open and the event loop keeps running; only the flag is set for the
        // installation step to see.
        cancelRequested_ = true;
        return;
    }
    hide();
    QCoreApplication::quit();
}

void TSetupForm::closeEvent(QCloseEvent* event)
{
    // Panel6 closes without a question because && skips confirmExit there; on the other pages No
    // keeps the window open.
    if (current_ != Panel6 && !confirmExit()) {
        event->ignore();
    } else if (installing_) {
        cancelRequested_ = true;
        event->ignore();
    } else {
        event->accept();
        QCoreApplication::quit();
    }
}

void TSetupForm::Finish6Click()
{
    hide();
    // The name is appended without a separator, so InstallDir must already end with '/'.
    if (CheckBox3->isChecked())
        fw::shell::startDetached(InstallDir + "Framewright");
    QCoreApplication::quit();
}

} // namespace fw::install
