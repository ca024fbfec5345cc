#pragma once
#include <QImage>
#include <QString>
#include <functional>

// A screenshot is a named function that builds a window, renders it and
// returns the picture. Each file of shots registers its own:
//   static const bool added = fw::shots::add("main-window", [] { ... });
namespace fw::shots {

using Shot = std::function<QImage()>;

bool add(const QString& name, Shot shot);

// Builds the program's windows once, as start-up does, with the output
// window's settings in a folder of the run's own (never "Setup.ini" beside
// the build's programs).
void ensureWindows();

// Renders a shown top-level window as it appears on screen: what lies outside
// its mask becomes transparent.
QImage render(QWidget* window);

} // namespace fw::shots
