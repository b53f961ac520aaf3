#include "FixedCardSheet.h"

#include "CardSheetReport.h"
#include "CardTextFit.h"
#include "Fonts.h"
#include "IssuedCardRecords.h"
#include "IssuingJob.h"
#include "SheetParts.h"
#include "TextFit.h"

#include <algorithm>
#include <array>

namespace zelvora {

using report::Element;
using Kind = report::Element::Kind;

namespace {

// Band height, text/picture height, cut line height, footer row top, numbers top, cut marks top.
struct SheetGeometry {
    int cards, band, textHeight, cutHeight, footerTop, numbersTop, marksTop;
};

constexpr std::array<SheetGeometry, 3> sheetGeometries{{
    {4, 264, 214, 260, 247, 218, 260},
    {5, 210, 164, 206, 195, 166, 208},
    {6, 174, 124, 170, 157, 128, 170},
}};

constexpr int cardTextTop = 3;
// The line of the draw rule, in 7 points, just above the card's numbers.
constexpr int ruleLineHeight = 12;

int ruleLineTop(const SheetGeometry& g)
{
    return g.numbersTop - ruleLineHeight;
}

// While the rule line prints, the card text and picture end where it starts.
int textHeightOf(const SheetGeometry& g, bool ruleLine)
{
    return ruleLine ? std::min(g.textHeight, ruleLineTop(g) - cardTextTop) : g.textHeight;
}

// Texts that do not fit their boxes print down to three quarters of their designed size.
constexpr double smallestScale = 0.75;

constexpr double leftMarginMm = 10;
// Where the card's words and codes end, clear of the paper's right edge (the band starts at the
// left margin and reaches the edge).
const int wordsRight =
    report::pxOfMm(report::pageWidthMm - sheetPart::edgeClearanceMm - leftMarginMm);

// The card's last line from the right: its number, "Controle venda:" (which grows to the left of
// its box), the check code, the footer.
const int cardNumberLeft = wordsRight - 26;
const int cardCaptionLeft = cardNumberLeft - 57;
const int checkCodeRight = cardCaptionLeft - 9;
constexpr int checkCodeWidth = 90;
constexpr int cardLinesLeft = 197; // the numbers line and the footer
constexpr int designedFooterWidth = 444;
const int footerWidthBesideCode = checkCodeRight - checkCodeWidth - 3 - cardLinesLeft;
// 21 mm with its quiet zone: the symbol itself stays above 15 mm, as phones and hand scanners
// read best.
const QRect qrCodeBox(wordsRight - 80, 4, 80, 80);

QString checkCodeOf(const report::Record& card)
{
    return card.text(cardField::checkCode);
}

QString qrCodeOf(const report::Record& card)
{
    return card.text(cardField::qrCode);
}

} // namespace

QString designedFooterText()
{
    return QStringLiteral("Boa sorte! Guarde o canhoto até o dia do sorteio.");
}

FixedCardSheet::FixedCardSheet(const IssuingJob& job, const report::Records* cards)
{
    setUpCardSheetReport(printout, {7.0, leftMarginMm, 10.0, 0.0, 1, 0.0}, job, cards);
    buildBand();
    m_textWidth = element(sheetPart::cardText).geometry.width();
    element(sheetPart::cardText).document = job.cardText;
    element(sheetPart::cardPicture).picture = job.picture;
    element(sheetPart::cardNumbers).color = job.numberColour;
    m_footerLine->caption = job.footer;
    if (job.filling != CardFilling::Designed)
        showTextOrPicture(job.filling == CardFilling::Text);
    m_ruleLine = job.federalRuleLine.has_value();
    setFederalRuleLine(job.federalRuleLine);
    setCardsPerSheet(job.cardsPerSheet);
    setCheckCodes(job.checkCodes, job.checkCodes && job.qrCodes);
}

void FixedCardSheet::buildBand()
{
    report::Band& band = printout.detail;
    auto add = [&](Kind kind, const QString& name, QRect box, double points = 8) -> Element& {
        Element& e = band.add(kind, name);
        e.geometry = box;
        e.font = report::arialFont(points);
        return e;
    };
    // Labels size themselves to their captions, except the footer line, which has a fixed width.
    auto label = [&](const QString& name, QRect box, const char* caption,
                     double points = 8) -> Element& {
        Element& e = add(Kind::Label, name, box, points);
        e.caption = QString::fromUtf8(caption);
        e.autoSize = true;
        return e;
    };
    // Data fields never run out of their fixed boxes: a wide numbers line or card number prints
    // smaller.
    auto field = [&](const QString& name, QRect box, const char* field,
                     double points = 8) -> Element& {
        Element& e = add(Kind::DataField, name, box, points);
        e.field = QString::fromLatin1(field);
        e.shrinkFloorPoints = points * smallestScale;
        return e;
    };

    // The stub.
    label(sheetPart::stubTitle, {16, 8, 75, 18}, "Controle da rifa");
    label(sheetPart::stubName, {4, 35, 151, 18}, "Nome:____________________");
    label(sheetPart::stubNameLine, {6, 62, 151, 18}, "_________________________");
    label(sheetPart::stubPhone, {6, 86, 148, 18}, "Fone:____________________");
    field(sheetPart::stubNumbers, {1, 110, 188, 18}, "texto").alignment =
        Qt::AlignHCenter | Qt::AlignTop;
    label(sheetPart::stubCardCaption, {23, 130, 77, 18}, "Controle venda:");
    field(sheetPart::stubCardNumber, {104, 130, 34, 17}, "cartela");
    label(sheetPart::stubCheckCode, {23, 150, 140, 16}, "").font.setBold(true);
    band.elements.back()->textOf = checkCodeOf;
    add(Kind::VerticalLine, sheetPart::cutLine, {186, 1, 7, 260}).penStyle = Qt::DotLine;

    // The card.
    Element& picture = add(Kind::Picture, sheetPart::cardPicture, {192, 2, 105, 193});
    picture.opaque = false;
    add(Kind::RichText, sheetPart::cardText, {192, cardTextTop, wordsRight - 192, 124});
    Element& numbers = field(sheetPart::cardNumbers,
                             {cardLinesLeft, 218, wordsRight - cardLinesLeft, 33}, "texto", 20);
    numbers.font.setBold(true);
    numbers.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The draw rule, when asked for, across the card just above its numbers; like the footer,
    // a long one prints smaller and then ends with "…".
    Element& rule =
        label(sheetPart::federalRule,
              {numbers.geometry.left(), 0, numbers.geometry.width(), ruleLineHeight}, "", 7);
    rule.autoSize = false;
    rule.alignment = Qt::AlignHCenter | Qt::AlignTop;
    rule.opaque = false;
    rule.shrinkFloorPoints = rule.font.pointSizeF() * smallestScale;
    rule.elide = true;
    rule.visible = false;
    Element& footer = label(sheetPart::footer, {cardLinesLeft, 247, designedFooterWidth, 15}, "");
    footer.caption = designedFooterText();
    footer.autoSize = false;
    // A long footer prints smaller, and beyond that ends with "…".
    footer.shrinkFloorPoints = footer.font.pointSizeF() * smallestScale;
    footer.elide = true;
    m_footerLine = &footer;
    label(sheetPart::cardNumberCaption, {cardCaptionLeft, 250, 53, 12}, "Controle venda:", 6);
    // The card's "Controle venda:" is wider than its designed box: it grows to the left, clear
    // of the card number.
    band.elements.back()->alignment = Qt::AlignRight | Qt::AlignTop;
    field(sheetPart::cardNumber, {cardNumberLeft, 250, 24, 12}, "cartela", 6);
    Element& code = label(sheetPart::checkCode,
                          {checkCodeRight - checkCodeWidth, 248, checkCodeWidth, 14}, "", 7);
    code.font.setBold(true);
    code.alignment = Qt::AlignRight | Qt::AlignTop;
    code.textOf = checkCodeOf;
    add(Kind::QrCode, sheetPart::qrCode, qrCodeBox).textOf = qrCodeOf;
    add(Kind::HorizontalLine, sheetPart::stubCutMark, {1, 261, 16, 5});
    add(Kind::HorizontalLine, sheetPart::cardCutMark, {738, 261, 16, 5});
}

report::Element& FixedCardSheet::element(const QString& name) const
{
    return printout.detail.part(name);
}

void FixedCardSheet::showTextOrPicture(bool text)
{
    m_textWidth = text ? sheetPart::chosenTextWidth : 0;
    element(sheetPart::cardPicture).geometry.setWidth(text ? 0 : sheetPart::chosenTextWidth);
    applyTextWidth();
}

void FixedCardSheet::setCheckCodes(bool codes, bool qrCodes)
{
    m_qrCodes = codes && qrCodes;
    element(sheetPart::checkCode).visible = codes;
    element(sheetPart::stubCheckCode).visible = codes;
    element(sheetPart::qrCode).visible = m_qrCodes;
    m_footerLine->geometry.setWidth(codes ? footerWidthBesideCode : designedFooterWidth);
    applyTextWidth();
}

void FixedCardSheet::setFederalRuleLine(const std::optional<QString>& line)
{
    m_ruleLine = line.has_value();
    Element& rule = element(sheetPart::federalRule);
    rule.caption = line.value_or(QString());
    rule.visible = m_ruleLine;
}

void FixedCardSheet::applyTextWidth()
{
    const int besideQrCode = qrCodeBox.left() - 4 - element(sheetPart::cardText).geometry.left();
    element(sheetPart::cardText)
        .geometry.setWidth(m_qrCodes ? std::min(m_textWidth, besideQrCode) : m_textWidth);
}

void FixedCardSheet::setCardsPerSheet(int cards)
{
    for (const SheetGeometry& g : sheetGeometries) {
        if (g.cards != cards)
            continue;
        m_cardsPerSheet = cards;
        printout.detail.height = g.band;
        element(sheetPart::cardText).geometry.setHeight(textHeightOf(g, m_ruleLine));
        element(sheetPart::cardPicture).geometry.setHeight(textHeightOf(g, m_ruleLine));
        element(sheetPart::cutLine).geometry.setHeight(g.cutHeight);
        for (const QString& name :
             {sheetPart::footer, sheetPart::cardNumberCaption, sheetPart::cardNumber})
            element(name).geometry.moveTop(g.footerTop);
        element(sheetPart::checkCode).geometry.moveTop(g.footerTop + 1);
        element(sheetPart::cardNumbers).geometry.moveTop(g.numbersTop);
        element(sheetPart::federalRule).geometry.moveTop(ruleLineTop(g));
        for (const QString& name : {sheetPart::cardCutMark, sheetPart::stubCutMark})
            element(name).geometry.moveTop(g.marksTop);
        return;
    }
}

QStringList FixedCardSheet::fitWarnings() const
{
    QStringList warnings;
    for (const std::optional<QString>& warning : {cardTextWarning(), footerWarning()}) {
        if (warning)
            warnings.append(*warning);
    }
    return warnings;
}

std::optional<QString> FixedCardSheet::cardTextWarning() const
{
    // The sheet holding the most cards first.
    std::vector<TextBoxChoice> choices;
    for (auto g = sheetGeometries.rbegin(); g != sheetGeometries.rend(); ++g)
        choices.push_back(
            {QStringLiteral("%1 cartelas por folha").arg(g->cards),
             QSize(element(sheetPart::cardText).geometry.width(), textHeightOf(*g, m_ruleLine))});
    return zelvora::cardTextWarning(element(sheetPart::cardText), m_cardsPerSheet, choices);
}

std::optional<QString> FixedCardSheet::footerWarning() const
{
    const Element& footer = *m_footerLine;
    const report::FittedText printed =
        report::fitText(footer, footer.caption, footer.geometry.width());
    if (!printed.elided)
        return std::nullopt;
    return QStringLiteral("O rodapé é longo demais para a cartela e foi encurtado para "
                          "“%1”. Use um rodapé mais curto.")
        .arg(printed.text);
}

} // namespace zelvora
