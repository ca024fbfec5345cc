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
class SetupWizard : public QWidget {
    Q_OBJECT
public:
    explicit SetupWizard(PayloadReader payload, QWidget* parent = nullptr);

    // Lets tests stand in for the administrator test.
    void setAdminTest(std::function<bool()> test) { adminTest_ = std::move(test); }

    QString installDir; // ends with '/' once files are written
    QString x86Suffix;

    QWidget *welcomePage, *licencePage, *destinationPage, *tasksPage, *readyPage, *installingPage, *finishPage;
    QPushButton *welcomeNextButton, *welcomeCancelButton;
    QPushButton *licenceBackButton, *licenceNextButton, *licenceCancelButton;
    QRadioButton *acceptRadio, *declineRadio; // accept, decline
    QPlainTextEdit* licenceView;
    QPushButton *destinationBackButton, *destinationNextButton, *destinationCancelButton, *browseButton;
    QLineEdit* destinationEdit; // destination field
    QPushButton *tasksBackButton, *tasksNextButton, *tasksCancelButton;
    QCheckBox* desktopIconCheck; // "Create a desktop icon"
    QPushButton *readyBackButton, *installButton, *readyCancelButton;
    QLabel* readyDestinationLabel;       // ready-page destination
    QWidget* readyTasks;       // ready-page "Additional tasks:" lines, shown with a task
    QLabel* readyDesktopIconLabel;  // ready-page "Create a desktop icon" line
    QPushButton* installingCancelButton;
    QLabel* currentFileLabel; // the file being written
    QProgressBar* installProgress;
    QPushButton* finishButton;
    QCheckBox* launchCheck; // "Launch Zintra Framewright Converter"
    QListWidget* payloadTargets; // payload targets, hidden
    QListWidget* uninstallLines; // the uninstall list, hidden
    QPushButton* menuGroupButton;     // the Start Menu group step, hidden

    QWidget* currentPage() const { return current_; }

    // Shortcut helpers of the installation step.
    void createDesktopShortcut(const QString& name, const QString& target);
    // `opensTypes`: the MIME types of the files the target opens (see ShellLink).
    void createShortcut(const QString& target, const QString& arguments, const QString& description,
                        const QString& file, const QStringList& opensTypes = {});

public slots:
    void onWelcomeNextClicked();
    void onAcceptClicked();
    void onDeclineClicked();
    void onLicenceNextClicked();
    void onLicenceBackClicked();
    void onBrowseClicked();
    void onDestinationNextClicked();
    void onDestinationBackClicked();
    void onTasksNextClicked();
    void onTasksBackClicked();
    void onReadyBackClicked();
    void onInstallClicked();
    void onCancelClicked();
    void onFinishClicked();
    void onMenuGroupClicked();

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
    void removeReplacedInstallation();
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
    QString replaced_; // the registered installation in another folder this run replaces
};

} // namespace fw::install
