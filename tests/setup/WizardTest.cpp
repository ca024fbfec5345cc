#include "tests/setup/SetupTestHome.h"
#include "tests/setup/WizardDriver.h"
#include "tests/support/FileDialogAnswer.h"

#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <csignal>

using fw::install::TSetupForm;
using wizard::click;

namespace {

// Ends every process whose command line, arguments joined by spaces, is `command`; says how many there were.
int endProcessesRunning(const QByteArray& command)
{
    int found = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile file("/proc/" + entry + "/cmdline");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = file.readAll();
        line.replace('\0', ' ');
        if (line.trimmed() == command && entry.toInt() > 0) {
            ++found;
            ::kill(entry.toInt(), SIGKILL);
        }
    }
    return found;
}

} // namespace

class Wizard : public SetupTestHome {
protected:
    void SetUp() override
    {
        SetupTestHome::SetUp();
        form = std::make_unique<TSetupForm>(&wizard::fakePayload);
        form->setAdminTest([this] { return admin; });
        form->show();
    }
    bool admin = false;
    std::unique_ptr<TSetupForm> form;
};

TEST_F(Wizard, StartsOnTheWelcomePageAloneAtTheTopLeft)
{
    EXPECT_EQ(form->currentPage(), form->Panel1);
    EXPECT_EQ(form->Panel1->pos(), QPoint(0, 0));
    for (QWidget* page : {form->Panel1_5, form->Panel2, form->Panel3, form->Panel4, form->Panel5, form->Panel6})
        EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(form->windowTitle(), "Setup-Zintra Framewright Converter");
    EXPECT_EQ(form->size(), QSize(494, 358));
    EXPECT_EQ(form->X86Suffix, "");
}

TEST_F(Wizard, NextOnTheLicencePageFollowsTheAcceptChoice)
{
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
        TSetupForm fresh(&wizard::fakePayload);
        fresh.show();
        click(fresh.Next1);
        for (int choice : c.choices)
            click(choice == 1 ? fresh.RadioButton1 : fresh.RadioButton2);
        EXPECT_EQ(fresh.Next1_5->isEnabled(), c.enabled);
        click(fresh.Next1_5);
        EXPECT_EQ(fresh.currentPage(), c.enabled ? fresh.Panel2 : fresh.Panel1_5);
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
        TSetupForm fresh(&wizard::fakePayload);
        fresh.setAdminTest([&] { return c.admin; });
        fresh.show();
        click(fresh.Next1);
        click(fresh.RadioButton1);
        click(fresh.Next1_5);
        EXPECT_EQ(fresh.Edit1->text(), c.expected);
        EXPECT_EQ(fresh.Label20->text(), c.expected);
        fresh.Edit1->setText(home + "/typed by hand");
        click(fresh.Back2);
        EXPECT_EQ(fresh.currentPage(), fresh.Panel1_5);
        EXPECT_TRUE(fresh.RadioButton1->isChecked()); // the choice stays
        click(fresh.Next1_5);
        EXPECT_EQ(fresh.Edit1->text(), c.expected);
    }
}

TEST_F(Wizard, PagesGoBackAndForthInOrder)
{
    wizard::walkToReady(*form, home + "/x", true);
    EXPECT_EQ(form->currentPage(), form->Panel4);
    const struct {
        QPushButton* button;
        QWidget* lands;
    } steps[] = {
        {form->Back4, form->Panel3}, {form->Back3, form->Panel2}, {form->Back2, form->Panel1_5},
        {form->Back1_5, form->Panel1}, {form->Next1, form->Panel1_5}, {form->Next1_5, form->Panel2},
        {form->Next2, form->Panel3}, {form->Next3, form->Panel4},
    };
    for (const auto& step : steps) {
        click(step.button);
        EXPECT_EQ(form->currentPage(), step.lands) << step.button->text().toStdString();
        EXPECT_EQ(step.lands->pos(), QPoint(0, 0));
    }
}

TEST_F(Wizard, ReadyPageShowsTheChoices)
{
    for (bool icon : {true, false}) {
        SCOPED_TRACE(icon);
        wizard::walkToReady(*form, home + "/chosen folder", icon);
        EXPECT_EQ(form->Label20->text(), home + "/chosen folder");
        EXPECT_EQ(form->FileLabel5->text(), home + "/chosen folder");
        EXPECT_EQ(form->DesktopIcon4->isVisibleTo(form->Panel4), icon);
        click(form->Back4);
        click(form->Back3);
        click(form->Back2);
        click(form->Back1_5);
    }
}

TEST_F(Wizard, CancelAsksBeforeEnding)
{
    const QString question = QString("Tip\tExit Setup is not complete") + QChar(0xFF0C)
                             + "If you exit now, the program will not be installed.|You may run setup again another "
                               "time to complete the installed.|Exit Setup?";
    // Reaches each page with a Cancel button, then presses it.
    const std::vector<std::function<QPushButton*(TSetupForm&)>> pages = {
        [](TSetupForm& f) { return f.Cancel1; },
        [](TSetupForm& f) { click(f.Next1); return f.Cancel1_5; },
        [](TSetupForm& f) { click(f.Next1); click(f.RadioButton1); click(f.Next1_5); return f.Cancel2; },
        [](TSetupForm& f) { click(f.Next1); click(f.RadioButton1); click(f.Next1_5); click(f.Next2); return f.Cancel3; },
        [&](TSetupForm& f) { wizard::walkToReady(f, home + "/x", true); return f.Cancel4; },
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        for (const char* answer : {"No", "Yes"}) {
            SCOPED_TRACE(std::to_string(i) + answer);
            QFile::remove(messageLog);
            qputenv("FW_TEST_ANSWER", answer);
            TSetupForm fresh(&wizard::fakePayload);
            fresh.show();
            QPushButton* cancel = pages[i](fresh);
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
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages().size(), 1);

    // On the finish page it closes at once and starts nothing. A program is started
    // before the start call returns, and this stand-in keeps running once started.
    const QString installed = home + "/installed/";
    writeFile(installed + "Framewright", "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(installed + "Framewright", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    wizard::walkToReady(*form, installed, false);
    click(form->Install4);
    ASSERT_EQ(form->currentPage(), form->Panel6);
    ASSERT_TRUE(form->CheckBox3->isChecked());
    QFile::remove(messageLog);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(endProcessesRunning("sleep 600"), 0);
}

TEST_F(Wizard, FinishLaunchesTheInstalledProgramInItsFolder)
{
    const QString installed = home + "/installed/";
    wizard::walkToReady(*form, installed, false);
    click(form->Install4);
    ASSERT_EQ(form->currentPage(), form->Panel6);
    // Stand in for the program with a script that tells where it runs.
    writeFile(installed + "Framewright", "#!/bin/sh\npwd > \"$HOME/started\"\n");
    QFile::setPermissions(installed + "Framewright", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    click(form->Finish6);
    EXPECT_FALSE(form->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(readFile(home + "/started").endsWith('\n'), 20000);
    EXPECT_EQ(readFile(home + "/started"), QFile::encodeName(home + "/installed") + "\n");
}

TEST_F(Wizard, BrowseTakesTheChosenFolderAsItIs)
{
    click(form->Next1);
    click(form->RadioButton1);
    click(form->Next1_5);
    const QString before = form->Edit1->text();
    QDir().mkpath(home + "/picked");
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QString title;
        if (accept) {
            fw::test::whenFileDialog(home + "/picked", [&](QFileDialog* dialog) { title = dialog->windowTitle(); });
        } else {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog);
                title = dialog->windowTitle();
                dialog->reject();
            });
        }
        click(form->Browse2);
        EXPECT_EQ(title, "Select Destination Location:");
        EXPECT_EQ(form->Edit1->text(), accept ? home + "/picked" : before);
    }
}
