#pragma once

namespace zelvora {

// Where the draws and the spinning digits take their numbers from: the system's secure
// generator in the programs, a repeatable one in tests.
class Random {
public:
    virtual ~Random() = default;
    // A uniform integer from low to high, both included (low <= high).
    virtual int between(int low, int high) = 0;
};

} // namespace zelvora
