#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zelvora {
namespace {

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
    for (const QString& path : matches(name))
        ok = QFile::remove(path) && ok;
    return ok;
}

Status setAsideDamaged(const QString& name, QString* keptAs)
{
    const QString path = resolveFileName(name);
    QString target = path + QStringLiteral(".damaged");
    for (int n = 2; fileExistsAnyCase(target); ++n)
        target = path + QStringLiteral(".damaged%1").arg(n);
    if (!QFile::rename(path, target))
        return Status::fail(
            QStringLiteral("Não foi possível guardar o arquivo danificado %1 como %2.").arg(path, target));
    if (keptAs)
        *keptAs = target;
    return Status::ok();
}

Status writeWholeFile(const QString& path, QByteArrayView bytes)
{
    QSaveFile out(path);
    if (!(out.open(QIODevice::WriteOnly) && out.write(bytes.data(), bytes.size()) == bytes.size() &&
          out.commit()))
        return Status::fail(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    return Status::ok();
}

Status replaceFile(const QString& name, QByteArrayView bytes)
{
    const Status s = writeWholeFile(resolveFileName(name), bytes);
    return s ? s : Status::fail(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(name));
}

} // namespace zelvora
