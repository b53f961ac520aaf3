/*
 * Shows each report in its own window and waits in a nested event loop until that window emits
 * closed; m_open lets closePreviews reach it meanwhile.
 */
#include "PreviewViewer.h"

#include "PageSequence.h"
#include "PreviewWindow.h"

#include <QEventLoop>

namespace zelvora::report {

void PreviewViewer::preview(Report& report)
{
    PreviewWindow window(report, m_dialogs);
    QEventLoop loop;
    QObject::connect(&window, &PreviewWindow::closed, &loop, &QEventLoop::quit);
    m_open.emplace_back(&report, &window);
    window.show();
    loop.exec();
    // The window is destroyed on return, so its entry leaves m_open here.
    std::erase(m_open, std::pair<const Report*, QWidget*>(&report, &window));
}

void PreviewViewer::closePreviews(Report& report)
{
    for (const auto& [shown, window] : m_open) {
        if (shown == &report)
            window->close();
    }
}

} // namespace zelvora::report
