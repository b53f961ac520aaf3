#include "Emissar.h"

#include "UnitCart.h"
#include "UnitMenu.h"
#include "remain.h"

#include <QTextEdit>

namespace zelvora {

Emissar::Emissar(Services services)
{
    MainForm = std::make_unique<TMainForm>(services);
    FormCart = std::make_unique<TFormCart>(MainForm->TableCart);
    FormEdit = std::make_unique<TFormEdit>();
    FormCart->setCardText(FormEdit->Editor->document());
    MainForm->setForms(FormCart.get(), FormEdit.get());
}

Emissar::~Emissar()
{
    // The main window closes its tables; the sheets it drives go after it.
    MainForm.reset();
}

} // namespace zelvora
