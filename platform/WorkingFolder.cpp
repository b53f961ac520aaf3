/*
 * Splits a command line into a working folder and the remaining arguments, made absolute where
 * they exist. Then it creates the folder if needed and makes it current, returning a Portuguese
 * message on failure.
 */
#include "WorkingFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zelvora {

FolderArguments splitFolderArgument(const QStringList& arguments)
{
    FolderArguments split;
    QStringList rest = arguments;
    // Unless the first argument names an existing file, it is taken as the folder, even when
    // nothing exists at that path yet.
    if (!rest.isEmpty() && !QFileInfo(rest.first()).isFile())
        split.folder = QFileInfo(rest.takeFirst()).absoluteFilePath();
    else
        split.folder = defaultWorkingFolder();
    for (const QString& argument : rest)
        split.rest.append(QFileInfo::exists(argument) ? QFileInfo(argument).absoluteFilePath()
                                                      : argument);
    return split;
}

Status enterWorkingFolder(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    // mkpath also succeeds for a folder that already exists. A file blocking the path makes it
    // fail with this general message.
    if (!QDir().mkpath(folder))
        return Status::fail(
            QStringLiteral("A pasta de trabalho \"%1\" não existe e não pôde ser criada.")
                .arg(shown));
    if (!QDir::setCurrent(folder))
        return Status::fail(
            QStringLiteral("Não foi possível entrar na pasta de trabalho \"%1\".").arg(shown));
    return Status::ok();
}

} // namespace zelvora
