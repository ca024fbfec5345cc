#pragma once
#include <QString>

namespace fw {

// Where the Home and E-mail buttons and the about window point. Both are
// settings in "Setup.ini" beside the program (section [Setup], keys
// "HomePage" and "SupportEmail"); missing keys keep our defaults.
struct ProductAddresses {
    QString homePage = QStringLiteral("https://framewright.example.org/");
    QString supportEmail = QStringLiteral("support@framewright.example.org");

    // Reads only these two keys; the file is never written here.
    static ProductAddresses fromSetupIni(const QString& appDir);
};

} // namespace fw
