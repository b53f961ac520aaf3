#include "WorkingFolderLock.h"

#include "ApurixCaption.h"
#include "Services.h"

#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zelvora {

namespace {

// Why nothing can be written in the folder: the lock file's own error does not say whether
// the disk is full or the folder closed to the user, and each asks for something else.
int whyFolderRefusesWrites(const QString& folder)
{
    const QByteArray probe =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".Apurix.probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int error = ::write(fd, "1", 1) != 1 || ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    ::unlink(probe.constData());
    return error;
}

} // namespace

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
        const int error = whyFolderRefusesWrites(QDir::currentPath());
        dialogs.warn(apurixCaption(),
                     QStringLiteral("O Apurix não pode trabalhar na pasta %1: não foi possível "
                                    "criar nela o arquivo %2 (%3).")
                         .arg(folder, fileName(),
                              error ? systemErrorText(error, FileAccess::Write)
                                    : QStringLiteral("o sistema recusou a gravação")));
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
