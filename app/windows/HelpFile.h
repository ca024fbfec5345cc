#pragma once
#include <QString>

namespace fw {

// The help file beside the program: "Framewright Help.CHM", matched in any
// letter case (the installer ships it as "Framewright HELP.CHM").
// Empty when there is none.
QString findHelpFile(const QString& appDir);

} // namespace fw
