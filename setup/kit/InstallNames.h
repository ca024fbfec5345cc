#pragma once

// Names the installer writes and the uninstaller reads back: they must agree.
// The web addresses are the main program's defaults (Home button, about window).
namespace fw::install {

inline constexpr const char* kProductName = "Zintra Framewright Converter";
inline constexpr const char* kPublisher = "Zintrasoft";
inline constexpr const char* kMainProgram = "Framewright";
inline constexpr const char* kUninstaller = "purge0000";
inline constexpr const char* kUninstallerCopy = "ZintraUtemp";
inline constexpr const char* kListFile = "Uninstall.txt";
inline constexpr const char* kListHeader = "Zintra Pixmill Uninstall";
inline constexpr const char* kGroupName = "Zintra Framewright Converter";
inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZintraFramewright";
inline constexpr const char* kDesktopKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The program icon's name in the icon theme.
inline constexpr const char* kIconName = "zintra-framewright";
inline constexpr const char* kHomePage = "https://framewright.example.org/";
inline constexpr const char* kProductPage = "https://framewright.example.org/";

} // namespace fw::install
