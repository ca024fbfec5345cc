#include "app/core/MessagePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace fw {

void processPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void waitPumping(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Short naps between looks rather than a spin: a key or a click is still
    // seen within a millisecond, and the cores go to the threads doing the
    // work. No event loop of its own, whose ending could swallow the
    // program's quitting when the window closes meanwhile.
    do {
        processPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (clock.elapsed() < ms);
}

}  // namespace fw
