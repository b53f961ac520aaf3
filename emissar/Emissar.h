#pragma once

#include "Services.h"

#include <memory>

namespace zelvora {

class TFormCart;
class TFormEdit;
class TMainForm;

// Emissar's windows, created in their fixed order and wired to each other.
class Emissar {
public:
    explicit Emissar(Services services);
    ~Emissar();

    TMainForm& mainForm() { return *MainForm; }

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TFormCart> FormCart;
    std::unique_ptr<TFormEdit> FormEdit;
};

} // namespace zelvora
