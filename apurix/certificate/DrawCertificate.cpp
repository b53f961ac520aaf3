#include "DrawCertificate.h"

#include "Catalogue.h"
#include "Fonts.h"
#include "RichTextCache.h"

#include <QDateTime>

#include <functional>

#include <cmath>

namespace zelvora {

namespace {

constexpr double kMarginMm = 18.0;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A hash on a line of its own, in a fixed-width font, so it reads (and copies) whole.
QString hashLine(const QByteArray& hash)
{
    return QStringLiteral("<p style=\"margin-left:16px; font-family:'Liberation Mono'; "
                          "font-size:9pt\">%1</p>")
        .arg(QString::fromLatin1(hash));
}

QString row(const QString& label, const QString& value)
{
    return QStringLiteral("<p><b>%1:</b> %2</p>").arg(escaped(label), value);
}

QString drawTime(const QString& utc)
{
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODate);
    if (!when.isValid())
        return escaped(utc);
    return QStringLiteral("%1 (UTC: %2)")
        .arg(when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), escaped(utc));
}

QString validation(const DrawResult& r)
{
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

QString paragraphs(const QStringList& texts)
{
    QString html;
    for (const QString& text : texts)
        html += QStringLiteral("<p style=\"margin-left:16px\">%1</p>").arg(escaped(text));
    return html;
}

// The rule in force, when and how it was declared, the chances it gives, the prizes and each
// step from them to the winner.
QString federalDraw(const RecordedDraw& draw)
{
    const FederalResult& f = *draw.result.federal;
    QString declared = escaped(federalRuleSentence(f.rule)) + QLatin1Char('.');
    if (draw.federal) {
        const FederalDeclaration& d = *draw.federal;
        declared += QStringLiteral(" Declarada na linha %1 do registro, em %2")
                        .arg(d.line)
                        .arg(drawTime(d.time));
        if (QDateTime::fromString(d.time, Qt::ISODate).toLocalTime().date() > f.rule.extraction)
            declared += QStringLiteral(", <b>depois da data da extração</b>");
        if (d.afterResult)
            declared += QStringLiteral(", <b>depois de um resultado já digitado</b>");
        declared += QLatin1Char('.');
    }
    QString html = row(QStringLiteral("Regra declarada"), declared);
    if (draw.federal && !draw.federal->fairness.isEmpty())
        html += row(QStringLiteral("Chance de cada cartela pela regra"), QString()) +
                paragraphs(draw.federal->fairness);
    QStringList prizes;
    for (int i = 0; i < federalPrizeCount; ++i)
        prizes << QStringLiteral("%1º %2").arg(i + 1).arg(prizeText(f.prizes[size_t(i)]));
    html += row(QStringLiteral("Prêmios da extração"), prizes.join(QStringLiteral(" · ")));
    html += row(QStringLiteral("Passos"), QString()) + paragraphs(federalStepLines(draw.result));
    return html;
}

QString noticeItems(const JournalState& state, const std::function<bool(int)>& shown)
{
    QString items;
    for (const JournalNotice& notice : state.notices)
        if (shown(notice.line))
            items +=
                QStringLiteral("<li>Linha %1: %2</li>").arg(notice.line).arg(escaped(notice.text));
    return items;
}

} // namespace

QString drawCertificateHtml(const JournalState& state, const RecordedDraw& draw,
                            const QString& journalFile)
{
    const DrawResult& r = draw.result;
    QString html = QStringLiteral("<h2 align=\"center\">Ata do sorteio</h2>");
    const int digits = draw.model ? shapeFromCardCount(draw.model->cards).d : 0;
    if (draw.model)
        html +=
            row(QStringLiteral("Rifa"), QStringLiteral("%1 (%2 cartelas, %3 número(s) por cartela)")
                                            .arg(escaped(draw.model->caption))
                                            .arg(draw.model->cards)
                                            .arg(draw.model->numbersPerCard));
    html += row(QStringLiteral("Data e hora do sorteio"), drawTime(draw.time));
    if (draw.scope) {
        const DrawScope& scope = *draw.scope;
        html += row(QStringLiteral("Cartelas validadas"), QString::number(scope.validated.count));
        html += row(QStringLiteral("Hash da lista de cartelas validadas"), QString()) +
                hashLine(scope.validated.hash);
        html += row(QStringLiteral("Cartelas que participaram"), scopeName(scope.onlyValidated));
        html +=
            row(QStringLiteral("Números na lista do sorteio"), QString::number(scope.list.count));
        html +=
            row(QStringLiteral("Hash da lista do sorteio"), QString()) + hashLine(scope.list.hash);
    }
    html += row(QStringLiteral("Como o número foi sorteado"), howDrawn(r));
    if (r.federal)
        html += federalDraw(draw);
    html += row(QStringLiteral("Número sorteado"),
                digits > 0 ? formatNumber(r.number, digits) : QString::number(r.number));
    if (r.card > 0) {
        html += row(QStringLiteral("Cartela sorteada"), QStringLiteral("<b>%1</b>").arg(r.card));
        html += row(QStringLiteral("Números da cartela"), escaped(r.numbers));
        html += row(QStringLiteral("Validação"), validation(r));
        html += row(QStringLiteral("Código de verificação"), codeCheck(r));
    } else {
        html += row(QStringLiteral("Cartela sorteada"),
                    QStringLiteral("Fora (nenhuma cartela da lista tem o número)"));
    }
    html += row(QStringLiteral("Registro de auditoria"),
                QStringLiteral("%1, linha %2; hash da linha do sorteio:")
                    .arg(escaped(journalFile))
                    .arg(draw.line)) +
            hashLine(draw.hash);
    const QString notices = noticeItems(state, [&](int line) { return line < draw.line; });
    html += notices.isEmpty()
                ? row(QStringLiteral("Ocorrências"),
                      QStringLiteral("nenhuma: o registro estava íntegro até o sorteio."))
                : row(QStringLiteral("Ocorrências"), QString()) + QStringLiteral("<ul>") + notices +
                      QStringLiteral("</ul>");
    // A rule changed after this result, for one, belongs with it.
    if (const QString later = noticeItems(state, [&](int line) { return line > draw.line; });
        !later.isEmpty())
        html += row(QStringLiteral("Ocorrências depois deste sorteio"), QString()) +
                QStringLiteral("<ul>") + later + QStringLiteral("</ul>");
    html += row(QStringLiteral("Como verificar"),
                QStringLiteral("copie a pasta da rifa (com %1 e ValRifa.cds) e execute "
                               "<tt>./zelvora verify PASTA</tt>. O programa confere o "
                               "encadeamento do registro, recalcula o hash das cartelas "
                               "validadas a partir de ValRifa.cds e lista os sorteios: o hash "
                               "da linha do sorteio acima deve aparecer na lista.")
                    .arg(escaped(journalFile)));
    html += QStringLiteral("<p><br><br>______________________________________<br>Responsável "
                           "pelo sorteio</p><p><br>______________________________________<br>"
                           "Testemunha</p>");
    return html;
}

DrawCertificate::DrawCertificate(const JournalState& state, const RecordedDraw& draw,
                                 const QString& journalFile)
{
    text.setDocumentMargin(0);
    text.setHtml(drawCertificateHtml(state, draw, journalFile));
    printout.title = QStringLiteral("Ata do sorteio");
    printout.fileName = QStringLiteral("Ata do sorteio - linha %1").arg(draw.line);
    printout.page = {kMarginMm, kMarginMm, kMarginMm, kMarginMm, 1, 0.0};
    report::Band& band = printout.pageHeader;
    band.name = QStringLiteral("certificatePage");
    band.height = int(std::floor(printout.page.printableHeightPx()));
    const int width = int(std::floor(printout.page.columnWidthPx()));
    // One page, down to the signatures: a long certificate (a Federal draw's steps, several
    // notices) prints smaller rather than losing its end.
    report::RichTextCache layouts;
    for (double points = 11; points >= 7; points -= 0.5) {
        text.setDefaultFont(report::arialFont(points));
        if (layouts.laidOut(text, width).size().height() <= band.height)
            break;
    }
    report::Element& body =
        band.add(report::Element::Kind::RichText, QStringLiteral("certificate"));
    body.geometry = QRect(0, 0, width, band.height);
    body.document = &text;
    body.opaque = false;
}

} // namespace zelvora
