#pragma once

#include <QString>

namespace zelvora {

// The raffle's table files in the working folder, named as the earlier programs name them.
inline QString validationsFileName()
{
    return QStringLiteral("ValRifa.cds");
}

inline QString modelFileName()
{
    return QStringLiteral("Modelo.cds");
}

} // namespace zelvora
