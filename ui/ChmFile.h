#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct chmFile;

namespace fw::ui {

// Read access to a compiled HTML help file.
class ChmFile {
public:
    struct Topic {
        QString name;
        QString local;  // object path inside the file, e.g. "/using.html"
        int depth = 0;
    };

    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    bool isOpen() const { return handle_ != nullptr; }

    // Contents of the object at `path` (leading "/" optional); empty when the
    // file has no such object.
    QByteArray read(const QString& path) const;
    QStringList objects() const;

    // The table of contents, in reading order.
    std::vector<Topic> topics() const;
    // The page to show first: the first topic, else "/index.html".
    QString homePage() const;

private:
    chmFile* handle_ = nullptr;
};

} // namespace fw::ui
