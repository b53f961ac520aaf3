/*
 * Turns an errno value into a Portuguese reason for file messages, with some reasons worded by
 * whether the file was being read or written.
 */
#include "SystemErrors.h"

#include <cerrno>

namespace zelvora {

QString systemErrorText(int error, FileAccess access)
{
    const bool reading = access == FileAccess::Read;
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário acabou");
    case EACCES:
    case EPERM:
        return reading ? QStringLiteral("o sistema não deu permissão de ler o arquivo")
                       : QStringLiteral("o sistema não deu permissão de gravar na pasta");
    case EROFS:
        return QStringLiteral("o disco ou a pasta é somente para leitura");
    // When writing, a missing path is reported as a missing folder.
    case ENOENT:
        return reading ? QStringLiteral("o arquivo não existe")
                       : QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    case EISDIR:
        return reading ? QStringLiteral("é uma pasta, não um arquivo")
                       : QStringLiteral("já existe uma pasta com esse nome");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EFBIG:
        return QStringLiteral("o arquivo ficaria grande demais para o disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais no sistema");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case ELOOP:
        return QStringLiteral("há atalhos em círculo no caminho do arquivo");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso por outro programa");
    case ENOMEM:
        return QStringLiteral("falta memória no computador");
    // Stale handles, lost connections and unreachable hosts all get the one network-folder text.
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return QStringLiteral("a pasta na rede não está acessível");
    case EXDEV:
        return QStringLiteral("o arquivo não pode passar para outro disco");
    case EINVAL:
        return QStringLiteral("o sistema recusou a operação");
    // Any code not listed is shown by its number.
    default:
        return QStringLiteral("erro %1 do sistema").arg(error);
    }
}

} // namespace zelvora
