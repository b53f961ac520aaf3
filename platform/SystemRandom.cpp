#include "SystemRandom.h"

#include <QRandomGenerator>

namespace zelvora {

int SystemRandom::between(int low, int high)
{
    if (low >= high)
        return low;
    // 64-bit bounds: high + 1 must not overflow for high == INT_MAX. bounded() is unbiased.
    return static_cast<int>(QRandomGenerator::system()->bounded(static_cast<qint64>(low),
                                                                static_cast<qint64>(high) + 1));
}

} // namespace zelvora
