// The installer's wizard pages and the uninstaller's window. The pages after
// Install come from a real installation of a small stand-in for each payload
// entry into a temporary home folder, so nothing of the user's is touched.
#include "tests/screenshots/Shots.h"

#include "setup/SetupWizard.h"
#include "uninstall/UninstallWindow.h"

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
    install::SetupWizard form(&standIn);
    form.setAdminTest([] { return false; });
    form.show();
    const std::function<void()> steps[] = {
        [&] { form.welcomeNextButton->click(); },
        [&] { form.acceptRadio->click(); form.licenceNextButton->click(); },
        [&] { form.destinationNextButton->click(); },
        [&] { form.tasksNextButton->click(); },
    };
    for (int i = 0; i < pages; ++i)
        steps[i]();
    if (pages == 1)
        form.acceptRadio->click();
    return render(&form);
}

// Installs the stand-ins into the current home and renders the installing
// page halfway through, or the finish page.
QImage runInstaller(bool finish)
{
    QImage halfway;
    install::SetupWizard* shown = nullptr;
    install::SetupWizard form([&](int n) {
        if (n == 7 && shown)
            halfway = render(shown);
        return standIn(n);
    });
    shown = &form;
    form.setAdminTest([] { return false; });
    form.show();
    form.welcomeNextButton->click();
    form.acceptRadio->click();
    form.licenceNextButton->click();
    form.destinationNextButton->click();
    form.tasksNextButton->click();
    form.installButton->click();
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
    install::UninstallWindow form(folder + "ZintraUtemp");
    form.currentFileLabel->setText(folder + "LibAV/libavcodec.so.59");
    form.progressBar->setRange(1, 20);
    form.progressBar->setValue(11);
    form.removalTimer->blockSignals(true); // the picture only: no removal
    return render(&form);
}

// The installer's notice, as the wizard shows it.
QImage messageBox()
{
    TemporaryHome home;
    install::SetupWizard form(&standIn);
    form.show();
    QImage shown;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        shown = render(box);
        box->close();
    });
    form.welcomeNextButton->click();
    form.acceptRadio->click();
    form.licenceNextButton->click();
    form.destinationEdit->setText("");
    form.destinationNextButton->click();
    form.tasksNextButton->click();
    form.installButton->click();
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
        install::SetupWizard form(&standIn);
        form.show();
        form.welcomeNextButton->click();
        form.acceptRadio->click();
        form.licenceNextButton->click();
        form.destinationNextButton->click();
        form.desktopIconCheck->setChecked(false);
        form.tasksNextButton->click();
        return render(&form);
    });
    add("setup-message", [] { return messageBox(); });
    add("uninstall", [] { return uninstallWindow(); });
    return true;
}();

} // namespace
} // namespace fw::shots
