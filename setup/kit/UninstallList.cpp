/*
 * Splits the uninstall list into lines byte by byte and accepts it when the first line is the
 * expected header, keeping the lines it read even when that check fails.
 */
#include "setup/kit/UninstallList.h"

#include "setup/kit/InstallNames.h"

#include <QFile>

namespace fw::install {

bool UninstallList::load(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        lines_.clear();
        return false;
    }
    return read(in);
}

bool UninstallList::read(QIODevice& in)
{
    lines_.clear();
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        // Comes after the LF is cut, as a CR is last only then.
        if (line.endsWith('\r'))
            line.chop(1);
        lines_ << QFile::decodeName(line);
    }
    return !lines_.isEmpty() && lines_.first() == kListHeader;
}

} // namespace fw::install
