// The draw certificate as it is printed: over as many pages as it needs, each numbered and
// carrying the journal's head, nothing of it lost, ending with the signatures.
#include "DrawCertificate.h"
#include "PdfExport.h"
#include "PdfText.h"
#include "TempFolder.h"

#include <QRegularExpression>

using namespace zelvora;

namespace {

// The journal head: 64 lines, which the certificate repeats on every page and in its verify
// command, with its time and hash.
const JournalHead head{64, QStringLiteral("2026-12-20T15:07:00Z"), QByteArray(64, 'c')};

// A system draw at line 62 of a journal with `notices` occurrences before it, one a line from
// line 2 on, and one after it.
struct Journal {
    JournalState state;
    RecordedDraw draw;

    explicit Journal(int notices)
    {
        for (int i = 1; i <= notices; ++i)
            state.notices.push_back(
                {i + 1, JournalEvent::FilesDiffer,
                 QStringLiteral("O arquivo ValRifa.cds foi encontrado diferente do registro "
                                "(ocorrência n%1).")
                     .arg(i)});
        draw.line = notices + 2;
        draw.time = QStringLiteral("2026-12-20T15:00:00Z");
        draw.hash = QByteArray(64, 'a');
        // A 200-card model with five numbers per card, matching the five numbers of card 58 below.
        draw.model = ModelState{QStringLiteral("200 cartelas com 5 centenas"), 200, 5, true, true};
        draw.scope = DrawScope{true, {40, QByteArray(64, 'b')}, {8, QByteArray(64, 'd')}};
        draw.result.bySystem = true;
        draw.result.row = 17;
        draw.result.listSize = 40;
        draw.result.number = 286;
        draw.result.card = 58;
        draw.result.numbers = QStringLiteral("058 286 514 742 970");
        draw.result.validated = true;
        state.notices.push_back({draw.line + 1, JournalEvent::FederalRuleWithdrawn,
                                 QStringLiteral("Uma ocorrência depois do sorteio.")});
        // The draw is appended to the state as well as kept in draw, because the certificate takes
        // both.
        state.draws.push_back(draw);
    }
};

// Each page's words joined by single blanks, as a reader finds the sentences.
QStringList pageTexts(const std::vector<PdfPage>& pages)
{
    QStringList texts;
    // Joining each page's words with single blanks lets whole sentences be searched even where the
    // PDF splits them into separate words.
    for (const PdfPage& page : pages)
        texts << page.texts().join(QLatin1Char(' '));
    return texts;
}

class DrawCertificateTest : public TempFolder {};

} // namespace

TEST_F(DrawCertificateTest, RunsOverNumberedPagesEachWithTheJournalsHeadAndLosesNothing)
{
    // Sixty notices are enough to need at least two pages.
    const Journal journal(60);
    DrawCertificate certificate(journal.state, journal.draw, QStringLiteral("Auditoria.log"), head);
    ASSERT_TRUE(report::exportPdf(certificate.printout, "ata.pdf", {}));
    const std::vector<PdfPage> pages = readPdfText("ata.pdf");
    ASSERT_GE(pages.size(), 2u);
    // The PDF has exactly the pages the certificate laid out.
    EXPECT_EQ(pages.size(), certificate.pages.size());
    const QStringList texts = pageTexts(pages);
    const int count = int(texts.size());

    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(texts[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(count)));
        EXPECT_TRUE(texts[i].contains(QStringLiteral("Auditoria.log com 64 linhas")));
        EXPECT_TRUE(
            texts[i].contains(QStringLiteral("./zelvora verify PASTA --ate ") + head.anchor()));
        // Every word stays at least 60 pixels inside the left, right and bottom edges of the page.
        for (const PdfWord& word : pages[size_t(i)].words) {
            EXPECT_GE(word.box.left(), 60) << word.text.toStdString();
            EXPECT_LE(word.box.right(), report::pageWidthPx - 60) << word.text.toStdString();
            EXPECT_LE(word.box.bottom(), report::pageHeightPx - 60) << word.text.toStdString();
        }
    }

    // Every occurrence whole, once, in the journal's order; then how to verify and the
    // signatures, last.
    const QString all = texts.join(QLatin1Char(' '));
    // Starting at -1 lets the first notice be found at any position, including 0.
    qsizetype previous = -1;
    for (const JournalNotice& notice : journal.state.notices) {
        const QString line = QStringLiteral("Linha %1: %2").arg(notice.line).arg(notice.text);
        // Once each, with rising positions, proves that no notice is lost, repeated or reordered,
        // including the one after the draw.
        EXPECT_EQ(all.count(line), 1) << line.toStdString();
        EXPECT_GT(all.indexOf(line), previous) << line.toStdString();
        previous = all.indexOf(line);
    }
    const QString verify = QStringLiteral("Como verificar:");
    EXPECT_GT(all.indexOf(verify), previous);
    EXPECT_TRUE(all.contains(QStringLiteral("tem a linha 64 com o hash acima")));
    const QString& last = texts.back();
    // A signature line is a line of at least 20 underscores, and the last page must hold exactly
    // two of them.
    static const QRegularExpression signatureLine(QStringLiteral("^_{20,}$"));
    EXPECT_EQ(pages.back().texts().filter(signatureLine).size(), 2);
    EXPECT_GT(last.indexOf(QStringLiteral("Testemunha")),
              last.indexOf(QStringLiteral("Responsável pelo sorteio")));
    // The witness's signature closes the certificate.
    EXPECT_TRUE(last.endsWith(QStringLiteral("Testemunha")));
}

TEST_F(DrawCertificateTest, AShortOneIsOnePage)
{
    // With no notices, everything fits on one page, which says there were no occurrences.
    const Journal journal(0);
    DrawCertificate certificate(journal.state, journal.draw, QStringLiteral("Auditoria.log"), head);
    ASSERT_TRUE(report::exportPdf(certificate.printout, "ata.pdf", {}));
    const QStringList texts = pageTexts(readPdfText("ata.pdf"));
    ASSERT_EQ(texts.size(), 1);
    for (const char* part : {"Página 1 de 1", "Ocorrências: nenhuma", "Como verificar",
                             "Responsável pelo sorteio", "Testemunha"})
        EXPECT_TRUE(texts.front().contains(QString::fromUtf8(part))) << part;
}
