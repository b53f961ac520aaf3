#include "WorkingFolderLock.h"

#include "ApurixCaption.h"
#include "Services.h"

#include <QDir>
#include <QSysInfo>

namespace zelvora {

WorkingFolderLock::WorkingFolderLock() : m_lock(QDir::current().absoluteFilePath(fileName()))
{
    // Held for the whole session: never stale by age, only when its program is gone.
    m_lock.setStaleLockTime(0);
}

bool WorkingFolderLock::acquire(Dialogs& dialogs)
{
    if (m_lock.tryLock(0))
        return true;
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    if (m_lock.error() != QLockFile::LockFailedError) {
        dialogs.warn(apurixCaption(),
                     QStringLiteral("O Apurix não pode trabalhar na pasta %1: não foi possível "
                                    "criar nela o arquivo %2. Verifique se a pasta permite gravar.")
                         .arg(folder, fileName()));
        return false;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    QString where;
    if (m_lock.getLockInfo(&pid, &host, &application) && !host.isEmpty() &&
        host != QSysInfo::machineHostName())
        where = QStringLiteral(" no computador %1").arg(host);
    dialogs.inform(
        apurixCaption(),
        QStringLiteral("O Apurix já está aberto nesta pasta (%1)%2. Use a janela que já "
                       "está aberta: duas janelas na mesma pasta gravariam as validações "
                       "uma por cima da outra.\n\nSe nenhum Apurix estiver aberto, apague "
                       "o arquivo %3 da pasta e abra o Apurix de novo.")
            .arg(folder, where, fileName()));
    return false;
}

} // namespace zelvora
