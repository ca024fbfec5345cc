#pragma once

// Who runs the program and on what.
namespace fw::shell {

// True for the superuser and for members of the sudo, wheel or admin group,
// whether or not the rights are in force right now.
bool UserIsAdmin();

// Whether a 32-bit program runs on a 64-bit system under emulation: never here.
bool IsWindows64();

} // namespace fw::shell
