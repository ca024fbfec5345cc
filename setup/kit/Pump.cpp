/*
 * Lets Qt events run inside a long step, so slots can fire before either call returns.
 */
#include "setup/kit/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace fw::install {

void pumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void waitPumping(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Even for zero milliseconds, events get one pass.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (timer.elapsed() < ms)
            QThread::msleep(1);
    } while (timer.elapsed() < ms);
}

} // namespace fw::install
