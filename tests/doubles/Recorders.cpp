#include "Recorders.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace zelvora {

int SeededRandom::between(int low, int high)
{
    const int value = next(low, high);
    m_draws.push_back({low, high, value});
    return value;
}

// Every call uses up one queued answer, also for a range of one value, so a test's list lines
// up with the draws of the code.
int SeededRandom::next(int low, int high)
{
    high = std::max(low, high);
    if (!m_fixed.empty()) {
        const int fixed = m_fixed.front();
        m_fixed.pop_front();
        if (fixed < low || fixed > high)
            ADD_FAILURE() << "Queued random answer " << fixed << " is outside " << low << ".."
                          << high;
        return std::clamp(fixed, low, high);
    }
    return low == high ? low : std::uniform_int_distribution<int>(low, high)(m_engine);
}

void RecordingWaiter::delay(int ms)
{
    m_delays.push_back(ms);
    if (m_callback)
        m_callback(ms);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

long long RecordingWaiter::totalMs() const
{
    return std::accumulate(m_delays.begin(), m_delays.end(), 0LL);
}

} // namespace zelvora
