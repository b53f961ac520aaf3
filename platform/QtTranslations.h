#pragma once

#include <QTranslator>

#include <memory>

namespace zelvora {

// Qt's own texts (context menus, file, print and message dialogs, standard buttons) in Brazilian
// Portuguese, like the programs' own, from Qt's translations (Debian's qt6-translations-l10n).
// They stay installed in the application while the returned translator lives; null when the
// translations are missing, and Qt then speaks English.
std::unique_ptr<QTranslator> installQtTranslations();

} // namespace zelvora
