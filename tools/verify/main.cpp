// zelvora-verify [FOLDER] [--ate N:HASH]: checks a raffle's working folder (default: ~/rifa, as
// for the programs) against its audit journal. Exit 0 when everything holds, 1 when something was
// changed, 2 when there is nothing to check or a file cannot be read.
#include "FileNames.h"
#include "JournalVerification.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char kUsage[] =
    "Uso: zelvora-verify [PASTA] [--ate N:HASH]\n"
    "Confere o registro de auditoria (Auditoria.log) da pasta da rifa (sem PASTA, ~/rifa), refaz cada sorteio "
    "registrado, compara ValRifa.cds, Modelo.cds e RegraFederal.cds com o registro e termina "
    "com a cabeça do registro (sua última linha).\n"
    "  --ate N:HASH  o valor impresso na ata do sorteio (ou numa publicação): a verificação "
    "falha se o registro não tiver mais essa linha com esse hash.\n"
    "Saída 0: tudo confere; 1: algo foi alterado; 2: nada a verificar ou arquivo ilegível.\n";

// Exit status 2, the same as "nothing to check", is used for any malformed command line.
int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString folder;
    zelvora::VerificationOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --ate may appear once. A second --ate, or one with no value after it, is a usage error.
        if (arg == QLatin1String("--ate")) {
            if (i + 1 >= args.size() || options.until)
                return usage();
            // An empty optional here means the N:HASH text could not be read as an anchor. That is
            // reported and exits with 2 without checking anything.
            options.until = zelvora::readJournalAnchor(args[++i]);
            if (!options.until) {
                std::fputs("zelvora-verify: --ate espera o número da linha e o hash como a ata "
                           "os imprime, por exemplo 57:3f2a…(64 algarismos hexadecimais).\n",
                           stderr);
                return 2;
            }
        } else if (arg.startsWith(QLatin1Char('-')) || !folder.isNull()) {
            return usage();
        } else {
            folder = arg;
        }
    }
    const zelvora::FolderVerification v =
        zelvora::verifyFolder(folder.isNull() ? zelvora::defaultWorkingFolder() : folder, options);
    // Only an Unreadable result sends the report to stderr; every other outcome prints it on
    // stdout.
    std::FILE* stream = v.result == zelvora::FolderVerification::Unreadable ? stderr : stdout;
    for (const QString& line : v.report)
        std::fprintf(stream, "%s\n", line.toUtf8().constData());
    // The numeric value of the result is the exit status, so the enum values must stay 0, 1 and 2
    // as the usage text promises.
    return int(v.result);
}
