#pragma once

#include "Recorders.h"
#include "RecordingViewer.h"
#include "ScriptedDialogs.h"
#include "Services.h"

namespace zelvora {

// The services for tests of windows: scripted prompts, and records of what was played, shown,
// opened and waited, with a repeatable random generator and a clock the test sets.
class FakeServices {
public:
    explicit FakeServices(std::uint32_t seed = 1) : m_random(seed) {}
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    Services services();

    ScriptedDialogs& dialogs() { return m_dialogs; }
    RecordingSounds& sounds() { return m_sounds; }
    RecordingViewer& viewer() { return m_viewer; }
    RecordingBrowser& browser() { return m_browser; }
    SeededRandom& random() { return m_random; }
    SettableClock& clock() { return m_clock; }
    RecordingWaiter& waiter() { return m_waiter; }

private:
    ScriptedDialogs m_dialogs;
    RecordingSounds m_sounds;
    RecordingViewer m_viewer;
    RecordingBrowser m_browser;
    SeededRandom m_random;
    SettableClock m_clock;
    RecordingWaiter m_waiter;
};

} // namespace zelvora
