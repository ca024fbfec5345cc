// Renders the program's windows to PNG files for people to look at:
//   fw_screenshots OUTPUT_FOLDER [NAME...]
#include "tests/screenshots/Shots.h"

#include "app/windows/MainWindow.h"
#include "app/windows/OutputWindow.h"
#include "app/windows/Startup.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <map>

namespace fw::shots {

namespace {
// The map lives inside the function because shots register from static initialisers, before main()
// and in no set order between files; the first add() creates it, whichever file that comes from.
std::map<QString, Shot>& registry()
{
    static std::map<QString, Shot> shots;
    return shots;
}
} // namespace

bool add(const QString& name, Shot shot)
{
    // emplace() keeps the first shot under a name: a second with the same name is dropped, and the
    // result is true either way.
    registry().emplace(name, std::move(shot));
    return true;
}

void ensureWindows()
{
    // Static, so the folder lasts as long as the windows that save into it and is deleted when the
    // program exits.
    static QTemporaryDir settings;
    if (mainWindow)
        return;
    createWindows();
    outputWindow->setSettingsFolders(settings.path() + QStringLiteral("/"), QString());
}

QImage render(QWidget* window)
{
    window->show();
    // Lets the events that showing the window queued, such as layout and resize, take effect
    // before the picture is taken.
    QApplication::processEvents();
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!window->mask().isEmpty()) {
        QImage clipped(image.size(), QImage::Format_ARGB32);
        // The mask is in window coordinates; on a scaled display the picture has more pixels.
        clipped.setDevicePixelRatio(image.devicePixelRatio());
        // A new QImage holds undefined pixels, so what the clip leaves undrawn would otherwise be
        // noise.
        clipped.fill(Qt::transparent);
        QPainter painter(&clipped);
        painter.setClipRegion(window->mask());
        painter.drawImage(0, 0, image);
        painter.end();
        image = clipped;
    }
    return image;
}

} // namespace fw::shots

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fw_screenshots OUTPUT_FOLDER [NAME...]\n");
        return 2;
    }
    fw::prepareApplication(app);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);

    int failures = 0;
    for (const auto& [name, shot] : fw::shots::registry()) {
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        const QString file = out.filePath(name + QStringLiteral(".png"));
        const QImage image = shot();
        // A failed shot is counted and the rest still run; one failure is enough for exit code 1.
        if (image.isNull() || !image.save(file)) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(file));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(file));
        }
    }
    return failures ? 1 : 0;
}
