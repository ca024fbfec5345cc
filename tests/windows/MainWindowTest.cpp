/*
 * Checks the main window's shape, layout and shell buttons: home, email, output folder, help,
 * about and exit. Each test gets freshly created windows, which TearDown() destroys again.
 * UrlCatcher stands in for the desktop's handlers, so addresses and folders the window opens land
 * in a list instead of starting other programs. Where a click or key opens a modal window, the
 * answer is queued on a zero timer first, because the call does not return until that window is
 * closed.
 */
#include "app/windows/MainWindow.h"

#include "app/windows/Startup.h"
#include "ui/AboutWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Catches what the program hands to the desktop's default handlers.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, "open", through the meta-object. The method must therefore
    // stay a slot of that name, and the class needs Q_OBJECT and the moc include at the end.
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // The handlers are registered for the whole process, so they are taken back before the next
    // test's catcher registers its own.
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // In the order of the calls, which lets tests check entries by index.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No session bus: the folder command must fall back to opening the folder.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Comes after the bus address is removed, so the windows never see a session bus. The
        // pointer below is valid only from here until TearDown().
        fw::createWindows();
        form = fw::mainWindow;
    }
    void TearDown() override { fw::destroyWindows(); }

    static void click(fw::ui::SkinButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    }

    fw::MainWindow* form = nullptr;
    // Built before SetUp() and destroyed after TearDown(), so the handlers are in place for as
    // long as the windows exist.
    UrlCatcher catcher;
};

TEST_F(MainWindow, IsABorderlessRoundedWindowOfTheDesignedSize)
{
    EXPECT_EQ(form->size(), QSize(805, 546));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Framewright"));
    // The window covers x 0 to 804 and y 0 to 545. Three of its corners must be cut away, while
    // (4, 4) and the middles of the top, left and right edges belong to the shape, which keeps the
    // rounding small.
    const QRegion mask = form->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(804, 0)));
    EXPECT_FALSE(mask.contains(QPoint(0, 545)));
    EXPECT_TRUE(mask.contains(QPoint(4, 4)));
    EXPECT_TRUE(mask.contains(QPoint(402, 0)));
    EXPECT_TRUE(mask.contains(QPoint(0, 273)));
    EXPECT_TRUE(mask.contains(QPoint(804, 273)));
    EXPECT_TRUE(form->appDir.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(form->lastOutputPath.isEmpty());
}

TEST_F(MainWindow, ShellButtonsSitWhereTheWindowWasDesigned)
{
    // The enabled flags describe a window with no clip and no output yet: transport, capture and
    // the folder button are off, while run is already on.
    struct Case { fw::ui::SkinButton* button; QRect place; bool enabled; };
    const Case cases[] = {
        {form->minimizeButton, {708, 1, 39, 27}, true},   {form->exitButton, {747, 1, 49, 27}, true},
        {form->helpButton, {15, 500, 67, 21}, true}, {form->aboutButton, {87, 500, 67, 21}, true},
        {form->homeButton, {159, 500, 67, 21}, true}, {form->emailButton, {231, 500, 67, 21}, true},
        {form->showOutputButton, {427, 501, 30, 21}, false},
        {form->playButton, {34, 423, 34, 31}, false}, {form->pauseButton, {74, 423, 34, 31}, false},
        {form->stopButton, {114, 423, 34, 31}, false}, {form->previousButton, {154, 423, 34, 31}, false},
        {form->nextButton, {194, 423, 34, 31}, false}, {form->captureButton, {234, 423, 34, 31}, false},
        {form->runButton, {683, 495, 108, 43}, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.button->objectName().toStdString();
        EXPECT_EQ(c.button->geometry(), c.place) << name;
        EXPECT_EQ(c.button->isEnabled(), c.enabled) << name;
        EXPECT_TRUE(c.button->animated()) << name;
    }
}

TEST_F(MainWindow, IsCentredOnTheScreenWhenShown)
{
    form->show();
    const QRect screen = form->screen()->geometry();
    // Both halves are rounded down before subtracting. On a screen 1920 wide this gives 960 - 402
    // = 558, whereas (1920 - 805) / 2 would give 557.
    EXPECT_EQ(form->pos(), QPoint(screen.width() / 2 - 805 / 2, screen.height() / 2 - 546 / 2));
}

TEST_F(MainWindow, HomeAndEmailOpenTheConfiguredAddresses)
{
    // Set after the windows were created, so the buttons have to read the addresses when clicked.
    form->addresses.homePage = QStringLiteral("https://example.org/framewright");
    form->addresses.supportEmail = QStringLiteral("help@example.org");
    form->show();
    click(form->homeButton);
    click(form->emailButton);
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://example.org/framewright")));
    EXPECT_EQ(catcher.opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(catcher.opened[1].path(), QStringLiteral("help@example.org"));
}

TEST_F(MainWindow, FolderButtonOpensTheLastOutputOnlyWhenItExists)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip 1; rm -rf ~.gif"));
    form->show();

    // The handler is called directly because its button is still disabled, and a disabled button
    // ignores clicks.
    form->onShowOutputClicked(); // nothing written yet
    form->lastOutputPath = file;
    form->onShowOutputClicked(); // file does not exist
    EXPECT_TRUE(catcher.opened.isEmpty());

    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    form->showOutputButton->setEnabled(true);
    click(form->showOutputButton);
    ASSERT_EQ(catcher.opened.size(), 1);
    // The folder is opened, not the file in it.
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(dir.path()));
}

TEST_F(MainWindow, AKeyInThePathEditPointsToTheOpenButton)
{
    form->show();
    QString shown;
    // Queued before the key press, which blocks while the box is open. The ASSERT inside leaves
    // just the lambda, so without a message box the text stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    QTest::keyClick(form->pathEdit, Qt::Key_A);
    EXPECT_EQ(shown, QStringLiteral("Please click 'Open' button to load your video."));
    // The key itself must not reach the edit: its prompt is unchanged.
    EXPECT_EQ(form->pathEdit->text(), QStringLiteral("Please click \"Load Video\" to start."));
}

TEST_F(MainWindow, AboutButtonShowsTheAboutWindowModally)
{
    form->show();
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == fw::aboutWindow;
        QTest::mouseClick(fw::aboutWindow->closeButton, Qt::LeftButton, {}, QPoint(5, 5));
    });
    click(form->aboutButton);
    EXPECT_TRUE(wasModal);
    // Closing hides the about window without deleting it, so the global can still be asked.
    EXPECT_FALSE(fw::aboutWindow->isVisible());
}

TEST_F(MainWindow, HelpButtonOpensTheHelpFileInTheViewer)
{
    form->show();
    click(form->helpButton);
    fw::ui::HelpViewer* viewer = form->helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentPage(), QStringLiteral("/index.html"));
    EXPECT_TRUE(viewer->page()->toPlainText().contains(QStringLiteral("Welcome to Framewright")));
    EXPECT_GE(viewer->contents()->topLevelItemCount(), 2);

    // Following a topic shows its page.
    QTreeWidgetItem* troubleshooting = viewer->contents()->findItems(QStringLiteral("Troubleshooting"),
                                                                      Qt::MatchExactly | Qt::MatchRecursive)
                                           .value(0);
    // value(0) gives null when no topic matches, so a missing topic stops the test here.
    ASSERT_NE(troubleshooting, nullptr);
    viewer->contents()->setCurrentItem(troubleshooting);
    EXPECT_TRUE(viewer->page()->toPlainText().contains(QStringLiteral("Launch error, please reinstall.")));

    // Closing the main window takes the viewer with it.
    form->close();
    // The viewer is hidden but still exists at this point; the pointer would be invalid if closing
    // deleted it.
    EXPECT_FALSE(viewer->isVisible());
}

TEST_F(MainWindow, ExitButtonClosesTheWindow)
{
    form->show();
    click(form->exitButton);
    EXPECT_FALSE(form->isVisible());
}

} // namespace

#include "MainWindowTest.moc"
