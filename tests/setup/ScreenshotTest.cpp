// Renders every wizard page and the uninstaller window to PNG files in the
// folder FW_SCREENSHOT_DIR names (tools/screenshots.sh sets it); skipped
// without it.
#include "tests/setup/SetupTestHome.h"
#include "tests/setup/WizardDriver.h"
#include "uninstall/UninstallForm.h"

#include <QLabel>
#include <QProgressBar>

using fw::install::TSetupForm;
using wizard::click;

class Screenshots : public SetupTestHome {
protected:
    void SetUp() override
    {
        SetupTestHome::SetUp();
        out = qEnvironmentVariable("FW_SCREENSHOT_DIR");
        // GTEST_SKIP leaves SetUp early, and googletest then does not run the test body, so
        // nothing is rendered and no folder is created.
        if (out.isEmpty())
            GTEST_SKIP() << "FW_SCREENSHOT_DIR not set";
        QDir().mkpath(out);
    }

    void save(QWidget& window, const QString& name)
    {
        // Handles the events still queued from the last click, so that the picture shows the page
        // as it now stands.
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(out + '/' + name + ".png")) << name.toStdString();
    }

    QString out;
};

TEST_F(Screenshots, InstallerPages)
{
    TSetupForm* shown = nullptr;
    // Takes the installing page's picture halfway through the files.
    auto payload = [&](int n) {
        // The form takes the payload function in its constructor, before its own address is known.
        // The function therefore reads `shown` by reference, and it is null until the form exists.
        if (n == 7 && shown)
            save(*shown, "setup-6-installing");
        return wizard::fakePayload(n);
    };
    TSetupForm form(payload);
    shown = &form;
    form.setAdminTest([] { return false; });
    form.show();
    save(form, "setup-1-welcome");
    click(form.Next1);
    click(form.RadioButton1);
    save(form, "setup-2-licence");
    click(form.Next1_5);
    save(form, "setup-3-destination");
    click(form.Next2);
    save(form, "setup-4-tasks");
    click(form.Next3);
    save(form, "setup-5-ready");
    // The whole installation runs inside this click: picture 6 is saved from the payload function
    // before the click returns, and picture 7 after it.
    click(form.Install4);
    EXPECT_EQ(form.currentPage(), form.Panel6) << messages().join('\n').toStdString();
    save(form, "setup-7-finish");
}

TEST_F(Screenshots, UninstallerWindow)
{
    const QString folder = home + "/tmp/copy/";
    writeFile(folder + "Uninstall.txt", "Zintra Pixmill Uninstall\r\n/opt/Zintra Framewright Converter/Framewright\r\n");
    fw::install::TUninstallForm form(folder + "ZintraUtemp");
    ASSERT_FALSE(form.ended());
    form.FileLabel->setText("/opt/Zintra Framewright Converter/LibAV/libavcodec.so.59");
    // No removal runs here, so label and bar are filled by hand. From 1 to 12 the value 7 is 6 of
    // 11 steps, just over half.
    form.ProgressBar1->setRange(1, 12);
    form.ProgressBar1->setValue(7);
    save(form, "uninstall");
}
