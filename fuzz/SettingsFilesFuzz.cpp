// The settings files the programs read from disk: "Setup.ini" beside the main
// program and the registry store of the installer and uninstaller. Any content
// reads as values or as nothing; the store stays writable.
#include "app/windows/ProductAddresses.h"
#include "platform/shell/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QString kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";

void writeFile(const QString& path, const uint8_t* bytes, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + '/';

    writeFile(folder + "Setup.ini", bytes, size);
    fw::ProductAddresses::fromSetupIni(folder);

    writeFile(folder + "registry.reg", bytes, size);
    fw::shell::RegistryStore store(folder + "registry.reg");
    store.keyExists(kKey);
    store.values(kKey);
    store.readString(kKey, "DisplayName");
    try {
        // What was read is written back with one value more, and that value reads back.
        store.writeString(kKey, "Probe", "value");
        if (store.readString(kKey, "Probe") != QString("value"))
            std::abort();
        store.deleteKey(kKey);
    } catch (const fw::shell::RegistryError&) {
        // A store it cannot parse is refused with the registry's own error.
    }
    return 0;
}
