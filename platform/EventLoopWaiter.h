#pragma once

#include "Services.h"

namespace zelvora {

// Waits in a local event loop, so the windows repaint and take clicks during an animation.
class EventLoopWaiter : public Waiter {
public:
    // ms <= 0 only handles the events already pending.
    void delay(int ms) override;
};

} // namespace zelvora
