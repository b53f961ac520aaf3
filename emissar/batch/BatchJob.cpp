/*
 * Turns command-line arguments into a batch job that writes card sheets to a PDF without a window,
 * into a request for help, or into a message in Portuguese naming the first mistake. asksForBatch
 * decides whether the arguments call for the batch at all. readBatchArguments then runs two
 * passes: readOptions records each option once with its value and gathers the positional
 * arguments, and fillJob checks them against each other in a fixed order while filling a BatchJob.
 * batchHelpText builds the usage text, listing the model names from allModels.
 */
#include "BatchJob.h"

#include "CardList.h"
#include "Catalogue.h"
#include "WholeNumber.h"
#include "WorkingFolder.h"

#include <QFileInfo>

#include <map>
#include <vector>

namespace zelvora {

namespace {

// "50x2, 100x1, ...": with `perLine`, broken into lines that start with `indent`.
QString modelNames(qsizetype perLine = 0, const QString& indent = {})
{
    // Names keep the order of allModels(). With perLine 0 or less they come back on one line; with
    // seven names and perLine 6 they come back as two lines, the first holding six names and the
    // second holding the seventh.
    QStringList names;
    for (const RaffleModel& model : allModels())
        names.append(modelShortName(model));
    if (perLine <= 0)
        return names.join(QStringLiteral(", "));
    QStringList lines;
    for (qsizetype i = 0; i < names.size(); i += perLine)
        lines.append(names.mid(i, perLine).join(QStringLiteral(", ")));
    // Each broken line ends with a comma, and the indent lines the next one up under the column
    // where it continues.
    return lines.join(QStringLiteral(",\n") + indent);
}

const RaffleModel* modelNamed(const QString& name)
{
    // The typed name is trimmed and compared ignoring case, so " 2000X5" finds the model named
    // "2000x5". The first match wins, and nullptr means no model has that name.
    for (const RaffleModel& model : allModels()) {
        if (modelShortName(model).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &model;
    }
    return nullptr;
}

std::optional<int> sheetNamed(const QString& name)
{
    // "4a28" maps to 0, not to a count of cards; the other three names map to their own number of
    // cards per sheet.
    static const std::map<QString, int> sheets{{QStringLiteral("4"), 4},
                                               {QStringLiteral("5"), 5},
                                               {QStringLiteral("6"), 6},
                                               {QStringLiteral("4a28"), 0}};
    // Trimming and lowering let " 4A28 " match.
    const auto found = sheets.find(name.trimmed().toLower());
    return found == sheets.end() ? std::nullopt : std::optional(found->second);
}

// "1-2000", or one card alone.
std::optional<std::pair<int, int>> intervalNamed(const QString& text, int lastCard)
{
    // Text with no dash gives one piece, so first and last read the same number: "17" becomes (17,
    // 17). More than one dash is rejected outright.
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() > 2)
        return std::nullopt;
    const std::optional<int> first = wholeNumberIn(ends.first(), 1, lastCard);
    const std::optional<int> last = wholeNumberIn(ends.last(), 1, lastCard);
    // With lastCard 2000, "1-2000" gives (1, 2000), "30-10" fails because the first is after the
    // last, and "1-2500" fails the range.
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::pair(*first, *last);
}

// The options as typed, each once, before they are checked against each other.
struct TypedOptions {
    // Flags are stored with an empty value, so their presence is tested with count, never by the
    // value.
    std::map<QString, QString> values; // option -> value ("" for a flag)
    QStringList positional;
};

// These take a value, either after "=" in the same argument or as the next argument.
const QStringList& optionsWithValue()
{
    static const QStringList options{QStringLiteral("--pdf"),    QStringLiteral("--model"),
                                     QStringLiteral("--sheet"),  QStringLiteral("--cards"),
                                     QStringLiteral("--text"),   QStringLiteral("--footer"),
                                     QStringLiteral("--reprint")};
    return options;
}

// Flags take no value; "--stack=1" is reported as an unknown option.
const QStringList& flags()
{
    static const QStringList options{
        QStringLiteral("--mixed"),         QStringLiteral("--stack"),
        QStringLiteral("--codes"),         QStringLiteral("--qr"),
        QStringLiteral("--regra-federal"), QStringLiteral("--sem-calibracao"),
        QStringLiteral("--nova-pasta"),    QStringLiteral("--help")};
    return options;
}

// Returns an empty string when every argument was read, or else the message for the first bad one.
QString readOptions(const QStringList& arguments, TypedOptions& typed)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        std::optional<QString> value;
        if (option == QStringLiteral("-h"))
            option = QStringLiteral("--help");
        // Anything not starting with "-" is positional, but a lone "-" counts as an option and is
        // rejected as unknown.
        if (!option.startsWith(QLatin1Char('-'))) {
            typed.positional.append(option);
            continue;
        }
        // "--pdf=out.pdf" splits into option "--pdf" and value "out.pdf". "--pdf=" gives an empty
        // value that still counts as given, and fillJob rejects it later.
        if (const qsizetype equals = option.indexOf(QLatin1Char('=')); equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        }
        if (optionsWithValue().contains(option)) {
            // The next argument is taken whatever it looks like, so "--pdf --mixed" names the PDF
            // "--mixed".
            if (!value && i + 1 < arguments.size())
                value = arguments[++i];
            if (!value)
                return QStringLiteral("%1: falta o valor depois da opção.").arg(option);
        } else if (!flags().contains(option) || value) {
            return QStringLiteral("%1: opção desconhecida. As opções estão em \"emissar --help\".")
                .arg(arguments[i]);
        }
        // A repeat is rejected even with the same value, and "-h --help" counts as the same option
        // twice.
        if (typed.values.count(option))
            return QStringLiteral("%1: a opção foi dada mais de uma vez.").arg(option);
        typed.values[option] = value.value_or(QString());
    }
    return {};
}

// Fills the job from the options, each check in turn; the first mistake found is returned.
QString fillJob(const TypedOptions& typed, BatchJob& job)
{
    const auto& v = typed.values;
    // value uses at(), so it is only called for options already known to be present.
    const auto has = [&v](const char* option) { return v.count(QString::fromLatin1(option)) > 0; };
    const auto value = [&v](const char* option) { return v.at(QString::fromLatin1(option)); };

    if (!has("--pdf") || value("--pdf").trimmed().isEmpty())
        return QStringLiteral("Falta --pdf ARQUIVO.pdf: o nome do PDF a gravar.");
    // As "Salvar PDF" names it: a name without the ending gets it, so that a mistyped name
    // never replaces a table of the folder.
    job.pdfFile = QFileInfo(value("--pdf")).absoluteFilePath();
    if (!job.pdfFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        job.pdfFile += QStringLiteral(".pdf");
    if (!has("--model"))
        return QStringLiteral("Falta --model: escolha um dos modelos: %1.").arg(modelNames());
    job.model = modelNamed(value("--model"));
    if (!job.model)
        return QStringLiteral("--model %1: não é um modelo do Emissar. Modelos: %2.")
            .arg(value("--model"), modelNames());
    // Without --sheet, cardsPerSheet keeps whatever value BatchJob starts with.
    if (has("--sheet")) {
        const std::optional<int> sheet = sheetNamed(value("--sheet"));
        if (!sheet)
            return QStringLiteral("--sheet %1: use 4, 5 ou 6 cartelas por folha, ou 4a28 para a "
                                  "folha de 4 a 28 cartelas.")
                .arg(value("--sheet"));
        job.cardsPerSheet = *sheet;
    }
    // The clash is checked before either option is parsed, so this message wins over a malformed
    // --cards.
    if (has("--cards") && has("--reprint"))
        return QStringLiteral("--cards e --reprint não podem ser dadas juntas: --reprint já diz "
                              "quais cartelas emitir.");
    if (has("--cards")) {
        // The interval is bounded by the model's n, which is why --model must be checked first.
        job.cards = intervalNamed(value("--cards"), job.model->n);
        if (!job.cards)
            return QStringLiteral("--cards %1: digite as cartelas como 1-%2, de 1 a %2 e a "
                                  "primeira não depois da última.")
                .arg(value("--cards"))
                .arg(job.model->n);
    }
    if (has("--reprint")) {
        std::vector<int> chosen;
        // The list is parsed against the model's n only to check it. Only the typed text goes into
        // the job, and the parsed vector is dropped.
        if (Status s = readCardList(value("--reprint"), job.model->n, chosen); !s) {
            const QString typed = value("--reprint").trimmed();
            // When the typed list is empty, the space is left out and the message starts
            // "--reprint: ".
            return QStringLiteral("--reprint%1: %2")
                .arg(typed.isEmpty() ? QString() : QLatin1Char(' ') + typed, s.message());
        }
        job.chosenCards = value("--reprint");
    }
    // Checked after --reprint, so a bad list is reported before a lone --qr.
    if (has("--qr") && !has("--codes"))
        return QStringLiteral("--qr precisa de --codes: o QR code leva o código de verificação "
                              "da cartela.");
    if (has("--text"))
        job.cardTextFile = QFileInfo(value("--text")).absoluteFilePath();
    if (has("--footer"))
        job.footer = value("--footer");
    // Each flag becomes a boolean, and leaving out --mixed means ascending order.
    job.order = has("--mixed") ? NumberOrder::Mixed : NumberOrder::Ascending;
    job.stacked = has("--stack");
    job.checkCodes = has("--codes");
    job.qrCodes = has("--qr");
    job.federalRule = has("--regra-federal");
    job.withoutCalibration = has("--sem-calibracao");
    // The message names the second folder given and the first one it clashes with.
    if (typed.positional.size() > 1)
        return QStringLiteral("%1: só uma pasta de trabalho pode ser dada (já foi dada \"%2\").")
            .arg(typed.positional[1], typed.positional[0]);
    job.folderNamed = !typed.positional.isEmpty();
    // --nova-pasta needs a folder name, so the default working folder is never created through
    // this option.
    if (has("--nova-pasta") && !job.folderNamed)
        return QStringLiteral("--nova-pasta: diga depois das opções a PASTA da rifa nova.");
    job.newFolder = has("--nova-pasta");
    // A named folder is made absolute, and without one the default working folder is used.
    job.folder = job.folderNamed ? QFileInfo(typed.positional.first()).absoluteFilePath()
                                 : defaultWorkingFolder();
    return {};
}

} // namespace

bool asksForBatch(const QStringList& arguments)
{
    // Any argument starting with "--", or exactly "-h", asks for the batch. "emissar PASTA
    // TEXTO.RTF" therefore opens the window, and a single-dash option such as "-x" does not ask
    // for the batch either.
    for (const QString& argument : arguments) {
        if (argument.startsWith(QStringLiteral("--")) || argument == QStringLiteral("-h"))
            return true;
    }
    return false;
}

BatchArguments readBatchArguments(const QStringList& arguments)
{
    // Exactly one outcome is filled in: a mistake, help, or a job.
    BatchArguments read;
    TypedOptions typed;
    read.mistake = readOptions(arguments, typed);
    if (!read.mistake.isEmpty())
        return read;
    // Help is answered before fillJob, so "--help" alone shows help without --pdf. Unreadable
    // options still come first, so "--help --bad" reports the bad option.
    if (typed.values.count(QStringLiteral("--help"))) {
        read.help = true;
        return read;
    }
    BatchJob job;
    read.mistake = fillJob(typed, job);
    // The job is set only when fillJob found nothing wrong, so a half-filled job never leaves this
    // function.
    if (read.mistake.isEmpty())
        read.job = job;
    return read;
}

QString batchHelpText()
{
    // %1 receives the model names, six per line, with continuation lines indented 24 spaces to
    // match the column of the option descriptions.
    return QStringLiteral(
               "Uso:\n"
               "  emissar [PASTA] [TEXTO.RTF]\n"
               "      abre o Emissar na PASTA de trabalho (sem ela, ~/rifa, criada se não "
               "existir),\n"
               "      com TEXTO.RTF como texto da cartela.\n"
               "\n"
               "  emissar --pdf ARQUIVO.pdf --model MODELO [opções] [PASTA]\n"
               "      grava as folhas de cartelas em um PDF, sem abrir janela: as mesmas "
               "tabelas de\n"
               "      números misturados (criadas na primeira vez, como ao abrir o Emissar), o "
               "mesmo\n"
               "      leiaute (Variaveis.cds), o mesmo rodapé (Rodape.txt), a mesma calibração "
               "da\n"
               "      impressora quando ela vale também para o PDF (Impressora.ini) e o mesmo "
               "PDF de\n"
               "      \"Salvar PDF\". Sem PASTA, ~/rifa (criada se não existir); uma PASTA dada "
               "que não\n"
               "      existe só é criada com --nova-pasta.\n"
               "\n"
               "Opções:\n"
               "  --pdf ARQUIVO.pdf     o PDF a gravar, substituído só quando estiver completo\n"
               "                        (\".pdf\" é acrescentado ao nome que não o tem)\n"
               "  --model MODELO        o modelo da rifa (cartelas x números por cartela):\n"
               "                        %1\n"
               "  --mixed               números misturados (sem esta opção, em ordem "
               "crescente)\n"
               "  --sheet 4|5|6|4a28    cartelas por folha, com canhoto (4, 5 ou 6), ou a folha "
               "de\n"
               "                        4 a 28 cartelas com o leiaute guardado; padrão: 4\n"
               "  --cards 1-2000        o intervalo de cartelas; padrão: todas as do modelo\n"
               "  --reprint LISTA       só as cartelas da lista, nesta ordem: \"17, 230-233\"\n"
               "  --text TEXTO.RTF      o texto da cartela\n"
               "  --footer TEXTO        o rodapé da cartela (a primeira linha de Rodape.txt, "
               "quando\n"
               "                        existe na pasta, o substitui, como na janela)\n"
               "  --stack               ordem das folhas para corte em pilha\n"
               "  --codes               código de verificação em cada cartela e canhoto\n"
               "  --qr                  QR code em cada cartela (com --codes)\n"
               "  --regra-federal       a regra do sorteio pela Loteria Federal declarada no "
               "Apurix\n"
               "                        (RegraFederal.cds) em cada cartela; sem regra deste "
               "modelo,\n"
               "                        nada é gravado\n"
               "  --sem-calibracao      grava sem os deslocamentos da calibração da impressora\n"
               "                        (Impressora.ini), mesmo quando valem também para o PDF\n"
               "  --nova-pasta          cria a PASTA quando ela não existe: uma rifa nova, com "
               "tabelas\n"
               "                        e chave novas (sem esta opção, um nome de pasta digitado "
               "errado\n"
               "                        não cria uma rifa)\n"
               "  -h, --help            mostra esta ajuda\n"
               "\n"
               "Saída: 0 quando o PDF foi gravado, 1 quando um arquivo não pôde ser lido ou "
               "gravado,\n"
               "2 quando um argumento está errado (também uma PASTA que não existe, sem "
               "--nova-pasta).\n"
               "Em um terminal, o andamento (páginas e ritmo) aparece na saída de erros; ao "
               "final,\n"
               "uma linha de resumo.\n"
               "\n"
               "Exemplo:\n"
               "  emissar --pdf cartelas.pdf --model 2000x5 --mixed --sheet 5 --codes --qr "
               "~/rifa\n")
        .arg(modelNames(6, QString(24, QLatin1Char(' '))));
}

} // namespace zelvora
