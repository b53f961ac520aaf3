#pragma once

#include "PageSequence.h"

#include <QProgressDialog>

namespace zelvora::report {

// A progress dialog with "Cancelar" fed by a page run (printing, PDF export). It blocks the
// other windows meanwhile, so nothing changes the report while its pages are drawn.
class PageProgress {
public:
    PageProgress(QWidget* parent, const QString& title, const QString& what);

    Progress callback();
    bool cancelled() const { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
    QString m_what;
};

} // namespace zelvora::report
