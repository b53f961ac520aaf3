#pragma once

#include <QDate>
#include <QDateTime>

namespace zelvora {

// The date and time the programs go by, asked here rather than of the system, so that tests
// choose the day: what Apurix proposes and accepts for a Federal extraction depends on it.
class Clock {
public:
    virtual ~Clock() = default;
    // Now, in local time.
    virtual QDateTime now() = 0;
    QDate today() { return now().date(); }
};

} // namespace zelvora
