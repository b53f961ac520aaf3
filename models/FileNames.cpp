/*
 * Finds, deletes, replaces and renames working-folder files, treating names that differ only in
 * letter case as one file. A directory scan for case-insensitive matches underlies resolving,
 * existence tests and deletion. The set-aside helpers resolve the spelling actually on disk, pick
 * the first free numbered name and rename the file, so the old content survives beside a new file.
 */
#include "FileNames.h"

#include "AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zelvora {
namespace {

// Full paths of every regular, hidden or system file in the name's folder whose name equals it in
// any case; there can be several on a case-sensitive file system. Empty when the name has no file
// part or its folder does not exist.
QStringList matches(const QString& name)
{
    const QFileInfo info(name);
    QDir dir = info.dir();
    const QString wanted = info.fileName();
    QStringList found;
    if (wanted.isEmpty() || !dir.exists())
        return found;
    const auto entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            found << dir.filePath(entry);
    return found;
}

} // namespace

QString defaultWorkingFolder()
{
    return QDir::home().filePath(QStringLiteral("rifa"));
}

QString resolveFileName(const QString& name)
{
    if (QFileInfo::exists(name))
        return name;
    const QStringList found = matches(name);
    return found.isEmpty() ? name : found.first();
}

bool fileExistsAnyCase(const QString& name)
{
    return QFileInfo::exists(name) || !matches(name).isEmpty();
}

bool removeFileAnyCase(const QString& name)
{
    bool ok = true;
    // The removal comes first in the conjunction so that one failure does not skip the remaining
    // paths.
    for (const QString& path : matches(name))
        ok = QFile::remove(path) && ok;
    return ok;
}

namespace {

// Renames the file to the first free name that `nameFor` gives for 1, 2, ...
Status setAside(const QString& name, const std::function<QString(const QString&, int)>& nameFor,
                QString* keptAs)
{
    // Resolving first means the suffix is added to the spelling actually on disk, and the rename
    // moves that file.
    const QString path = resolveFileName(name);
    QString target = nameFor(path, 1);
    for (int n = 2; fileExistsAnyCase(target); ++n)
        target = nameFor(path, n);
    if (!QFile::rename(path, target))
        return Status::fail(
            QStringLiteral("Não foi possível guardar o arquivo %1 como %2.").arg(path, target));
    if (keptAs)
        *keptAs = target;
    return Status::ok();
}

} // namespace

Status setAsideDamaged(const QString& name, QString* keptAs)
{
    return setAside(
        name,
        [](const QString& path, int n) {
            return path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged%1").arg(n));
        },
        keptAs);
}

QString setAsideDamagedSaying(const QString& name)
{
    QString keptAs;
    if (const Status aside = setAsideDamaged(name, &keptAs); !aside)
        return QStringLiteral("O arquivo também não pôde ser guardado à parte: %1")
            .arg(aside.message());
    // The new path is given relative to the current directory.
    return QStringLiteral("O arquivo foi guardado como %1.").arg(QDir().relativeFilePath(keptAs));
}

Status setAsideAsBackup(const QString& name, const QDateTime& when, QString* keptAs)
{
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return setAside(
        name,
        [&](const QString& path, int n) {
            return n == 1 ? QStringLiteral("%1.%2.bak").arg(path, stamp)
                          : QStringLiteral("%1.%2-%3.bak").arg(path, stamp).arg(n);
        },
        keptAs);
}

Status replaceFile(const QString& name, QByteArrayView bytes)
{
    return writeWholeFile(resolveFileName(name), bytes);
}

} // namespace zelvora
