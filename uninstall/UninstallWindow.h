#pragma once

#include "setup/kit/RemovalPlan.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace fw::install {

// The uninstaller's window and its two stages. Started under its installed
// name it confirms, checks that the main program is not running and hands
// over to a temporary copy of itself; the copy, under any other name, removes
// what "Uninstall.txt" beside it lists and the registered installation placed,
// once, a second after its window shows.
class UninstallWindow : public QWidget {
    Q_OBJECT
public:
    // Runs the start of the stage that `executablePath`'s file name chooses.
    explicit UninstallWindow(const QString& executablePath, QWidget* parent = nullptr);

    // True when the start already finished the program's work: the window is
    // not to be shown.
    bool ended() const { return ended_; }

    bool abort = false;   // nothing is to be removed
    bool running = false; // the main program was found running

    QLabel* currentFileLabel;
    QProgressBar* progressBar;
    QPushButton* cancelButton;
    QTimer* removalTimer;
    QListWidget* listLines; // the lines of "Uninstall.txt", hidden

public slots:
    void onRemovalTimer();
    void onCancelClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void startStageOne(const QString& executablePath);
    void startStageTwo(const QString& executablePath);
    bool isRegisteredInstallation(const QString& ownFolder);
    static bool mainProgramRunning(const QString& installDir);
    bool loadList(const QString& file);
    void refuse(const QString& text);
    void removeEverything();

    bool ended_ = false;
    bool removing_ = false;
    RemovalPlan plan_;
};

// The caption of the uninstaller's window and of its notices.
inline constexpr const char* kUninstallTitle = "Zintra Framewright Uninstall";

} // namespace fw::install
