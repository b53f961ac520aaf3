#pragma once

namespace zelvora {

class Waiter;

// Waits ms milliseconds while the window keeps handling its events, so it repaints between the
// steps of the draw animation and stays usable.
void Delay(Waiter& waiter, int ms);

} // namespace zelvora
