#include "app/core/MessagePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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
    do
        processPendingMessages();
    while (clock.elapsed() < ms);
}

}  // namespace fw
