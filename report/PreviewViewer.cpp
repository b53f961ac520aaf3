/*
 * Shows the report's preview window and blocks in a local event loop until the window emits
 * closed. A RecordKeeper over the report's data lives for the whole preview.
 */
#include "PreviewViewer.h"

#include "PageSequence.h"
#include "PreviewWindow.h"

#include <QEventLoop>

namespace zelvora::report {

void PreviewViewer::preview(Report& report)
{
    RecordKeeper keep(report.data);
    PreviewWindow window(report, m_dialogs);
    QEventLoop loop;
    QObject::connect(&window, &PreviewWindow::closed, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();
}

} // namespace zelvora::report
