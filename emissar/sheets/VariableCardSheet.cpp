#include "VariableCardSheet.h"

#include "CardSheetReport.h"
#include "CardTextFit.h"
#include "Fonts.h"
#include "IssuedCardRecords.h"
#include "IssuingJob.h"
#include "SheetParts.h"

#include <algorithm>

namespace zelvora {

using report::Element;
using Kind = report::Element::Kind;

namespace {

const QString designedCaption = QStringLiteral(" 99999 ");
constexpr int numbersPerCard = 5;
// Where the boxes stand until the layout editor places them, as it does before every issuing.
constexpr int cardColumnLeft = 218;
constexpr int stubColumnLeft = 18;
constexpr int firstTop = 10;
constexpr int topStep = 30;
// Boxes that do not print stand here, outside the A4 page.
constexpr QPoint offThePage(1800, 1800);
// A code in the narrowest box the layout editor gives still fits whole at this size.
constexpr double smallestCodePoints = 5;
// The cards of a sheet fill this height, one row of cards a band.
constexpr int sheetHeight = 1120;

} // namespace

NumberSlots numberSlots(QStringView numbersLine)
{
    NumberSlots words;
    size_t filled = 0;
    QString word;
    for (qsizetype position = 1; position <= 50; ++position) {
        // A position beyond the end reads as nothing: it neither ends nor extends the word.
        const bool beyond = position > numbersLine.size();
        const QChar c = beyond ? QChar() : numbersLine[position - 1];
        if (c == u' ' || position == 50) {
            if (!word.isEmpty()) {
                if (filled < words.size())
                    words[filled++] = word;
                word.clear();
            }
        } else if (!beyond) {
            word.append(c);
        }
    }
    return words;
}

VariableCardSheet::VariableCardSheet(const IssuingJob& job, const report::Records* cards)
{
    setUpCardSheetReport(printout, {0.0, 0.0, 0.0, 0.0, 2, 0.0}, job, cards);
    printout.detail.height = sheetHeight / m_rows;
    printout.detail.frames = report::FrameTop | report::FrameLeft | report::FrameRight;
    buildBand();
    element(sheetPart::cardText).document = job.cardText;
    element(sheetPart::cardPicture).picture = job.picture;
    for (int j = 1; j <= numbersPerCard; ++j)
        element(numberPart(j)).color = job.numberColour;
    placeBoxes(job);
    setNumberFrames(job.layout.numberFrames);
    setGrid(job.layout.columns, job.layout.rows, job.filling != CardFilling::Picture);
}

QString VariableCardSheet::partOfBox(size_t box)
{
    if (box < cardBox::stubCardNumber)
        return stubNumberPart(int(box) + 1);
    if (box >= cardBox::firstNumber && box < cardBox::cardNumber)
        return numberPart(int(box - cardBox::firstNumber) + 1);
    switch (box) {
    case cardBox::stubCardNumber:
        return sheetPart::stubCardNumber;
    case cardBox::cardNumber:
        return sheetPart::cardNumber;
    case cardBox::checkCode:
        return sheetPart::checkCode;
    case cardBox::stubCheckCode:
        return sheetPart::stubCheckCode;
    default:
        return sheetPart::qrCode;
    }
}

void VariableCardSheet::placeBoxes(const IssuingJob& job)
{
    for (size_t box = 0; box < cardBox::count; ++box) {
        const QRect& place = job.layout.boxes[box];
        // The codes print in their boxes' size.
        element(partOfBox(box)).geometry =
            QRect(job.layout.printed[box] ? place.topLeft() : offThePage, place.size());
    }
}

QString VariableCardSheet::numberPart(int j)
{
    return QStringLiteral("number%1").arg(j);
}
QString VariableCardSheet::stubNumberPart(int j)
{
    return QStringLiteral("stubNumber%1").arg(j);
}

void VariableCardSheet::buildBand()
{
    report::Band& band = printout.detail;
    // Text and picture come first so every label is drawn over them.
    Element& picture = band.add(Kind::Picture, sheetPart::cardPicture);
    picture.geometry = {1, 1, 0, 222};
    picture.opaque = false;
    Element& text = band.add(Kind::RichText, sheetPart::cardText);
    text.geometry = {1, 1, 392, 222};
    text.font = report::arialFont(8);

    auto label = [&](const QString& name, QRect box, double points, bool framed) -> Element& {
        Element& e = band.add(Kind::Label, name);
        e.geometry = box;
        e.font = report::arialFont(points);
        e.caption = designedCaption;
        e.autoSize = true;
        e.frames = framed ? report::FrameAll : report::NoFrame;
        return e;
    };
    // Each card shows its numbers, "Ct." and its number, on the card and on the stub.
    auto numberOf = [](int j) {
        return [j](const report::Record& card) {
            return numberSlots(card.text(cardField::numbers))[size_t(j - 1)];
        };
    };
    const auto cardCaption = [](const report::Record& card) {
        return QStringLiteral("Ct.") + card.text(cardField::card);
    };
    for (int j = 1; j <= numbersPerCard; ++j)
        label(numberPart(j), {cardColumnLeft, firstTop + (j - 1) * topStep, 75, 25}, 16, true)
            .textOf = numberOf(j);
    label(sheetPart::cardNumber, {cardColumnLeft, firstTop + 5 * topStep, 44, 17}, 10, false)
        .textOf = cardCaption;
    for (int j = 1; j <= numbersPerCard; ++j)
        label(stubNumberPart(j), {stubColumnLeft, firstTop + (j - 1) * topStep, 56, 20}, 12, true)
            .textOf = numberOf(j);
    label(sheetPart::stubCardNumber, {stubColumnLeft, firstTop + 5 * topStep, 44, 17}, 10, false)
        .textOf = cardCaption;
    // Beside the card numbers, and the QR code right of the card's column.
    label(sheetPart::checkCode, {cardColumnLeft + 65, firstTop + 5 * topStep, 100, 17}, 10, false);
    label(sheetPart::stubCheckCode, {stubColumnLeft + 65, firstTop + 5 * topStep, 100, 17}, 10,
          false);
    Element& qr = band.add(Kind::QrCode, sheetPart::qrCode);
    qr.geometry = {cardColumnLeft + 84, firstTop, 80, 80};
    qr.textOf = [](const report::Record& card) { return card.text(cardField::qrCode); };
    // The codes keep to the boxes the layout editor gives them, printing smaller in a narrow one.
    for (const QString& name : {sheetPart::checkCode, sheetPart::stubCheckCode}) {
        Element& code = element(name);
        code.caption.clear();
        code.textOf = [](const report::Record& card) { return card.text(cardField::checkCode); };
        code.autoSize = false;
        code.shrinkFloorPoints = smallestCodePoints;
    }
}

report::Element& VariableCardSheet::element(const QString& name) const
{
    return printout.detail.part(name);
}

void VariableCardSheet::setNumberFrames(bool on)
{
    for (int j = 1; j <= numbersPerCard; ++j) {
        element(numberPart(j)).frames = on ? report::FrameAll : report::NoFrame;
        element(stubNumberPart(j)).frames = on ? report::FrameAll : report::NoFrame;
    }
}

QSize VariableCardSheet::cardFilling(int columns, int rows) const
{
    report::PageSetup page = printout.page;
    page.columns = columns;
    // The engine gives the band one column's width, in whole pixels.
    return QSize(int(page.columnWidthPx()) - 1, sheetHeight / rows - 1);
}

void VariableCardSheet::setGrid(int columns, int rows, bool textMode)
{
    printout.page.columns = columns;
    printout.detail.height = sheetHeight / rows;
    m_rows = rows;
    const QSize filling = cardFilling(columns, rows);
    element(sheetPart::cardText).geometry.setSize(textMode ? filling : QSize(0, 0));
    element(sheetPart::cardPicture).geometry.setSize(textMode ? QSize(0, 0) : filling);
}

std::optional<QString> VariableCardSheet::cardTextWarning() const
{
    // Every grid, those holding the most cards first.
    std::vector<std::pair<int, int>> grids;
    for (int columns = 1; columns <= 4; ++columns) {
        for (int rows = 2; rows <= 7; ++rows)
            grids.emplace_back(columns, rows);
    }
    std::stable_sort(grids.begin(), grids.end(),
                     [](auto a, auto b) { return a.first * a.second > b.first * b.second; });
    std::vector<TextBoxChoice> choices;
    for (auto [columns, rows] : grids) {
        const QString across =
            columns == 1 ? QStringLiteral("1 coluna") : QStringLiteral("%1 colunas").arg(columns);
        choices.push_back({QStringLiteral("%1 cartelas por folha (%2 e %3 linhas)")
                               .arg(columns * rows)
                               .arg(across)
                               .arg(rows),
                           cardFilling(columns, rows)});
    }
    return zelvora::cardTextWarning(element(sheetPart::cardText), printout.page.columns * m_rows,
                                    choices);
}

} // namespace zelvora
