#pragma once

#include <QString>

namespace zelvora {

// Caption of the program's own notices (a file that cannot be read or written).
inline QString apurixCaption()
{
    return QStringLiteral("Zelvora - Módulo de Validação e Sorteio");
}

} // namespace zelvora
