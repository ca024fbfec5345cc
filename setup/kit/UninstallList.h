#pragma once

#include <QStringList>

class QIODevice;

namespace fw::install {

// The lines of "Uninstall.txt" as Setup wrote them: a header line, then one
// path a line. Lines end with CR LF or LF; a last line without one still
// counts. Paths are in the file system's encoding.
class UninstallList {
public:
    // Reads `file`; false when it cannot be read or does not start with the header.
    bool load(const QString& file);
    // The same on content already open for reading.
    bool read(QIODevice& in);

    // Every line, the header first.
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

} // namespace fw::install
