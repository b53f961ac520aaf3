#pragma once

#include "Services.h"

#include <QStringList>

#include <memory>

namespace zelvora {

class TFormCar10;
class TFormCart;
class CardTextEditor;
class TFormLista;
class TFormVar;
class MainWindow;

// Emissar's windows, created in their fixed order and wired to each other.
class Emissar {
public:
    // `arguments`: the command line without the program (the first may name a card text file).
    explicit Emissar(Services services, QStringList arguments = {});
    ~Emissar();

    MainWindow& mainForm() { return *MainForm; }

    std::unique_ptr<MainWindow> MainForm;
    std::unique_ptr<TFormCart> FormCart;
    std::unique_ptr<CardTextEditor> FormEdit;
    std::unique_ptr<TFormLista> FormLista;
    std::unique_ptr<TFormVar> FormVar;
    std::unique_ptr<TFormCar10> FormCar10;
};

} // namespace zelvora
