/*
 * Gathers the seven test doubles into the one Services the windows under test receive.
 */
#include "FakeServices.h"

namespace zelvora {

Services FakeServices::services()
{
    return {m_dialogs, m_sounds, m_viewer, m_browser, m_random, m_clock, m_waiter};
}

} // namespace zelvora
