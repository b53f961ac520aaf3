/*
 * Lays out the fixed card sheet as a report whose detail band is drawn once per row of the card
 * table. A background picture and a rich text sit under five framed number labels and a card
 * label, repeated in a stub column on the left. numberSlots splits a stored numbers line into the
 * words those labels show, and showCard writes them into both columns. Every later lookup goes by
 * element name, so the names must match those added in buildBand.
 */
#include "UnitCar10.h"

#include "Fonts.h"

namespace zelvora {

using report::Element;
using Kind = report::Element::Kind;

namespace {

// Every label starts with this caption until showCard replaces it.
const QString designedCaption = QStringLiteral(" 99999 ");
constexpr int numbersPerCard = 5;
// Where the boxes stand until the layout editor places them: the editor's start positions.
constexpr int cardColumnLeft = 218;
constexpr int stubColumnLeft = 18;
// Label j stands at firstTop + (j - 1) * topStep, so its tops are 10, 40, 70, 100 and 130, with
// the card label below at 160.
constexpr int firstTop = 10;
constexpr int topStep = 30;

} // namespace

NumberSlots numberSlots(QStringView numbersLine)
{
    NumberSlots words;
    size_t filled = 0;
    QString word;
    // Only the first 49 characters can join a word; reaching position 50 closes the word in
    // progress. Runs of spaces give no empty words, and words beyond the slot count are dropped:
    // "07 23  45" fills the first three slots and leaves the rest untouched.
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

TFormCar10::TFormCar10(Dataset& tableCart, QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("FormCar10"));
    Quickrep1.title = QStringLiteral("Cartelas de rifa");
    Quickrep1.page = {0.0, 0.0, 0.0, 0.0, 2, 0.0};
    Quickrep1.data = &tableCart;
    Quickrep1.detail.name = QStringLiteral("QRBand1");
    Quickrep1.detail.height = 224;
    Quickrep1.detail.frames = report::FrameTop | report::FrameLeft | report::FrameRight;
    // buildBand runs last, once the detail band carries its name, height and frames.
    buildBand();
}

// These names tie the labels built in buildBand to showCard, setNumberFrames and outside callers
// that recolor them.
QString TFormCar10::numberLabel(int j) { return QStringLiteral("LabelC%1").arg(j); }
QString TFormCar10::stubLabel(int j) { return QStringLiteral("LabelCC%1").arg(j); }

void TFormCar10::buildBand()
{
    report::Band& band = Quickrep1.detail;
    // Text and picture come first so every label is drawn over them.
    Element& picture = band.add(Kind::Picture, QStringLiteral("QRImagem"));
    // The picture starts with zero width beside the 392-wide text, so text mode is what shows at
    // first.
    picture.geometry = {1, 1, 0, 222};
    picture.opaque = false;
    Element& text = band.add(Kind::RichText, QStringLiteral("QRTexto"));
    text.geometry = {1, 1, 392, 222};
    text.font = report::arialFont(8);

    auto label = [&](const QString& name, QRect box, double points, bool framed) {
        Element& e = band.add(Kind::Label, name);
        e.geometry = box;
        e.font = report::arialFont(points);
        e.caption = designedCaption;
        e.autoSize = true;
        e.frames = framed ? report::FrameAll : report::NoFrame;
    };
    for (int j = 1; j <= numbersPerCard; ++j)
        label(numberLabel(j), {cardColumnLeft, firstTop + (j - 1) * topStep, 75, 25}, 16, true);
    label(QStringLiteral("LabelCart"), {cardColumnLeft, firstTop + 5 * topStep, 44, 17}, 10, false);
    for (int j = 1; j <= numbersPerCard; ++j)
        label(stubLabel(j), {stubColumnLeft, firstTop + (j - 1) * topStep, 56, 20}, 12, true);
    label(QStringLiteral("LabelCCart"), {stubColumnLeft, firstTop + 5 * topStep, 44, 17}, 10, false);
}

report::Element& TFormCar10::element(const QString& name) const
{
    return Quickrep1.detail.part(name);
}

void TFormCar10::setCardText(const QTextDocument* document)
{
    element(QStringLiteral("QRTexto")).document = document;
}

void TFormCar10::showCard(const NumberSlots& numbers, int card)
{
    for (int j = 1; j <= numbersPerCard; ++j) {
        element(numberLabel(j)).caption = numbers[size_t(j - 1)];
        element(stubLabel(j)).caption = numbers[size_t(j - 1)];
    }
    // Card 17 gives Ct.17 on both the card and the stub.
    const QString cardCaption = QStringLiteral("Ct.") + QString::number(card);
    element(QStringLiteral("LabelCart")).caption = cardCaption;
    element(QStringLiteral("LabelCCart")).caption = cardCaption;
}

void TFormCar10::setNumberFrames(bool on)
{
    for (int j = 1; j <= numbersPerCard; ++j) {
        element(numberLabel(j)).frames = on ? report::FrameAll : report::NoFrame;
        element(stubLabel(j)).frames = on ? report::FrameAll : report::NoFrame;
    }
}

void TFormCar10::setGrid(int columns, int rows, bool textMode)
{
    Quickrep1.page.columns = columns;
    report::Band& band = Quickrep1.detail;
    // Integer division: 4 rows give a band 280 pixels high, and 3 rows give 373.
    band.height = 1120 / rows;
    // The engine gives the band one column's width, in whole pixels.
    const QSize filling(int(Quickrep1.page.columnWidthPx()) - 1, band.height - 1);
    // In text mode the rich text fills the band and the picture shrinks to nothing; picture mode
    // does the reverse.
    element(QStringLiteral("QRTexto")).geometry.setSize(textMode ? filling : QSize(0, 0));
    element(QStringLiteral("QRImagem")).geometry.setSize(textMode ? QSize(0, 0) : filling);
}

} // namespace zelvora
