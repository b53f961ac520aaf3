#include "SystemErrors.h"

#include <cerrno>

namespace zelvora {

QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário acabou");
    case EACCES:
    case EPERM:
        return QStringLiteral("o sistema não deu permissão de gravar na pasta");
    case EROFS:
        return QStringLiteral("o disco ou a pasta é somente para leitura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    case EISDIR:
        return QStringLiteral("já existe uma pasta com esse nome");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EFBIG:
        return QStringLiteral("o arquivo ficaria grande demais para o disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais no sistema");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso por outro programa");
    default:
        return QStringLiteral("erro %1 do sistema").arg(error);
    }
}

} // namespace zelvora
