#pragma once

#include <QString>

class QLineEdit;

namespace zelvora {

class Dialogs;

// Caption of Emissar's own notices, and the start of its window title.
inline QString emissarCaption()
{
    return QStringLiteral("Zelvora");
}

// Says why the box's text is refused and puts the cursor there, the text selected.
void refuseBox(Dialogs& dialogs, QLineEdit* box, const QString& text);

} // namespace zelvora
