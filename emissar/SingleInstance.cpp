#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace zelvora {

SingleInstance::SingleInstance(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    m_first = m_lock->tryLock(0);
}

} // namespace zelvora
