#pragma once

#include <string>

namespace fw {

// The folder of the running program, ending in a separator: LibAV/ sits there,
// and in the installer's layout the help file and "Setup.ini" too.
std::string programFolder();

// A package lays the program out by the Filesystem Hierarchy Standard:
// PREFIX/bin/framewright with its files in PREFIX/share/framewright/. That
// folder (ending in a separator) when it exists, else empty.
std::string packagedDataFolder(const std::string& programFolder);

// Where the program's read-only files (the help file) are found: the packaged
// data folder, or the program's own folder.
std::string dataFolder(const std::string& programFolder);

}  // namespace fw
