#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace zelvora {

SingleInstance::SingleInstance(const QString& name)
{
    // Without a runtime folder (a bare session) the lock goes to the temporary folder, named
    // after the user so that users do not block each other.
    const bool hasRuntime = !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
    const QString folder = hasRuntime
                               ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : QDir::tempPath();
    const QString user = hasRuntime ? QString() : QStringLiteral("-%1").arg(getuid());
    m_lock = std::make_unique<QLockFile>(
        QDir(folder).filePath(name + user + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    m_first = m_lock->tryLock(0);
}

} // namespace zelvora
