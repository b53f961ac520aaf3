#pragma once

#include "DesktopBrowser.h"
#include "EventLoopWaiter.h"
#include "QtDialogs.h"
#include "QtSounds.h"
#include "Services.h"
#include "SystemClock.h"
#include "SystemRandom.h"

#include <functional>
#include <memory>

namespace zelvora {

// The services of a running program. The preview window is a library of its own (preview/),
// which only the programs link: their main passes how to make it.
class QtServices {
public:
    using ViewerFactory = std::function<std::unique_ptr<ReportViewer>(Dialogs&)>;

    explicit QtServices(const ViewerFactory& makeViewer);
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    Services services();

private:
    QtDialogs m_dialogs;
    QtSounds m_sounds;
    DesktopBrowser m_browser;
    SystemRandom m_random;
    SystemClock m_clock;
    EventLoopWaiter m_waiter;
    std::unique_ptr<ReportViewer> m_viewer;
};

} // namespace zelvora
