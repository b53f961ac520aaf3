#pragma once

#include "AuditJournal.h"
#include "Dataset.h"
#include "Report.h"

#include <QTextDocument>

#include <memory>
#include <vector>

namespace zelvora {

// The draw certificate ("Ata do sorteio"): everything anyone needs to check a draw against the
// journal: the model, the validated cards and the draw list with their hashes, how the number
// was drawn, the card, its validation and whether its check code was checked, the journal's
// line of the draw and how to verify it. It runs over as many A4 pages as it needs, each
// numbered and carrying the journal's head when it was made, and ends with the signatures.
class DrawCertificate {
public:
    DrawCertificate(const JournalState& state, const RecordedDraw& draw, const QString& journalFile,
                    const JournalHead& head);

    report::Report printout;
    QTextDocument text;                                // the whole certificate's text
    std::vector<std::unique_ptr<QTextDocument>> pages; // the part of it each page prints

private:
    Dataset m_pageNumbers; // a row per page: "Página 1 de 3"
    report::TableRecords m_pageRecords{m_pageNumbers};
};

// The certificate's text in the pieces a page break may fall between, without the pages.
QStringList drawCertificateParts(const JournalState& state, const RecordedDraw& draw,
                                 const QString& journalFile, const JournalHead& head);

} // namespace zelvora
