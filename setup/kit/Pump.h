#pragma once

// Long steps run on the GUI thread and keep the window painted by letting
// pending events through.
namespace fw::install {

void pumpMessages();
// Waits about `ms` milliseconds while events keep flowing.
void waitPumping(int ms);

} // namespace fw::install
