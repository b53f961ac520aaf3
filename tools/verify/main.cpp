// verify [FOLDER]: checks a raffle's working folder (default: ~/rifa, as for the programs) against
// its audit journal. Exit 0 when everything holds, 1 when something was changed, 2 when there is
// nothing to check or a file cannot be read.
#include "FileNames.h"
#include "JournalVerification.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args.front().startsWith(QLatin1Char('-')))) {
        std::fputs("Uso: zelvora-verify [PASTA]\n"
                   "Confere o registro de auditoria (Auditoria.log) da pasta da rifa (sem PASTA, "
                   "~/rifa), as cartelas validadas (ValRifa.cds) e lista os sorteios "
                   "registrados.\n"
                   "Saída 0: tudo confere; 1: algo foi alterado; 2: nada a verificar ou arquivo "
                   "ilegível.\n",
                   stderr);
        return 2;
    }
    const zelvora::FolderVerification v =
        zelvora::verifyFolder(args.isEmpty() ? zelvora::defaultWorkingFolder() : args.front());
    std::FILE* stream = v.result == zelvora::FolderVerification::Unreadable ? stderr : stdout;
    for (const QString& line : v.report)
        std::fprintf(stream, "%s\n", line.toUtf8().constData());
    return int(v.result);
}
