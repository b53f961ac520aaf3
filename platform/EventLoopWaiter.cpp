/*
 * Blocks the caller in a nested event loop that a precise single-shot timer quits after ms
 * milliseconds. Events keep being handled while it waits.
 */
#include "EventLoopWaiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zelvora {

void EventLoopWaiter::delay(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    // Giving the loop as the timer's context drops the timer if the loop is gone before it fires.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace zelvora
