#include "app/windows/EffectsForm.h"
#include "app/windows/MainForm.h"
#include "app/windows/RunForm.h"
#include "app/windows/SplashForm.h"
#include "app/windows/Startup.h"
#include "app/windows/WaitForm.h"
#include "ui/AboutForm.h"
#include "ui/SureForm.h"

#include <gtest/gtest.h>

namespace {

TEST(Startup, CreatesTheWindowsHiddenInTheirFixedOrder)
{
    const std::vector<QWidget*> windows = fw::createWindows();
    std::vector<std::string> classes;
    for (QWidget* w : windows) {
        classes.push_back(w->metaObject()->className());
        EXPECT_FALSE(w->isVisible()) << classes.back();
        EXPECT_TRUE(w->isWindow()) << classes.back();
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"fw::TForm1", "fw::TRUN_FORM", "fw::Tabout_form", "fw::Tlogo_flash",
                                                 "fw::Tsure_Form", "fw::TForm3", "fw::TForm_wait"}));
    // Each window is reachable through its instance variable.
    EXPECT_EQ(windows, (std::vector<QWidget*>{fw::Form1, fw::RUN_FORM, fw::about_form, fw::logo_flash,
                                              fw::sure_Form, fw::Form3, fw::Form_wait}));
    // The message box starts with every flag clear.
    EXPECT_EQ(fw::sure_mode, 0);
    EXPECT_EQ(fw::sure_result + fw::sure_yesall + fw::sure_cancel, 0);
    // The about window links to the configured home page.
    EXPECT_EQ(fw::about_form->Label2->text(), fw::Form1->addresses.homePage);

    fw::destroyWindows();
    EXPECT_EQ(fw::Form1, nullptr);
    EXPECT_EQ(fw::sure_Form, nullptr);
}

} // namespace
