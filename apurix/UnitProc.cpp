/*
 * Forwards the draw animation's pause to the waiter service.
 */
#include "UnitProc.h"

#include "Services.h"

namespace zelvora {

void Delay(Waiter& waiter, int ms) { waiter.delay(ms); }

} // namespace zelvora
