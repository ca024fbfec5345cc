#pragma once
#include <QApplication>
#include <QWidget>
#include <vector>

namespace fw {

// Names the application and gives every window the skin's look.
void prepareApplication(QApplication& app);

// Creates the program's windows, hidden, in their fixed order (main window,
// output window, about window, splash, message box, effects chooser,
// frame-grabbing window) and returns them in that order.
std::vector<QWidget*> createWindows();

// Frees the windows createWindows() made, last first.
void destroyWindows();

// Opens the video the program's arguments name (the first one after the
// program, a path or a file address), once the message loop runs.
void openGivenClip(const QStringList& arguments);

// The whole start: windows, the splash shown modally and freed, then the
// main window and the message loop. Returns the loop's exit code.
int runProgram(QApplication& app);

} // namespace fw
