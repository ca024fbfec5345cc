// The installer's wizard pages and the uninstaller's window. The pages after
// Install come from a real installation of twelve small stand-in files into
// a temporary home folder, so nothing of the user's is touched.
#include "tests/screenshots/Shots.h"

#include "setup/SetupForm.h"
#include "uninstall/UninstallForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace fw::shots {
namespace {

// HOME and the XDG folders inside a temporary folder while it lives.
class TemporaryHome {
public:
    TemporaryHome()
    {
        for (const char* name : kNames)
            saved_.append({name, qgetenv(name)});
        qputenv("HOME", QFile::encodeName(dir_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + "/.config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/.local/share"));
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    }
    ~TemporaryHome()
    {
        for (const auto& [name, value] : saved_)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    QString path() const { return dir_.path(); }

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"};
    QTemporaryDir dir_;
    QList<QPair<const char*, QByteArray>> saved_;
};

std::optional<QByteArrayView> standIn(int n)
{
    static const QByteArray bytes("stand-in");
    if (n < 1 || n > fw::install::kPayloadCount)
        return std::nullopt;
    return QByteArrayView(bytes);
}

// Walks the wizard `pages` pages on from the welcome page and renders it.
QImage wizardPage(int pages)
{
    TemporaryHome home;
    install::TSetupForm form(&standIn);
    form.setAdminTest([] { return false; });
    form.show();
    const std::function<void()> steps[] = {
        [&] { form.Next1->click(); },
        [&] { form.RadioButton1->click(); form.Next1_5->click(); },
        [&] { form.Next2->click(); },
        [&] { form.Next3->click(); },
    };
    for (int i = 0; i < pages; ++i)
        steps[i]();
    if (pages == 1)
        form.RadioButton1->click();
    return render(&form);
}

// Installs the stand-ins into the current home and renders the installing
// page halfway through, or the finish page.
QImage runInstaller(bool finish)
{
    QImage halfway;
    install::TSetupForm* shown = nullptr;
    install::TSetupForm form([&](int n) {
        if (n == 7 && shown)
            halfway = render(shown);
        return standIn(n);
    });
    shown = &form;
    form.setAdminTest([] { return false; });
    form.show();
    form.Next1->click();
    form.RadioButton1->click();
    form.Next1_5->click();
    form.Next2->click();
    form.Next3->click();
    form.Install4->click();
    return finish ? render(&form) : halfway;
}

QImage installPage(bool finish)
{
    TemporaryHome home;
    return runInstaller(finish);
}

// The second stage on the list of a real installation, stopped before it removes anything.
QImage uninstallWindow()
{
    TemporaryHome home;
    runInstaller(true);
    const QString folder = home.path() + "/Documents/Zintra Framewright Converter/";
    install::TUninstallForm form(folder + "ZintraUtemp");
    form.FileLabel->setText(folder + "LibAV/libavcodec.so.59");
    form.ProgressBar1->setRange(1, 20);
    form.ProgressBar1->setValue(11);
    form.Timer1->blockSignals(true); // the picture only: no removal
    return render(&form);
}

// The installer's notice, as the wizard shows it.
QImage messageBox()
{
    TemporaryHome home;
    install::TSetupForm form(&standIn);
    form.show();
    QImage shown;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        shown = render(box);
        box->close();
    });
    form.Next1->click();
    form.RadioButton1->click();
    form.Next1_5->click();
    form.Edit1->setText("");
    form.Next2->click();
    form.Next3->click();
    form.Install4->click();
    return shown;
}

const bool added = [] {
    const char* pages[] = {"setup-1-welcome", "setup-2-licence", "setup-3-destination", "setup-4-tasks",
                           "setup-5-ready"};
    for (int i = 0; i < 5; ++i)
        add(pages[i], [i] { return wizardPage(i); });
    add("setup-6-installing", [] { return installPage(false); });
    add("setup-7-finish", [] { return installPage(true); });
    add("setup-5-ready-no-task", [] {
        TemporaryHome home;
        install::TSetupForm form(&standIn);
        form.show();
        form.Next1->click();
        form.RadioButton1->click();
        form.Next1_5->click();
        form.Next2->click();
        form.CheckBox1->setChecked(false);
        form.Next3->click();
        return render(&form);
    });
    add("setup-message", [] { return messageBox(); });
    add("uninstall", [] { return uninstallWindow(); });
    return true;
}();

} // namespace
} // namespace fw::shots
