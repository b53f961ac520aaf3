#pragma once

#include "Services.h"

#include <QStringList>

#include <memory>

namespace zelvora {

class CardTextEditor;
class NumberListReport;
class LayoutEditor;
class MainWindow;

// Emissar's windows, created in their fixed order and wired to each other.
class Emissar {
public:
    // `arguments`: the command line without the program (the first may name a card text file).
    explicit Emissar(Services services, QStringList arguments = {});
    ~Emissar();

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<CardTextEditor> cardTextEditor;
    std::unique_ptr<NumberListReport> numberList;
    std::unique_ptr<LayoutEditor> layoutEditor;
};

} // namespace zelvora
