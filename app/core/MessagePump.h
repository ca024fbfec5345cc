// Long operations run on the GUI thread and let the window system breathe
// between steps; without an application object these do nothing but wait.
#pragma once

namespace fw {

// Processes pending window messages (Qt events) once.
void processPendingMessages();

// Waits at least `ms` milliseconds while processing pending messages, so a
// key or a click is seen at once.
void waitPumping(int ms);

}  // namespace fw
