#pragma once

#include "IssuingJob.h"
#include "Services.h"

#include <QString>

#include <optional>
#include <vector>

namespace zelvora {

class MixingTables;

// Issues card sheets for the windows and the batch alike: completes and checks a job against
// the working folder, writes the cards' numbers lines into the model's mixing table, and hands
// the sheet to the viewer (a preview, or the batch's PDF), recording the order the cards were
// printed in once they reach a printer or a PDF. Every failure is told through the dialogs.
class CardIssuer {
public:
    CardIssuer(Dialogs& dialogs, ReportViewer& viewer, MixingTables& tables);

    // How messages name the choice of printing the Federal draw rule, and how they say to issue
    // without it: the window's tick by default; the batch names its option instead.
    QString federalRuleChoiceName;
    QString federalRuleLeaveOut;

    // Completes the job with what the folder gives (the footer of Rodape.txt, the line of the
    // declared Federal rule), checks it (the card text's size, the raffle key, made here when
    // the folder has none) and writes the cards' numbers lines into the mixing table. False,
    // after telling the user why, when the cards cannot be issued.
    bool prepare(IssuingJob& job);

    // Shows the sheet of a prepared job through the viewer, first telling what its cards cannot
    // show whole. False, after telling why, when nothing could be shown.
    bool print(const IssuingJob& job);

    // Closes the previews of every sheet this issuer showed that are still open: they print
    // cards a new issuing is about to rewrite.
    void closePreviews();

private:
    void fail(const QString& text);
    void inform(const QString& text);
    bool readFederalRuleLine(IssuingJob& job);
    // The cards' numbers lines into the model's mixing table, on disk when they changed.
    Status writeNumbersLines(const IssuingJob& job);
    // The raffle key's bytes when the job prints check codes; empty otherwise.
    bool keyFor(const IssuingJob& job, QByteArray& key);
    void recordPrintOrder(const IssuingJob& job, const std::vector<int>& cards);

    Dialogs& m_dialogs;
    ReportViewer& m_viewer;
    MixingTables& m_tables;
    std::vector<report::Report*> m_showing; // sheets whose preview is open
    // The cards whose numbers lines the mixing table holds as last written.
    struct LinesWritten {
        const RaffleModel* model;
        int first, last;
        NumberOrder order;
        bool operator==(const LinesWritten&) const = default;
    };
    std::optional<LinesWritten> m_linesWritten;
};

} // namespace zelvora
