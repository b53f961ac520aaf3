/*
 * Shows a modal, cancellable progress dialog that a page run updates through the returned
 * callback. The callback's result tells the run whether to go on.
 */
#include "PageProgress.h"

namespace zelvora::report {

PageProgress::PageProgress(QWidget* parent, const QString& title, const QString& what)
    : m_dialog(parent), m_what(what)
{
    m_dialog.setObjectName(QStringLiteral("pageProgress"));
    m_dialog.setWindowTitle(title);
    m_dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    m_dialog.setWindowModality(Qt::ApplicationModal);
    // Runs that finish within half a second never show the dialog.
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoClose(true);
}

Progress PageProgress::callback()
{
    return [this](int done, int total) {
        m_dialog.setMaximum(total);
        m_dialog.setLabelText(
            QStringLiteral("%1: página %2 de %3").arg(m_what).arg(qMin(done + 1, total)).arg(total));
        m_dialog.setValue(done); // lets events in, the Cancel button among them
        // Returning false after Cancel tells the run to stop.
        return !m_dialog.wasCanceled();
    };
}

} // namespace zelvora::report
