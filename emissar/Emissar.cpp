#include "Emissar.h"

#include "CardTextEditor.h"
#include "FixedCardSheet.h"
#include "LayoutEditor.h"
#include "MainWindow.h"
#include "NumberListReport.h"
#include "VariableCardSheet.h"

#include <QTextEdit>

namespace zelvora {

Emissar::Emissar(Services services, QStringList arguments)
{
    mainWindow = std::make_unique<MainWindow>(services);
    fixedSheet = std::make_unique<FixedCardSheet>(mainWindow->sheetCards);
    cardTextEditor = std::make_unique<CardTextEditor>(services, std::move(arguments));
    cardTextEditor->setMainWindow(mainWindow.get());
    numberList = std::make_unique<NumberListReport>();
    layoutEditor = std::make_unique<LayoutEditor>(services, *mainWindow);
    variableSheet = std::make_unique<VariableCardSheet>(mainWindow->sheetCards);
    fixedSheet->setCardText(cardTextEditor->textBox->document());
    variableSheet->setCardText(cardTextEditor->textBox->document());
    layoutEditor->setSheet(variableSheet.get());
    mainWindow->setWindows({fixedSheet.get(), cardTextEditor.get(), numberList.get(),
                            layoutEditor.get(), variableSheet.get()});
}

Emissar::~Emissar()
{
    // The main window closes its tables; the windows it drives go after it.
    mainWindow.reset();
}

} // namespace zelvora
