#pragma once

#include <string>

namespace fw {

// The folder of the running program, ending in a separator: LibAV/, the help
// file and "Setup.ini" sit there.
std::string programFolder();

}  // namespace fw
