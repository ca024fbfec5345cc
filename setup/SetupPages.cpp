// The look of the wizard's seven pages: every page is a white panel over the
// whole window; the inner ones share a header, a grey lower area and a line
// above the buttons.
#include "setup/SetupWizard.h"

#include "setup/LicenceText.h"
#include "setup/kit/PageParts.h"
#include "setup/kit/ProductArt.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace fw::install {
namespace {

// The pages fill the window, so these two must equal the fixed size set in the SetupWizard
// constructor.
constexpr int kWidth = 494;
constexpr int kHeight = 358;
// The buttons are 23 high, so they span 328 to 351: 16 below the line at 312 and 7 above the
// window's lower edge.
constexpr int kButtonTop = 328;

QPushButton* button(QWidget* parent, const QString& text, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(x, kButtonTop, 75, 23);
    return b;
}

// A text that wraps within the room right of its left edge, keeping the
// margin the page's other texts keep.
QLabel* wrapped(QLabel* label, int rightMargin = 12)
{
    label->setWordWrap(true);
    // The width has to be fixed before adjustSize, which then finds the height the wrapped text
    // needs. At x 176 with the default margin the width is 494 - 176 - 12 = 306; at x 40 with a
    // margin of 40 it is 414.
    label->setFixedWidth(kWidth - label->x() - rightMargin);
    label->adjustSize();
    return label;
}

// Pages are children of the window and start hidden, so they can lie on top of each other until
// showPage picks one.
QWidget* page(QWidget* window, const QString& name)
{
    auto* p = new QWidget(window);
    p->setObjectName(name);
    p->setGeometry(0, 0, kWidth, kHeight);
    fillBackground(p, Qt::white);
    p->hide();
    return p;
}

// The grey strip under a page's content, the line above it and the buttons in it.
void buttonArea(QWidget* p, int top)
{
    auto* grey = new QWidget(p);
    grey->setGeometry(0, top, kWidth, kHeight - top);
    fillBackground(grey, QColor(240, 240, 240));
    // Puts the strip beneath the page's other children, whatever order they were created in.
    grey->lower();
    placeRule(p, top);
}

// The grey starts at 58, right under the header, and runs to the bottom, so the content sits on
// grey too; the second line at 312 then parts the content from the buttons.
QWidget* innerPage(QWidget* window, const QString& name, const QString& title, const QString& subtitle)
{
    QWidget* p = page(window, name);
    buttonArea(p, 58);
    placeHeader(p, title, subtitle);
    placeRule(p, 312);
    return p;
}

// Here the grey starts at 312, which leaves 46 pixels for the buttons, and the banner takes the
// left 164 pixels above it. Texts on these pages start at 176, 12 to the right of the banner.
QWidget* bannerPage(QWidget* window, const QString& name)
{
    QWidget* p = page(window, name);
    buttonArea(p, 312);
    auto* banner = new QLabel(p);
    banner->setPixmap(setupBanner());
    banner->setGeometry(0, 0, 164, 312);
    return p;
}

} // namespace

// Creates the seven pages and the hidden helpers, and assigns the members that the constructor
// connects afterwards. Parent widgets own what is made here, so nothing is deleted by hand.
void SetupWizard::buildPages()
{
    const QString product = "Zintra Framewright Converter";

    welcomePage = bannerPage(this, "welcomePage");
    placeLabel(welcomePage, "Welcome to the Zintra Framewright ", 176, 16, 17, true);
    placeLabel(welcomePage, "Converter Setup Wizard", 176, 38, 17, true);
    wrapped(placeLabel(welcomePage, "This will install Zintra Framewright Converter 3.3 on your computer.", 176, 84));
    wrapped(placeLabel(welcomePage, "Click Next to continue,or Cancel to exit Setup.", 176, 120));
    welcomeNextButton = button(welcomePage, "Next >", 320);
    welcomeCancelButton = button(welcomePage, "Cancel", 408);

    licencePage = innerPage(this, "licencePage", "License Agreement",
                         "Please read the following important information before continuing.");
    placeLabel(licencePage, "Please read the following License Agreement. You must accept the terms of this", 40, 70);
    placeLabel(licencePage, "agreement before continuing with the installation.", 40, 86);
    licenceView = new QPlainTextEdit(licenceText(), licencePage);
    licenceView->setReadOnly(true);
    licenceView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    licenceView->setGeometry(40, 108, 414, 150);
    acceptRadio = new QRadioButton("I accept the agreement", licencePage);
    acceptRadio->setGeometry(40, 266, 300, 18);
    declineRadio = new QRadioButton("I don't accept the agreement", licencePage);
    declineRadio->setGeometry(40, 286, 300, 18);
    // setChecked does not emit clicked, so onDeclineClicked does not run here and the Next button
    // is disabled separately below.
    declineRadio->setChecked(true);
    licenceBackButton = button(licencePage, "< Back", 230);
    licenceNextButton = button(licencePage, "Next >", 320);
    licenceNextButton->setEnabled(false);
    licenceCancelButton = button(licencePage, "Cancel", 408);

    destinationPage = innerPage(this, "destinationPage", "Select Destination Location",
                       "Where should Zintra Framewright Converter be install?");
    auto* folder = new QLabel(destinationPage);
    folder->setPixmap(folderIcon(32));
    folder->setGeometry(40, 72, 32, 32);
    placeLabel(destinationPage, "Setup will install Zintra Framewright Converter into the following folder.", 84, 81);
    placeLabel(destinationPage, "To continue,click Next,If you would like to select a different folder,click Browse.", 40, 120);
    // Left empty here; onLicenceNextClicked writes the suggested folder before the page is shown.
    destinationEdit = new QLineEdit(destinationPage);
    destinationEdit->setGeometry(40, 146, 326, 23);
    browseButton = new QPushButton("Browse...", destinationPage);
    browseButton->setGeometry(376, 146, 78, 23);
    placeLabel(destinationPage, "The program requires at least 12 MB of disk space.", 40, 288);
    destinationBackButton = button(destinationPage, "< Back", 240);
    destinationNextButton = button(destinationPage, "Next >", 320);
    destinationCancelButton = button(destinationPage, "Cancel", 408);

    tasksPage = innerPage(this, "tasksPage", "Select Additional Tasks", "which additional tasks should be performed?");
    // The larger margin of 40 ends this text at 454, level with the right edge of the licence view
    // and the Browse button.
    wrapped(placeLabel(tasksPage, "Select the additional tasks you would like setup to perform while installing Zintra "
                               "Framewright Converter,then click Next.", 40, 70), 40);
    placeLabel(tasksPage, "Additional icons:", 40, 118);
    desktopIconCheck = new QCheckBox("Create a desktop icon", tasksPage);
    desktopIconCheck->setGeometry(56, 140, 300, 18);
    desktopIconCheck->setChecked(true);
    tasksBackButton = button(tasksPage, "< Back", 240);
    tasksNextButton = button(tasksPage, "Next >", 320);
    tasksCancelButton = button(tasksPage, "Cancel", 408);

    readyPage = innerPage(this, "readyPage", "Ready to install",
                       "Setup now ready to begin installing Zintra Framewright Converter on your computer.");
    placeLabel(readyPage, "Click install to continue with the installation,or click Back if you want to review or", 40, 70);
    placeLabel(readyPage, "change any settings.", 40, 86);
    auto* box = new QFrame(readyPage);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    // Sized before readyTasks asks for its width, which is then 414. The box ends at 302, 10 above
    // the line.
    box->setGeometry(40, 110, 414, 192);
    fillBackground(box, Qt::white);
    placeLabel(box, "Destination location:", 10, 10);
    readyDestinationLabel = placeLabel(box, "", 26, 28);
    // The label starts empty, and outside a layout it does not grow when its text changes, so it
    // gets room for a path now: 26 + 380 = 406 of the box's 414.
    readyDestinationLabel->setFixedWidth(380);
    placeLabel(box, "Start Menu folder:", 10, 56);
    placeLabel(box, product, 26, 74);
    // The only task is the desktop icon: without it the heading would stand empty.
    readyTasks = new QWidget(box);
    readyTasks->setFont(box->font()); // its labels copy it before it would be inherited
    // Children of this group are placed relative to it: a label at 6 in here lies at 102 in the
    // box. Hiding the group hides them all at once.
    readyTasks->setGeometry(0, 96, box->width(), 60);
    placeLabel(readyTasks, "Additional tasks:", 10, 6);
    placeLabel(readyTasks, "Additional icons:", 26, 24);
    readyDesktopIconLabel = placeLabel(readyTasks, "Create a desktop icon", 42, 42);
    readyBackButton = button(readyPage, "< Back", 240);
    installButton = button(readyPage, "Install", 320);
    readyCancelButton = button(readyPage, "Cancel", 408);

    installingPage = innerPage(this, "installingPage", "Installing",
                       "Please wait while Setup installs Zintra Framewright Converter on your Computer.");
    placeLabel(installingPage, "Extracting files...", 40, 80);
    currentFileLabel = placeLabel(installingPage, "", 40, 100);
    currentFileLabel->setFixedWidth(414);
    installProgress = new QProgressBar(installingPage);
    installProgress->setGeometry(40, 124, 414, 20);
    installProgress->setTextVisible(false);
    installingCancelButton = button(installingPage, "Cancel", 408);

    finishPage = bannerPage(this, "finishPage");
    placeLabel(finishPage, "Completing the Setup Wizard.", 176, 16, 19, true);
    placeLabel(finishPage, "Setup has finished installing Zintra Framewright Converter on", 176, 70);
    placeLabel(finishPage, "your computer. The application may be launched by click the", 176, 86);
    placeLabel(finishPage, "installed icon.", 176, 102);
    launchCheck = new QCheckBox("Launch Zintra Framewright Converter", finishPage);
    launchCheck->setGeometry(176, 140, 300, 18);
    launchCheck->setChecked(true);
    finishButton = button(finishPage, "Finish", 408); // where every other page's last button sits

    payloadTargets = new QListWidget(this);
    payloadTargets->hide();
    // Rows follow the order of kPayloadTargets, so row 0 is entry 1 and row 16 is entry 17;
    // anything that turns a row into an entry number has to add 1.
    for (const PayloadTarget& target : kPayloadTargets)
        payloadTargets->addItem(QString::fromUtf8(target.path));
    uninstallLines = new QListWidget(this);
    uninstallLines->hide();
    // Hidden from the user, but its clicked signal is connected to onMenuGroupClicked, so a click
    // made by code starts that slot.
    menuGroupButton = new QPushButton(this);
    menuGroupButton->hide();
}

} // namespace fw::install
