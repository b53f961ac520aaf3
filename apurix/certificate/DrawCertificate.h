#pragma once

#include "JournalEvents.h"
#include "Report.h"

#include <QTextDocument>

namespace zelvora {

// The draw certificate ("Ata do sorteio"): one A4 page with everything anyone needs to check a
// draw against the journal: the model, the validated cards and the draw list with their
// hashes, how the number was drawn, the card, its validation and whether its check code was
// checked, the journal's line of the draw and how to verify it.
class DrawCertificate {
public:
    DrawCertificate(const JournalState& state, const RecordedDraw& draw,
                    const QString& journalFile);

    report::Report printout;
    // The page's text as HTML, laid out by the report at the page's width.
    QTextDocument text;
};

// The certificate's text, without the page around it.
QString drawCertificateHtml(const JournalState& state, const RecordedDraw& draw,
                            const QString& journalFile);

} // namespace zelvora
