#include "Emissar.h"

#include "UnitCar10.h"
#include "UnitCart.h"
#include "UnitLista.h"
#include "UnitMenu.h"
#include "UnitVar.h"
#include "CardTextEditor.h"

#include <QTextEdit>

namespace zelvora {

Emissar::Emissar(Services services, QStringList arguments)
{
    MainForm = std::make_unique<MainWindow>(services);
    FormCart = std::make_unique<TFormCart>(MainForm->TableCart);
    FormEdit = std::make_unique<CardTextEditor>(services, std::move(arguments));
    FormEdit->setMainWindow(MainForm.get());
    FormLista = std::make_unique<TFormLista>();
    FormVar = std::make_unique<TFormVar>(services, *MainForm);
    FormCar10 = std::make_unique<TFormCar10>(MainForm->TableCart);
    FormCart->setCardText(FormEdit->textBox->document());
    FormCar10->setCardText(FormEdit->textBox->document());
    FormVar->setSheet(FormCar10.get());
    MainForm->setForms({FormCart.get(), FormEdit.get(), FormLista.get(), FormVar.get(), FormCar10.get()});
}

Emissar::~Emissar()
{
    // The main window closes its tables; the windows it drives go after it.
    MainForm.reset();
}

} // namespace zelvora
