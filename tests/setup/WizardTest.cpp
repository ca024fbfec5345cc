/*
 * Clicks through the real setup wizard and checks its page order, button states, shown texts,
 * message boxes and what happens to the installed program at the end. The fixture shows a fresh
 * wizard over the fake payload for each test, and tests that compare several starting states build
 * a separate wizard per case. Message boxes answer themselves as FW_TEST_ANSWER says and are
 * logged to a file, so a test sets the answer before the click that raises a box and clears the
 * log before it counts messages again.
 */
#include "tests/setup/SetupTestHome.h"
#include "tests/setup/WizardDriver.h"
#include "tests/support/FileDialogAnswer.h"

#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <csignal>

using fw::install::SetupWizard;
using wizard::click;

namespace {

// The processes running the program file `program`, by their /proc entry's link to it.
QList<pid_t> processesRunning(const QString& program)
{
    QList<pid_t> found;
    // Names that are not numbers, such as "self", convert to 0 and are skipped. The link holds an
    // absolute path, so `program` must be absolute too. A link that cannot be read yields an empty
    // target and does not match.
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs))
        if (entry.toInt() > 0 && QFile::symLinkTarget("/proc/" + entry + "/exe") == program)
            found << pid_t(entry.toInt());
    return found;
}

} // namespace

// Holds a visible wizard on its welcome page, whose administrator answer comes from the `admin`
// member.
class Wizard : public SetupTestHome {
protected:
    void SetUp() override
    {
        // The base goes first, so that what it prepares is in place before the wizard is built.
        SetupTestHome::SetUp();
        form = std::make_unique<SetupWizard>(&wizard::fakePayload);
        // The lambda reads the member at each call, so a test may still change `admin` after
        // SetUp.
        form->setAdminTest([this] { return admin; });
        form->show();
    }
    bool admin = false;
    // Declared after `admin` and so destroyed before it: the wizard's administrator test cannot
    // outlive the flag it reads.
    std::unique_ptr<SetupWizard> form;
};

TEST_F(Wizard, StartsOnTheWelcomePageAloneAtTheTopLeft)
{
    EXPECT_EQ(form->currentPage(), form->welcomePage);
    EXPECT_EQ(form->welcomePage->pos(), QPoint(0, 0));
    // isVisible() is also false for a child of a hidden window, so this check has meaning only
    // because SetUp has shown the form.
    for (QWidget* page : {form->licencePage, form->destinationPage, form->tasksPage, form->readyPage, form->installingPage, form->finishPage})
        EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(form->windowTitle(), "Setup-Zintra Framewright Converter");
    EXPECT_EQ(form->size(), QSize(494, 358));
    EXPECT_EQ(form->x86Suffix, "");
}

TEST_F(Wizard, NextOnTheLicencePageFollowsTheAcceptChoice)
{
    // Each case replays its clicks in order on a new wizard, and the last one decides: {1, 2} ends
    // on decline and leaves Next disabled, while {2, 1, 1} ends on accept, the second click on a
    // checked radio button leaving it checked.
    const struct {
        const char* what;
        std::vector<int> choices; // 1 accept, 2 decline
        bool enabled;
    } cases[] = {
        {"initial state declines", {}, false},
        {"accept", {1}, true},
        {"accept then decline", {1, 2}, false},
        {"decline, accept, accept", {2, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new wizard for each case, since the first case makes no choice and must see the
        // untouched state.
        SetupWizard fresh(&wizard::fakePayload);
        fresh.show();
        click(fresh.welcomeNextButton);
        for (int choice : c.choices)
            click(choice == 1 ? fresh.acceptRadio : fresh.declineRadio);
        EXPECT_EQ(fresh.licenceNextButton->isEnabled(), c.enabled);
        // A disabled button ignores the click, so the wizard has to stay on the licence page in
        // the declined cases.
        click(fresh.licenceNextButton);
        EXPECT_EQ(fresh.currentPage(), c.enabled ? fresh.destinationPage : fresh.licencePage);
    }
}

TEST_F(Wizard, DefaultFolderDependsOnTheUserAndReplacesAnEdit)
{
    const struct {
        bool admin;
        QString expected;
    } cases[] = {
        {false, home + "/Documents/Zintra Framewright Converter"},
        {true, "/opt/Zintra Framewright Converter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.admin);
        SetupWizard fresh(&wizard::fakePayload);
        fresh.setAdminTest([&] { return c.admin; });
        fresh.show();
        click(fresh.welcomeNextButton);
        click(fresh.acceptRadio);
        click(fresh.licenceNextButton);
        EXPECT_EQ(fresh.destinationEdit->text(), c.expected);
        // The ready page's label already follows the folder here, two pages before it is shown.
        EXPECT_EQ(fresh.readyDestinationLabel->text(), c.expected);
        // Coming from the licence page fills the default folder in again, so this text is gone
        // after going back and forth. For the same reason walkToReady types its folder only after
        // it has left the licence page.
        fresh.destinationEdit->setText(home + "/typed by hand");
        click(fresh.destinationBackButton);
        EXPECT_EQ(fresh.currentPage(), fresh.licencePage);
        EXPECT_TRUE(fresh.acceptRadio->isChecked()); // the choice stays
        click(fresh.licenceNextButton);
        EXPECT_EQ(fresh.destinationEdit->text(), c.expected);
    }
}

TEST_F(Wizard, PagesGoBackAndForthInOrder)
{
    wizard::walkToReady(*form, home + "/x", true);
    EXPECT_EQ(form->currentPage(), form->readyPage);
    // One continuous path, not separate cases: four steps back from the ready page to the welcome
    // page, then four forward again. Each button is on the page where the step before it landed,
    // so the order matters.
    const struct {
        QPushButton* button;
        QWidget* lands;
    } steps[] = {
        {form->readyBackButton, form->tasksPage}, {form->tasksBackButton, form->destinationPage}, {form->destinationBackButton, form->licencePage},
        {form->licenceBackButton, form->welcomePage}, {form->welcomeNextButton, form->licencePage}, {form->licenceNextButton, form->destinationPage},
        {form->destinationNextButton, form->tasksPage}, {form->tasksNextButton, form->readyPage},
    };
    for (const auto& step : steps) {
        click(step.button);
        EXPECT_EQ(form->currentPage(), step.lands) << step.button->text().toStdString();
        EXPECT_EQ(step.lands->pos(), QPoint(0, 0));
    }
}

TEST_F(Wizard, ReadyPageShowsTheChoices)
{
    // With the icon first and without it second, the second round also shows that the label is
    // hidden again after having been shown.
    for (bool icon : {true, false}) {
        SCOPED_TRACE(icon);
        wizard::walkToReady(*form, home + "/chosen folder", icon);
        EXPECT_EQ(form->readyDestinationLabel->text(), home + "/chosen folder");
        // Before any file is installed, this label holds the chosen folder as well.
        EXPECT_EQ(form->currentFileLabel->text(), home + "/chosen folder");
        EXPECT_EQ(form->readyDesktopIconLabel->isVisibleTo(form->readyPage), icon);
        // Back to the welcome page, where walkToReady must start: its first click is on that
        // page's Next button.
        click(form->readyBackButton);
        click(form->tasksBackButton);
        click(form->destinationBackButton);
        click(form->licenceBackButton);
    }
}

TEST_F(Wizard, CancelAsksBeforeEnding)
{
    // The box in its logged form: caption, a tab, then the text with "|" for each line break.
    // "Exit Setup?" is thus the third line of the text.
    const QString question = QString("Tip\tExit Setup is not complete") + QChar(0xFF0C)
                             + "If you exit now, the program will not be installed.|You may run setup again another "
                               "time to complete the installed.|Exit Setup?";
    // Reaches each page with a Cancel button, then presses it.
    const std::vector<std::function<QPushButton*(SetupWizard&)>> pages = {
        [](SetupWizard& f) { return f.welcomeCancelButton; },
        [](SetupWizard& f) { click(f.welcomeNextButton); return f.licenceCancelButton; },
        [](SetupWizard& f) { click(f.welcomeNextButton); click(f.acceptRadio); click(f.licenceNextButton); return f.destinationCancelButton; },
        [](SetupWizard& f) { click(f.welcomeNextButton); click(f.acceptRadio); click(f.licenceNextButton); click(f.destinationNextButton); return f.tasksCancelButton; },
        [&](SetupWizard& f) { wizard::walkToReady(f, home + "/x", true); return f.readyCancelButton; },
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        for (const char* answer : {"No", "Yes"}) {
            SCOPED_TRACE(std::to_string(i) + answer);
            // The log is appended to, so without this the second answer would find the first one's
            // question as well.
            QFile::remove(messageLog);
            // The variable is read when the box shows, so it has to be set before Cancel is
            // pressed.
            qputenv("FW_TEST_ANSWER", answer);
            SetupWizard fresh(&wizard::fakePayload);
            fresh.show();
            QPushButton* cancel = pages[i](fresh);
            // Noted after the walk and before Cancel. Neither answer may turn the page: "No"
            // leaves the window open where it was, and "Yes" only closes it.
            QWidget* page = fresh.currentPage();
            click(cancel);
            EXPECT_EQ(messages(), QStringList{question});
            EXPECT_EQ(fresh.isVisible(), QByteArray(answer) == "No");
            EXPECT_EQ(fresh.currentPage(), page);
        }
    }
}

TEST_F(Wizard, CloseBoxAsksExceptOnTheFinishPage)
{
    qputenv("FW_TEST_ANSWER", "No");
    // The answer "No" keeps the window open, which lets the rest of the test go on with the same
    // wizard.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages().size(), 1);

    // On the finish page it closes at once and starts nothing. A program is started
    // before the start call returns, and this stand-in, a copied program of its own,
    // keeps running once started, so a start would be found below.
    const QString installed = home + "/installed/";
    wizard::walkToReady(*form, installed, false);
    click(form->installButton);
    ASSERT_EQ(form->currentPage(), form->finishPage);
    // The launch box must be checked, or finding no started program below would prove nothing
    // about the close box.
    ASSERT_TRUE(form->launchCheck->isChecked());
    const QString program = installed + "Framewright";
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(FW_STAND_IN, program));
    // Drops the question logged by the first close, so that the log shows only what the second one
    // asks.
    QFile::remove(messageLog);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages().isEmpty());
    const QList<pid_t> started = processesRunning(program);
    for (pid_t pid : started)
        ::kill(pid, SIGKILL);
    EXPECT_EQ(started, QList<pid_t>{});
}

TEST_F(Wizard, FinishLaunchesTheInstalledProgramInItsFolder)
{
    const QString installed = home + "/installed/";
    wizard::walkToReady(*form, installed, false);
    click(form->installButton);
    ASSERT_EQ(form->currentPage(), form->finishPage);
    // Stand in for the program with a script that tells where it runs.
    writeFile(installed + "Framewright", "#!/bin/sh\npwd > \"$HOME/started\"\n");
    // The script needs the execute permission to be started as a program.
    QFile::setPermissions(installed + "Framewright", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    click(form->finishButton);
    EXPECT_FALSE(form->isVisible());
    // The shell creates the file before pwd writes to it, so the wait is for the line's end and
    // not for the file.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(home + "/started").endsWith('\n'), 20000);
    // `installed` ends in a slash, but pwd prints the folder without one.
    EXPECT_EQ(readFile(home + "/started"), QFile::encodeName(home + "/installed") + "\n");
}

TEST_F(Wizard, BrowseTakesTheChosenFolderAsItIs)
{
    click(form->welcomeNextButton);
    click(form->acceptRadio);
    click(form->licenceNextButton);
    const QString before = form->destinationEdit->text();
    QDir().mkpath(home + "/picked");
    // Rejecting comes first, while the edit still holds `before`; once a folder has been accepted,
    // that comparison would no longer fit.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QString title;
        if (accept) {
            fw::test::whenFileDialog(home + "/picked", [&](QFileDialog* dialog) { title = dialog->windowTitle(); });
        } else {
            // The click on Browse returns only after the dialog has closed, so the answer is
            // queued beforehand and runs inside the dialog's own event loop.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog);
                title = dialog->windowTitle();
                dialog->reject();
            });
        }
        click(form->browseButton);
        EXPECT_EQ(title, "Select Destination Location:");
        // The picked folder is taken without a program folder appended, and rejecting the dialog
        // leaves the edit unchanged.
        EXPECT_EQ(form->destinationEdit->text(), accept ? home + "/picked" : before);
    }
}
