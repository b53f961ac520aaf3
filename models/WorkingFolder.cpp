/*
 * Turns a command line into a working folder plus the remaining arguments, made absolute where
 * they exist, and moves the program into that folder. Before it creates anything,
 * enterWorkingFolder() checks whether the folder or a folder above it is really a file, so the
 * refusal can name the file in the way.
 */
#include "WorkingFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zelvora {

FolderArguments splitFolderArgument(const QStringList& arguments)
{
    FolderArguments split;
    QStringList rest = arguments;
    // A first argument that does not exist yet still counts as the folder. Only an existing file
    // leaves it in the rest: ["cartas.txt"], when that file exists, gives the default folder, and
    // rest holds the file's absolute path.
    if (!rest.isEmpty() && !QFileInfo(rest.first()).isFile())
        split.folder = QFileInfo(rest.takeFirst()).absoluteFilePath();
    else
        split.folder = defaultWorkingFolder();
    for (const QString& argument : rest)
        split.rest.append(QFileInfo::exists(argument) ? QFileInfo(argument).absoluteFilePath()
                                                      : argument);
    return split;
}

namespace {

// The path, `folder` or one of the folders above it, that is there but is a file; empty when
// none is.
QString fileInTheWay(QString path)
{
    // Walks upward until something exists. For "/a/b/c", where "/a" is a file, it returns "/a".
    // When the root itself is missing, absolutePath() returns the same path and the walk ends
    // empty.
    for (;;) {
        const QFileInfo info(path);
        if (info.exists())
            return info.isDir() ? QString() : path;
        const QString above = info.absolutePath();
        if (above == info.absoluteFilePath())
            return {};
        path = above;
    }
}

} // namespace

Status enterWorkingFolder(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QString file = fileInTheWay(folder);
    // The folder itself is the file.
    if (file == folder)
        return Status::fail(
            QStringLiteral("A pasta de trabalho \"%1\" é um arquivo, não uma pasta.").arg(shown));
    if (!file.isEmpty())
        return Status::fail(QStringLiteral("A pasta de trabalho \"%1\" não pôde ser criada: "
                                           "\"%2\" é um arquivo, não uma pasta.")
                                .arg(shown, QDir::toNativeSeparators(file)));
    // mkpath succeeds when the folder already exists, so only real creation failures reach this
    // message.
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
