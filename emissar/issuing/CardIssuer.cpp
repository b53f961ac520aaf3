/*
 * Drives an issuing in two calls, prepare and then print. Prepare fills the job from the folder,
 * checks it, makes sure the raffle key exists and writes the numbers lines. Print reads the key
 * again, rewrites the lines only when they differ from the last write, builds the fixed or
 * variable sheet and hands it to the viewer. m_linesWritten remembers the model, range and order
 * the mixing table last received, and m_showing lists the sheets in preview so a new issuing can
 * close them before rewriting lines they print.
 */
#include "CardIssuer.h"

#include "CardTextSize.h"
#include "FederalRule.h"
#include "FederalRuleLine.h"
#include "FixedCardSheet.h"
#include "Footer.h"
#include "IssuedCardRecords.h"
#include "MixingTables.h"
#include "PageLayout.h"
#include "PrintOrders.h"
#include "RaffleKey.h"
#include "VariableCardSheet.h"

#include <QTextDocument>

#include <algorithm>

namespace zelvora {

namespace {

const QString caption = QStringLiteral("Zelvora");
const QString nothingIssued = QStringLiteral("\n\nNada foi emitido.");

} // namespace

// federalRuleLeaveOut is built from federalRuleChoiceName; this works because the header declares
// federalRuleChoiceName first, and members are initialised in declaration order.
CardIssuer::CardIssuer(Dialogs& dialogs, ReportViewer& viewer, MixingTables& tables)
    : federalRuleChoiceName(QStringLiteral("\"%1\"").arg(federalRuleChoiceCaption())),
      federalRuleLeaveOut(QStringLiteral("desmarque %1").arg(federalRuleChoiceName)),
      m_dialogs(dialogs), m_viewer(viewer), m_tables(tables)
{
}

void CardIssuer::fail(const QString& text)
{
    m_dialogs.warn(caption, text);
}

void CardIssuer::inform(const QString& text)
{
    m_dialogs.inform(caption, text);
}

bool CardIssuer::prepare(IssuingJob& job)
{
    if (std::optional<QString> footer = readFooterFile())
        job.footer = *footer;
    if (job.filling != CardFilling::Picture && job.cardText) {
        if (Status s = checkCardTextSize(*job.cardText); !s) {
            fail(s.message() + nothingIssued);
            return false;
        }
    }
    // Thousands of pages without the line the organiser asked for are worse than none.
    if (!readFederalRuleLine(job))
        return false;
    // The key is made at the first issuing, codes or not, so that cards printed later with
    // codes share it with the organiser's copies of the folder.
    QByteArray key;
    if (!keyFor(job, key))
        return false;
    // Prepare only needs the key to exist, so its bytes are zeroed at once; print fetches the key
    // again.
    key.fill('\0');
    // Open previews print lines that the rewrite below changes, so they are closed first.
    closePreviews();
    if (Status s = writeNumbersLines(job); !s) {
        fail(s.message());
        return false;
    }
    return true;
}

Status CardIssuer::writeNumbersLines(const IssuingJob& job)
{
    const RaffleModel& model = *job.cards.model;
    const LinesWritten lines{&model, job.cards.first, job.cards.last, job.cards.order};
    Status s = m_tables.ready(model.m);
    // Same model pointer, range and order as the last successful write: the table already holds
    // these lines, so nothing is written.
    if (s && lines == m_linesWritten)
        return s; // a job just prepared prints what its preparing wrote
    if (s)
        s = rewriteNumbersLines(m_tables.of(model.m), model, lines.first, lines.last, lines.order);
    if (s)
        s = m_tables.of(model.m).flush();
    // Any failure forgets the last write, so the next call rewrites the lines instead of trusting
    // a table that may be half written.
    m_linesWritten = s ? std::optional(lines) : std::nullopt;
    return s;
}

bool CardIssuer::readFederalRuleLine(IssuingJob& job)
{
    job.federalRuleLine.reset();
    if (!job.federalRule)
        return true;
    if (job.variableSheet()) {
        // The "4 a 28" sheet has no footer, nor a row for the rule: the tick is ignored there,
        // as the footer box is.
        inform(QStringLiteral("A folha de 4 a 28 cartelas não tem rodapé nem a linha da regra do "
                              "sorteio: %1 vale só para as folhas de 4, 5 e 6 cartelas com "
                              "canhoto.")
                   .arg(federalRuleChoiceName));
        return true;
    }
    QString line;
    if (Status s = federalRuleLine(*job.cards.model, federalRuleLeaveOut, line); !s) {
        fail(s.message() + nothingIssued);
        return false;
    }
    job.federalRuleLine = line;
    return true;
}

bool CardIssuer::keyFor(const IssuingJob& job, QByteArray& key)
{
    const RaffleKey opened = openOrCreateRaffleKey();
    if (!opened.notice.isEmpty())
        inform(opened.notice);
    // Without check codes, an unusable key stops nothing: its notice has already been given, and
    // `key` stays empty.
    if (!job.checkCodes)
        return true;
    if (!opened.ready()) {
        fail(opened.problem + nothingIssued);
        return false;
    }
    key = opened.bytes;
    return true;
}

bool CardIssuer::print(const IssuingJob& job)
{
    const RaffleModel& model = *job.cards.model;
    QByteArray key;
    if (!keyFor(job, key))
        return false;
    closePreviews();
    Dataset& table = m_tables.of(model.m);
    // Another issuing may have rewritten the lines since this job was prepared.
    Status s = writeNumbersLines(job);
    std::unique_ptr<FixedCardSheet> fixed;
    std::unique_ptr<VariableCardSheet> variable;
    if (job.variableSheet())
        variable = std::make_unique<VariableCardSheet>(job);
    else
        fixed = std::make_unique<FixedCardSheet>(job);
    report::Report& sheet = fixed ? fixed->printout : variable->printout;
    std::vector<int> rows;
    // The rows issued depend on how many records one page of this sheet holds, so the sheet is
    // paginated before rows are chosen. This step is skipped when writing the lines failed.
    if (s)
        s = issuedRows(job.cards, table, report::paginate(sheet).recordsPerPage(), rows);
    if (!s) {
        fail(s.message());
        return false;
    }
    // The key reaches the records only when the job prints check codes; the QR choice is passed
    // separately.
    const IssuedCardRecords cards(table.data(), std::move(rows), model,
                                  job.checkCodes ? key : QByteArray(), job.qrCodes);
    key.fill('\0');
    sheet.records = &cards;
    if (fixed) {
        for (const QString& warning : fixed->fitWarnings())
            inform(warning);
    } else if (std::optional<QString> warning = variable->cardTextWarning()) {
        inform(*warning);
    }
    // The callback refers to `job` and `cards`, which live only until this call returns. It
    // records the order of the cards behind the printed records.
    sheet.afterPrinting = [this, &job, &cards](const std::vector<int>& records) {
        recordPrintOrder(job, cards.cardsOf(records));
    };
    // The sheet is listed as showing only while the preview call lasts, so a closePreviews made
    // meanwhile can close it.
    m_showing.push_back(&sheet);
    m_viewer.preview(sheet);
    std::erase(m_showing, &sheet);
    return true;
}

void CardIssuer::recordPrintOrder(const IssuingJob& job, const std::vector<int>& cards)
{
    const PrintRecording recorded =
        recordPrintedCards(job.cards.model->n, cards, job.cards.order);
    if (!recorded.notice.isEmpty())
        inform(recorded.notice);
    if (!recorded.status)
        fail(recorded.status.message());
}

void CardIssuer::closePreviews()
{
    // Iterates over a copy, so the loop stays valid if m_showing changes while a preview closes.
    for (report::Report* sheet : std::vector<report::Report*>(m_showing))
        m_viewer.closePreviews(*sheet);
}

} // namespace zelvora
