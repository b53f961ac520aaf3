/*
 * Builds the draw certificate as a list of HTML parts, each a unit a page break may fall between,
 * and lays them out on printed pages. drawCertificateParts gathers the rows from the recorded
 * draw, its scope, the journal's notices and its head. The constructor joins them into one
 * document, then spreadOverPages packs them into page-sized texts, using the same font and width
 * the body element prints at. Each page becomes its own QTextDocument, and a one-column dataset of
 * "Página n de N" rows drives the report: record n prints pages[n-1] in the body and its row in
 * the header's page-number field.
 */
#include "DrawCertificate.h"

#include "Catalogue.h"
#include "Fonts.h"
#include "RichTextCache.h"

#include <QDateTime>

#include <functional>

#include <cmath>

namespace zelvora {

namespace {

// The same margin on all four sides; the column width and printable height, which decide where the
// text breaks, follow from it.
constexpr double kMarginMm = 18.0;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A hash or a command on a line of its own, in a fixed-width font, so it reads (and copies)
// whole; the command to verify, longer, in smaller letters.
QString wholeLine(const QString& text, double points = 9)
{
    // white-space:pre keeps a long hash or command from wrapping at spaces, so a copied line stays
    // whole; the text is escaped here, so callers pass plain text.
    return QStringLiteral("<p style=\"margin-left:16px; font-family:'Liberation Mono'; "
                          "font-size:%1pt; white-space:pre\">%2</p>")
        .arg(points)
        .arg(escaped(text));
}

QString hashLine(const QByteArray& hash)
{
    // The hash is shown as its bytes hold it, read as Latin-1 text.
    return wholeLine(QString::fromLatin1(hash));
}

QString row(const QString& label, const QString& value)
{
    // Only the label is escaped: the value goes in as HTML, so each caller escapes plain text
    // itself or passes markup it built, such as the bold card number or an empty string before a
    // hash line.
    return QStringLiteral("<p><b>%1:</b> %2</p>").arg(escaped(label), value);
}

// A journal's time (UTC) on the organiser's clock; the text as it is when it is no time.
QString localTime(const QString& utc)
{
    // Text that cannot be parsed gives an invalid QDateTime, and then the original text comes back
    // unchanged.
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODate);
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                          : utc;
}

QString drawTime(const QString& utc)
{
    const QString local = localTime(utc);
    // Equal strings mean localTime could not parse the text, so the raw text is shown alone;
    // otherwise both clocks appear. The local text needs no escaping, since its fixed format has
    // no HTML characters.
    return local == utc ? escaped(utc) : QStringLiteral("%1 (UTC: %2)").arg(local, escaped(utc));
}

QString validation(const DrawResult& r)
{
    // A validated card with batch 0 is reported as a group validation with no batch.
    if (!r.validated)
        return QStringLiteral("não validada");
    if (r.batch > 0)
        return QStringLiteral("validada no lote %1, lançamento %2").arg(r.batch).arg(r.entry);
    return QStringLiteral("validada (em grupo, sem lote)");
}

QString codeCheck(const DrawResult& r)
{
    if (!r.validated)
        return QStringLiteral("não conferido (cartela não validada)");
    return r.codeChecked ? QStringLiteral("conferido na validação")
                         : QStringLiteral("não conferido (validada sem o código)");
}

QString howDrawn(const DrawResult& r)
{
    // The order matters: a federal result wins over the system flag, and anything else is taken as
    // digits typed by hand, escaped as they were typed.
    if (r.federal)
        return QStringLiteral("pela Loteria Federal: resultado da extração de %1, pela regra "
                              "declarada antes")
            .arg(extractionDateText(r.federal->rule.extraction));
    if (r.bySystem)
        return QStringLiteral("pelo sistema: linha %1 de %2 da lista do sorteio, escolhida ao "
                              "acaso pela fonte segura do sistema operacional")
            .arg(r.row)
            .arg(r.listSize);
    return QStringLiteral("manual: algarismos digitados %1").arg(escaped(r.digits));
}

// A paragraph of a list, indented; each one a part of its own, so a page may break between
// them.
QString indented(const QString& text)
{
    return QStringLiteral("<p style=\"margin-left:16px\">%1</p>").arg(escaped(text));
}

// A heading and its paragraphs, the heading kept on the page of the first one.
QStringList section(const QString& heading, const QStringList& texts)
{
    QStringList parts;
    // The heading is joined to the first paragraph only, so the two form one part and a page can
    // never end on a heading alone; each later paragraph is a part of its own.
    for (const QString& text : texts)
        parts << (parts.isEmpty() ? heading : QString()) + indented(text);
    // With no paragraphs, the heading still appears as a single part.
    return parts.isEmpty() ? QStringList{heading} : parts;
}

// The rule in force, when and how it was declared, the chances it was declared with (a
// forecast with every card taking part) and those of the cards that took part, the prizes and
// each step from them to the winner.
QStringList federalDraw(const RecordedDraw& draw)
{
    // Dereferenced without a check: drawCertificateParts calls this only after testing r.federal.
    const FederalResult& f = *draw.result.federal;
    QString declared = escaped(federalRuleSentence(f.rule)) + QLatin1Char('.');
    if (draw.federal) {
        const FederalDeclaration& d = *draw.federal;
        declared += QStringLiteral(" Declarada na linha %1 do registro, em %2")
                        .arg(d.line)
                        .arg(drawTime(d.time));
        // The declaration time is turned into a local date and compared with the extraction date;
        // a declaration made on a later day is flagged in bold.
        if (QDateTime::fromString(d.time, Qt::ISODate).toLocalTime().date() > f.rule.extraction)
            declared += QStringLiteral(", <b>depois da data da extração</b>");
        if (d.afterResult)
            declared += QStringLiteral(", <b>depois de um resultado já digitado</b>");
        declared += QLatin1Char('.');
    }
    QStringList parts{row(QStringLiteral("Regra declarada"), declared)};
    // Up to two chance lists appear: the forecast stored with the declaration, when it has one,
    // and the one computed among the cards that took part.
    if (draw.federal && !draw.federal->fairness.isEmpty())
        parts << section(row(QStringLiteral("Chance de cada cartela pela regra, prevista na "
                                            "declaração com todas as cartelas participando"),
                             QString()),
                         draw.federal->fairness);
    if (!f.fairness.isEmpty())
        parts << section(row(QStringLiteral("Chance de cada cartela entre as que participaram "
                                            "do sorteio"),
                             QString()),
                         f.fairness);
    QStringList prizes;
    // Prizes are numbered from 1 in the text, so f.prizes[0] reads "1º …", and they are joined on
    // one line.
    for (int i = 0; i < federalPrizeCount; ++i)
        prizes << QStringLiteral("%1º %2").arg(i + 1).arg(prizeText(f.prizes[size_t(i)]));
    parts << row(QStringLiteral("Prêmios da extração"), prizes.join(QStringLiteral(" · ")));
    return parts << section(row(QStringLiteral("Passos"), QString()),
                            federalStepLines(draw.result));
}

QStringList noticeItems(const JournalState& state, const std::function<bool(int)>& shown)
{
    QStringList items;
    // The predicate picks notices by journal line, which lets callers split them into those before
    // and those after the draw.
    for (const JournalNotice& notice : state.notices)
        if (shown(notice.line))
            items << QStringLiteral("Linha %1: %2").arg(notice.line).arg(notice.text);
    return items;
}

// What to run to check the folder against the journal as it was when the certificate was made.
QString verifyCommand(const JournalHead& head)
{
    // The same command is printed in every page head and in the closing "Como verificar" section.
    return QStringLiteral("./zelvora verify PASTA --ate %1").arg(head.anchor());
}

// The parts spread over pages `height` report pixels high: each page takes as many as it
// holds, a part never split.
QStringList spreadOverPages(const QStringList& parts, const QFont& font, int width, int height)
{
    report::RichTextCache layouts;
    QTextDocument page;
    page.setDocumentMargin(0);
    page.setDefaultFont(font);
    // Starts with one empty page, so an empty parts list still yields one page.
    QStringList pages{QString()};
    for (const QString& part : parts) {
        page.setHtml(pages.back() + part);
        // The page is measured with the part already added. Example: with height 1000 and parts of
        // 400 px each, the page measures 400, then 800, then 1200, so the third part opens a
        // second page. Because an empty page never breaks, a part taller than a page lands alone
        // on a fresh page and overflows instead of being split.
        if (!pages.back().isEmpty() && layouts.laidOut(page, width).size().height() > height)
            pages << QString();
        pages.back() += part;
    }
    return pages;
}

// Above the text of every page: the journal's head as the certificate saw it, the value to
// give `verify`, and the page's number.
void buildPageHead(report::Band& band, int width, const JournalHead& head,
                   const QString& journalFile)
{
    // Layout in the 44-pixel band: the title and the page number share the top 16 px, with the
    // number in the rightmost 110; the verify command sits at 18–32 and a rule at 34–38.
    band.name = QStringLiteral("certificateHead");
    band.height = 44;
    report::Element& title = band.add(report::Element::Kind::Label, QStringLiteral("headTitle"));
    title.caption = QStringLiteral("Ata do sorteio · %1 com %2 linhas, a última de %3")
                        .arg(journalFile)
                        .arg(head.lines)
                        .arg(localTime(head.time));
    title.font = report::arialFont(8);
    title.geometry = QRect(0, 0, width - 110, 16);
    // A long title first shrinks down to 6 pt and is then cut with an ellipsis, so it never runs
    // into the page number.
    title.shrinkFloorPoints = 6;
    title.elide = true;
    report::Element& page =
        band.add(report::Element::Kind::DataField, QStringLiteral("pageNumber"));
    // This must match the column name the constructor defines in the page-number dataset.
    page.field = QStringLiteral("Pagina");
    page.font = report::arialFont(8, true);
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    page.geometry = QRect(width - 110, 0, 110, 16);
    report::Element& anchor = band.add(report::Element::Kind::Label, QStringLiteral("headAnchor"));
    anchor.caption = verifyCommand(head);
    anchor.font = QFont(QStringLiteral("Liberation Mono"));
    anchor.font.setPointSizeF(7.5);
    anchor.geometry = QRect(0, 18, width, 14);
    anchor.shrinkFloorPoints = 5;
    report::Element& rule =
        band.add(report::Element::Kind::HorizontalLine, QStringLiteral("headRule"));
    rule.geometry = QRect(0, 34, width, 4);
}

} // namespace

QStringList drawCertificateParts(const JournalState& state, const RecordedDraw& draw,
                                 const QString& journalFile, const JournalHead& head)
{
    const DrawResult& r = draw.result;
    QStringList parts{QStringLiteral("<h2 align=\"center\">Ata do sorteio</h2>")};
    // The shape's d serves as the drawn number's digit count; with no model it stays 0, and the
    // number is printed without padding.
    const int digits = draw.model ? shapeFromCardCount(draw.model->cards).d : 0;
    if (draw.model)
        parts << row(QStringLiteral("Rifa"),
                     QStringLiteral("%1 (%2 cartelas, %3 número(s) por cartela)")
                         .arg(escaped(draw.model->caption))
                         .arg(draw.model->cards)
                         .arg(draw.model->numbersPerCard));
    parts << row(QStringLiteral("Data e hora do sorteio"), drawTime(draw.time));
    if (draw.scope) {
        const DrawScope& scope = *draw.scope;
        parts << row(QStringLiteral("Cartelas validadas"), QString::number(scope.validated.count));
        // The label row and its hash line are joined into one part, so a page break cannot
        // separate them.
        parts << row(QStringLiteral("Hash da lista de cartelas validadas"), QString()) +
                     hashLine(scope.validated.hash);
        parts << row(QStringLiteral("Cartelas que participaram"), scopeName(scope.onlyValidated));
        parts << row(QStringLiteral("Números na lista do sorteio"),
                     QString::number(scope.list.count));
        parts << row(QStringLiteral("Hash da lista do sorteio"), QString()) +
                     hashLine(scope.list.hash);
    }
    parts << row(QStringLiteral("Como o número foi sorteado"), howDrawn(r));
    if (r.federal)
        parts << federalDraw(draw);
    parts << row(QStringLiteral("Número sorteado"),
                 digits > 0 ? formatNumber(r.number, digits) : QString::number(r.number));
    // Card 0 means the number is on no card of the draw list (see cardHolding), so the card rows
    // give way to a single "Fora" row.
    if (r.card > 0) {
        parts << row(QStringLiteral("Cartela sorteada"), QStringLiteral("<b>%1</b>").arg(r.card));
        parts << row(QStringLiteral("Números da cartela"), escaped(r.numbers));
        parts << row(QStringLiteral("Validação"), validation(r));
        parts << row(QStringLiteral("Código de verificação"), codeCheck(r));
    } else {
        parts << row(QStringLiteral("Cartela sorteada"),
                     QStringLiteral("Fora (nenhuma cartela da lista tem o número)"));
    }
    parts << row(QStringLiteral("Registro de auditoria"),
                 QStringLiteral("%1, linha %2; hash da linha do sorteio:")
                     .arg(escaped(journalFile))
                     .arg(draw.line)) +
                 hashLine(draw.hash);
    // Only notices on lines before the draw count as its history; "nenhuma" stands in their place
    // when there are none.
    const QStringList notices = noticeItems(state, [&](int line) { return line < draw.line; });
    parts << (notices.isEmpty()
                  ? QStringList{row(QStringLiteral("Ocorrências"),
                                    QStringLiteral("nenhuma: o registro estava íntegro até o "
                                                   "sorteio."))}
                  : section(row(QStringLiteral("Ocorrências"), QString()), notices));
    // A rule changed after this result, for one, belongs with it.
    if (const QStringList later = noticeItems(state, [&](int line) { return line > draw.line; });
        !later.isEmpty())
        parts << section(row(QStringLiteral("Ocorrências depois deste sorteio"), QString()), later);
    // This quotes the same head, its line count and time, as the page heads, tying the certificate
    // to one state of the journal.
    parts << row(QStringLiteral("Como verificar"),
                 QStringLiteral("copie a pasta da rifa (com %1 e ValRifa.cds) e execute, como "
                                "está no alto de cada página:")
                     .arg(escaped(journalFile))) +
                 wholeLine(verifyCommand(head), 7.5) +
                 QStringLiteral("<p>O programa confere o encadeamento do registro e que ele ainda "
                                "tem a linha %1 com o hash acima, como quando esta ata foi feita "
                                "(%2), recalcula o hash das cartelas validadas a partir de "
                                "ValRifa.cds e lista os sorteios: o hash da linha do sorteio "
                                "acima deve aparecer na lista.</p>")
                     .arg(head.lines)
                     .arg(localTime(head.time));
    // The signature lines form the last part and are kept whole on the final page.
    parts << QStringLiteral("<p><br><br>______________________________________<br>Responsável "
                            "pelo sorteio</p><p><br>______________________________________<br>"
                            "Testemunha</p>");
    return parts;
}

DrawCertificate::DrawCertificate(const JournalState& state, const RecordedDraw& draw,
                                 const QString& journalFile, const JournalHead& head)
{
    const QStringList parts = drawCertificateParts(state, draw, journalFile, head);
    const QFont font = report::arialFont(10);
    text.setDocumentMargin(0);
    text.setDefaultFont(font);
    text.setHtml(parts.join(QString()));

    printout.title = QStringLiteral("Ata do sorteio");
    printout.fileName = QStringLiteral("Ata do sorteio - linha %1").arg(draw.line);
    printout.page = {kMarginMm, kMarginMm, kMarginMm, kMarginMm, 1, 0.0};
    // The width is floored to whole pixels and shared by the page head, the body element and
    // spreadOverPages, so the measured breaks match the printed ones.
    const int width = int(std::floor(printout.page.columnWidthPx()));
    buildPageHead(printout.pageHeader, width, head, journalFile);
    report::Band& band = printout.detail;
    band.name = QStringLiteral("certificatePage");
    // The body fills what the printable height leaves below the page head, and spreadOverPages
    // fills each page up to exactly this height.
    band.height = int(std::floor(printout.page.printableHeightPx())) - printout.pageHeader.height;
    report::Element& body =
        band.add(report::Element::Kind::RichText, QStringLiteral("certificate"));
    body.geometry = QRect(0, 0, width, band.height);
    body.opaque = false;

    const QStringList pageTexts = spreadOverPages(parts, font, width, band.height);
    TableData numbers;
    // A single text column, "Pagina", which the page head's DataField reads.
    numbers.define({{QStringLiteral("Pagina"), FieldType::String, 40}});
    for (const QString& pageText : pageTexts) {
        auto page = std::make_unique<QTextDocument>();
        page->setDocumentMargin(0);
        page->setDefaultFont(font);
        page->setHtml(pageText);
        pages.push_back(std::move(page));
        // pages.size() after the push is this page's 1-based number, giving "Página 2 de 3" for
        // the second of three.
        numbers.setString(
            0, numbers.appendRow(),
            QStringLiteral("Página %1 de %2").arg(pages.size()).arg(pageTexts.size()));
    }
    (void)m_pageNumbers.createDataset(std::move(numbers)); // a text field of a valid width
    // The report's records come from m_pageRecords, which is built over m_pageNumbers, one row per
    // page.
    printout.records = &m_pageRecords;
    // A record's number n selects pages[n-1], so record numbers are treated as 1-based and must
    // stay within the page count; the lambda holds this, so it reads the pages of the object that
    // built it.
    body.documentOf = [this](const report::Record& page) {
        return pages[size_t(page.number - 1)].get();
    };
}

} // namespace zelvora
