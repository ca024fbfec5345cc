/*
 * Reads the two addresses from Setup.ini and lets each value that is not blank after trimming
 * replace its built-in default.
 */
#include "app/windows/ProductAddresses.h"

#include <QFile>
#include <QSettings>

namespace fw {

ProductAddresses ProductAddresses::fromSetupIni(const QString& appDir)
{
    ProductAddresses addresses;
    // The name is appended as it stands, so appDir must end with a separator.
    const QString path = appDir + QStringLiteral("Setup.ini");
    if (!QFile::exists(path))
        return addresses;
    const QSettings ini(path, QSettings::IniFormat);
    auto read = [&](const char* key, QString& value) {
        const QString text = ini.value(QStringLiteral("Setup/") + QLatin1String(key)).toString().trimmed();
        if (!text.isEmpty())
            value = text;
    };
    read("HomePage", addresses.homePage);
    read("SupportEmail", addresses.supportEmail);
    return addresses;
}

} // namespace fw
