/*
 * Warns under the program caption, then focuses the refused box with its text selected.
 */
#include "Notices.h"

#include "Services.h"

#include <QLineEdit>

namespace zelvora {

void refuseBox(Dialogs& dialogs, QLineEdit* box, const QString& text)
{
    dialogs.warn(emissarCaption(), text);
    box->setFocus();
    box->selectAll();
}

} // namespace zelvora
