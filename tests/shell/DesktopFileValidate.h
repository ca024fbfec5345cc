#pragma once

#include <QProcess>
#include <QString>

// Asks desktop-file-validate about a desktop entry: empty when it finds no
// error, its complaints otherwise.
inline QString desktopFileErrors(const QString& file)
{
    QProcess p;
    p.start("desktop-file-validate", {file});
    if (!p.waitForFinished(30000))
        return "desktop-file-validate did not run";
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 && !out.contains("error:") ? QString() : out;
}
