/*
 * Reads the computer's local date and time.
 */
#include "SystemClock.h"

namespace zelvora {

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

} // namespace zelvora
