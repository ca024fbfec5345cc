// The help viewer's reader of compiled HTML help files on any file content.
#include "ui/ChmFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // One folder serves the whole process, and each input overwrites the same file.
    static QTemporaryDir dir;
    const QString path = dir.path() + "/help.chm";
    {
        // The inner block closes the file, so its bytes are on disk before the reader opens it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    const fw::ui::ChmFile help(path);
    if (!help.isOpen())
        return 0;
    help.topics();
    help.homePage();
    int read = 0;
    for (const QString& object : help.objects()) {
        // Reading stops after 32 objects to bound the time per input.
        help.read(object);
        if (++read == 32)
            break;
    }
    return 0;
}
