/*
 * Owns one instance of each real service and lends references to them. Members are built in
 * declaration order, so m_dialogs exists before the factory receives it.
 */
#include "QtServices.h"

namespace zelvora {

QtServices::QtServices(const ViewerFactory& makeViewer) : m_viewer(makeViewer(m_dialogs))
{
    Q_ASSERT_X(m_viewer, "QtServices", "the viewer factory made no viewer");
}

Services QtServices::services()
{
    return {m_dialogs, m_sounds, *m_viewer, m_browser, m_random, m_clock, m_waiter};
}

} // namespace zelvora
