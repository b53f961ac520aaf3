#pragma once

// Waiting for what another process does: polls, without a clock in any assertion.

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <functional>

// True once `happened` holds; false when it still does not after `ms` milliseconds.
inline bool waitUntil(const std::function<bool()>& happened, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!happened()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A file a starting program writes.
inline bool appears(const QString& path)
{
    return waitUntil([&path] { return QFile::exists(path); });
}
