// The look of the wizard's seven pages: every page is a white panel over the
// whole window; the inner ones share a header, a grey lower area and a line
// above the buttons.
#include "setup/SetupForm.h"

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

constexpr int kWidth = 494;
constexpr int kHeight = 358;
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
    label->setFixedWidth(kWidth - label->x() - rightMargin);
    label->adjustSize();
    return label;
}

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
    grey->lower();
    placeRule(p, top);
}

QWidget* innerPage(QWidget* window, const QString& name, const QString& title, const QString& subtitle)
{
    QWidget* p = page(window, name);
    buttonArea(p, 58);
    placeHeader(p, title, subtitle);
    placeRule(p, 312);
    return p;
}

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

void TSetupForm::buildPages()
{
    const QString product = "Zintra Framewright Converter";

    Panel1 = bannerPage(this, "Panel1");
    placeLabel(Panel1, "Welcome to the Zintra Framewright ", 176, 16, 17, true);
    placeLabel(Panel1, "Converter Setup Wizard", 176, 38, 17, true);
    wrapped(placeLabel(Panel1, "This will install Zintra Framewright Converter 3.3 on your computer.", 176, 84));
    wrapped(placeLabel(Panel1, "Click Next to continue,or Cancel to exit Setup.", 176, 120));
    Next1 = button(Panel1, "Next >", 320);
    Cancel1 = button(Panel1, "Cancel", 408);

    Panel1_5 = innerPage(this, "Panel1_5", "License Agreement",
                         "Please read the following important information before continuing.");
    placeLabel(Panel1_5, "Please read the following License Agreement. You must accept the terms of this", 40, 70);
    placeLabel(Panel1_5, "agreement before continuing with the installation.", 40, 86);
    Memo1 = new QPlainTextEdit(licenceText(), Panel1_5);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setGeometry(40, 108, 414, 150);
    RadioButton1 = new QRadioButton("I accept the agreement", Panel1_5);
    RadioButton1->setGeometry(40, 266, 300, 18);
    RadioButton2 = new QRadioButton("I don't accept the agreement", Panel1_5);
    RadioButton2->setGeometry(40, 286, 300, 18);
    RadioButton2->setChecked(true);
    Back1_5 = button(Panel1_5, "< Back", 230);
    Next1_5 = button(Panel1_5, "Next >", 320);
    Next1_5->setEnabled(false);
    Cancel1_5 = button(Panel1_5, "Cancel", 408);

    Panel2 = innerPage(this, "Panel2", "Select Destination Location",
                       "Where should Zintra Framewright Converter be install?");
    auto* folder = new QLabel(Panel2);
    folder->setPixmap(folderIcon(32));
    folder->setGeometry(40, 72, 32, 32);
    placeLabel(Panel2, "Setup will install Zintra Framewright Converter into the following folder.", 84, 81);
    placeLabel(Panel2, "To continue,click Next,If you would like to select a different folder,click Browse.", 40, 120);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setGeometry(40, 146, 326, 23);
    Browse2 = new QPushButton("Browse...", Panel2);
    Browse2->setGeometry(376, 146, 78, 23);
    placeLabel(Panel2, "The program requires at least 12 MB of disk space.", 40, 288);
    Back2 = button(Panel2, "< Back", 240);
    Next2 = button(Panel2, "Next >", 320);
    Cancel2 = button(Panel2, "Cancel", 408);

    Panel3 = innerPage(this, "Panel3", "Select Additional Tasks", "which additional tasks should be performed?");
    wrapped(placeLabel(Panel3, "Select the additional tasks you would like setup to perform while installing Zintra "
                               "Framewright Converter,then click Next.", 40, 70), 40);
    placeLabel(Panel3, "Additional icons:", 40, 118);
    CheckBox1 = new QCheckBox("Create a desktop icon", Panel3);
    CheckBox1->setGeometry(56, 140, 300, 18);
    CheckBox1->setChecked(true);
    Back3 = button(Panel3, "< Back", 240);
    Next3 = button(Panel3, "Next >", 320);
    Cancel3 = button(Panel3, "Cancel", 408);

    Panel4 = innerPage(this, "Panel4", "Ready to install",
                       "Setup now ready to begin installing Zintra Framewright Converter on your computer.");
    placeLabel(Panel4, "Click install to continue with the installation,or click Back if you want to review or", 40, 70);
    placeLabel(Panel4, "change any settings.", 40, 86);
    auto* box = new QFrame(Panel4);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    box->setGeometry(40, 110, 414, 192);
    fillBackground(box, Qt::white);
    placeLabel(box, "Destination location:", 10, 10);
    Label20 = placeLabel(box, "", 26, 28);
    Label20->setFixedWidth(380);
    placeLabel(box, "Start Menu folder:", 10, 56);
    placeLabel(box, product, 26, 74);
    // The only task is the desktop icon: without it the heading would stand empty.
    Tasks4 = new QWidget(box);
    Tasks4->setFont(box->font()); // its labels copy it before it would be inherited
    Tasks4->setGeometry(0, 96, box->width(), 60);
    placeLabel(Tasks4, "Additional tasks:", 10, 6);
    placeLabel(Tasks4, "Additional icons:", 26, 24);
    DesktopIcon4 = placeLabel(Tasks4, "Create a desktop icon", 42, 42);
    Back4 = button(Panel4, "< Back", 240);
    Install4 = button(Panel4, "Install", 320);
    Cancel4 = button(Panel4, "Cancel", 408);

    Panel5 = innerPage(this, "Panel5", "Installing",
                       "Please wait while Setup installs Zintra Framewright Converter on your Computer.");
    placeLabel(Panel5, "Extracting files...", 40, 80);
    FileLabel5 = placeLabel(Panel5, "", 40, 100);
    FileLabel5->setFixedWidth(414);
    ProgressBar1 = new QProgressBar(Panel5);
    ProgressBar1->setGeometry(40, 124, 414, 20);
    ProgressBar1->setTextVisible(false);
    Cancel5 = button(Panel5, "Cancel", 408);

    Panel6 = bannerPage(this, "Panel6");
    placeLabel(Panel6, "Completing the Setup Wizard.", 176, 16, 19, true);
    placeLabel(Panel6, "Setup has finished installing Zintra Framewright Converter on", 176, 70);
    placeLabel(Panel6, "your computer. The application may be launched by click the", 176, 86);
    placeLabel(Panel6, "installed icon.", 176, 102);
    CheckBox3 = new QCheckBox("Launch Zintra Framewright Converter", Panel6);
    CheckBox3->setGeometry(176, 140, 300, 18);
    CheckBox3->setChecked(true);
    Finish6 = button(Panel6, "Finish", 408); // where every other page's last button sits

    ListBox1 = new QListWidget(this);
    ListBox1->hide();
    for (const PayloadTarget& target : kPayloadTargets)
        ListBox1->addItem(QString::fromUtf8(target.path));
    ListBox2 = new QListWidget(this);
    ListBox2->hide();
    test = new QPushButton(this);
    test->hide();
}

} // namespace fw::install
