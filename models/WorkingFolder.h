#pragma once

#include "FileNames.h"
#include "Status.h"

#include <QString>
#include <QStringList>

namespace zelvora {

// The raffle's working folder, where both programs keep their tables and files. Started from
// the desktop's menu the programs get no folder and use the organiser's `~/rifa`
// (defaultWorkingFolder).

// The folder named on a command line and what follows it. The first argument is the folder
// unless it names an existing file (Emissar's card text may come first); without one the
// default folder. Paths are made absolute here, since the program then moves into the folder.
struct FolderArguments {
    QString folder;
    QStringList rest;
};
FolderArguments splitFolderArgument(const QStringList& arguments);

// Creates the folder when missing and makes it the program's current folder. Fails saying why,
// in Portuguese, naming the folder.
Status enterWorkingFolder(const QString& folder);

} // namespace zelvora
