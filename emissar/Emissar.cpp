/*
 * Creates Emissar's windows with the main window first, since the card text editor's
 * cards-per-sheet callback and the layout editor's issuer both come from it, then hands the main
 * window the other three to drive.
 */
#include "Emissar.h"

#include "CardTextEditor.h"
#include "LayoutEditor.h"
#include "MainWindow.h"
#include "NumberListReport.h"

namespace zelvora {

Emissar::Emissar(Services services, QStringList arguments)
{
    mainWindow = std::make_unique<MainWindow>(services);
    cardTextEditor = std::make_unique<CardTextEditor>(services, std::move(arguments));
    cardTextEditor->setCardsPerSheet([window = mainWindow.get()] {
        return window->fixedCardsPerSheet();
    });
    numberList = std::make_unique<NumberListReport>();
    layoutEditor = std::make_unique<LayoutEditor>(services, mainWindow->issuer());
    mainWindow->setWindows({cardTextEditor.get(), numberList.get(), layoutEditor.get()});
}

// Members declared first are destroyed last, so without this reset mainWindow would outlive the
// windows it drives.
Emissar::~Emissar()
{
    // The main window closes its tables; the windows it drives go after it.
    mainWindow.reset();
}

} // namespace zelvora
