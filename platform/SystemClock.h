#pragma once

#include "Clock.h"

namespace zelvora {

// The computer's clock.
class SystemClock : public Clock {
public:
    QDateTime now() override;
};

} // namespace zelvora
