#pragma once

#include "platform/shell/DesktopEntry.h"
#include "setup/PayloadTable.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace fw::install {

// The caption of the installer's own notices.
inline constexpr const char* kSetupTitle = "Setup-Zintra Framewright";

// The installer's wizard window: seven pages shown one at a time, the
// installation step that writes the carried files, the shortcuts and the
// uninstall registration.
class TSetupForm : public QWidget {
    Q_OBJECT
public:
    explicit TSetupForm(PayloadReader payload, QWidget* parent = nullptr);

    // Lets tests stand in for the administrator test.
    void setAdminTest(std::function<bool()> test) { adminTest_ = std::move(test); }

    QString InstallDir; // ends with '/' once files are written
    QString X86Suffix;

    QWidget *Panel1, *Panel1_5, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6;
    QPushButton *Next1, *Cancel1;
    QPushButton *Back1_5, *Next1_5, *Cancel1_5;
    QRadioButton *RadioButton1, *RadioButton2; // accept, decline
    QPlainTextEdit* Memo1;
    QPushButton *Back2, *Next2, *Cancel2, *Browse2;
    QLineEdit* Edit1; // destination field
    QPushButton *Back3, *Next3, *Cancel3;
    QCheckBox* CheckBox1; // "Create a desktop icon"
    QPushButton *Back4, *Install4, *Cancel4;
    QLabel* Label20;       // ready-page destination
    QWidget* Tasks4;       // ready-page "Additional tasks:" lines, shown with a task
    QLabel* DesktopIcon4;  // ready-page "Create a desktop icon" line
    QPushButton* Cancel5;
    QLabel* FileLabel5; // the file being written
    QProgressBar* ProgressBar1;
    QPushButton* Finish6;
    QCheckBox* CheckBox3; // "Launch Zintra Framewright Converter"
    QListWidget* ListBox1; // payload targets, hidden
    QListWidget* ListBox2; // the uninstall list, hidden
    QPushButton* test;     // the Start Menu group step, hidden

    QWidget* currentPage() const { return current_; }

    // Shortcut helpers of the installation step.
    void CreateDesktopShortcut(const QString& name, const QString& target);
    // `opensTypes`: the MIME types of the files the target opens (see ShellLink).
    void CreateShortcut(const QString& target, const QString& arguments, const QString& description,
                        const QString& file, const QStringList& opensTypes = {});

public slots:
    void Next1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Next1_5Click();
    void Back1_5Click();
    void Browse2Click();
    void Next2Click();
    void Back2Click();
    void Next3Click();
    void Back3Click();
    void Back4Click();
    void Install4Click();
    void CancelClick();
    void Finish6Click();
    void testClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void showPage(QWidget* page);
    bool userIsAdmin() const { return adminTest_(); }
    QString documentsSuggestion(const char* folderName) const;
    bool confirmExit();

    // The installation step.
    void installFiles(const QString& folder);
    bool checkDestination();
    bool replacesRegisteredInstallation();
    void backToDestination(const QString& text, const QString& suggestion);
    void installFolderFailure();
    void abandonInstallation(const QString& cause);
    bool stopRequested();
    bool writePayloadEntry(int n, const QString& path, QString& error);
    bool saveUninstallList(QString& error);
    void writeRegistration();

    // What this run made, so a failed or cancelled run can take it away again.
    bool makeFolder(const QString& folder);
    bool writeFile(const QString& path, const std::function<bool(const QString&)>& write);
    void undoRun();

    // Shortcuts and the icon.
    QString freeShortcutName(const QString& folder, const QString& name) const;
    fw::shell::ShellLink shortcutTo(const QString& target, const QString& arguments = {}) const;
    void installIcon();

    PayloadReader payload_;
    std::function<bool()> adminTest_;
    QWidget* current_ = nullptr;
    bool installing_ = false;
    bool cancelRequested_ = false;
    QStringList made_; // files and folders this run created, in order
};

} // namespace fw::install
