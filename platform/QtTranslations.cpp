/*
 * Loads Qt's own catalogue for Brazilian Portuguese from Qt's installed translations folder and
 * installs it. If loading or installing fails, it returns null and the translator is destroyed
 * with the pointer.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zelvora {

std::unique_ptr<QTranslator> installQtTranslations()
{
    auto texts = std::make_unique<QTranslator>();
    // "qt" gathers every Qt module's catalogue: qtbase, qtmultimedia...
    if (!texts->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(texts.get()))
        return nullptr;
    return texts;
}

} // namespace zelvora
