#pragma once

#include "Services.h"

namespace zelvora {

// The operating system's secure generator: draws nobody can predict from earlier ones.
class SystemRandom : public Random {
public:
    // Inclusive; a reversed range gives `low` rather than failing in the middle of a draw.
    int between(int low, int high) override;
};

} // namespace zelvora
