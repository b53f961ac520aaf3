// The draw: a number drawn by the system with its digit animation, typed in by hand, or formed
// from the Loteria Federal's prizes by the declared rule, and the card that holds it.
#include "DrawPanel.h"

#include "ApurixControls.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "ControlStyle.h"
#include "DrawCertificate.h"
#include "FederalDrawBox.h"
#include "FocusLeaving.h"
#include "JournalRecording.h"
#include "RaffleTables.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace zelvora {

namespace {

// Indexed from units (0) to ten-thousands (4), the same order as spinningDigits, digitBoxes and
// digitLefts. Used as accessible descriptions.
const QString digitNames[5] = {QStringLiteral("Unidade"), QStringLiteral("Dezena"),
                               QStringLiteral("Centena"), QStringLiteral("Milhar"),
                               QStringLiteral("Dezena de milhar")};

} // namespace

// The system and manual boxes share one rectangle, and prepare shows at most one of them. Each
// digit's spinning label and typed box share one box as well. The panel and the certificate button
// start hidden.
DrawPanel::DrawPanel(Services services, RaffleTables& tables, CardDraw& draw, QWidget* parent)
    : QFrame(parent), m_services(services), m_tables(tables), m_draw(draw)
{
    setUpPanel(this, apurixControl::drawPanel, {31, 246, 1138, 367});
    setColors(this, Qt::white, {});

    constexpr QRect topBox{400, 8, 338, 150};
    // Place i sits 48 px left of place i-1: units at x 245, ten-thousands at 53.
    constexpr int digitLefts[5] = {245, 197, 149, 101, 53}; // units on the right
    systemDrawBox = makePanel(this, apurixControl::systemDrawBox, topBox);
    makeHeading(systemDrawBox, QStringLiteral("Sorteio pelo sistema"), {8, 4, 322, 20})
        ->setAlignment(Qt::AlignCenter);
    drawNumberButton =
        makeButton<QPushButton>(systemDrawBox, apurixControl::drawNumberButton,
                                QStringLiteral("Sorteia o número"), {8, 28, 322, 32});
    manualDrawBox = makePanel(this, apurixControl::manualDrawBox, topBox);
    makeHeading(manualDrawBox, QStringLiteral("Sorteio manual"), {8, 4, 322, 20})
        ->setAlignment(Qt::AlignCenter);
    findCardButton = makeButton<QPushButton>(manualDrawBox, apurixControl::findCardButton,
                                             QStringLiteral("Procura a cartela"), {8, 28, 322, 32});
    for (int i = 0; i < 5; ++i) {
        const QRect box(digitLefts[i], 68, 40, 73);
        QLabel*& spinning = spinningDigits[size_t(i)];
        spinning = makeLabel(systemDrawBox, QString(), box,
                             apurixControl::spinningDigit(i + 1).constData());
        spinning->setAlignment(Qt::AlignCenter);
        spinning->setAccessibleDescription(digitNames[i]);
        setColors(spinning, Qt::black, Qt::white);
        setFontOf(spinning, 40, true);

        QLineEdit*& typed = digitBoxes[size_t(i)];
        typed =
            makeEdit(manualDrawBox, apurixControl::digitBox(i + 1).constData(), digitNames[i], box);
        typed->setAlignment(Qt::AlignCenter);
        setFontOf(typed, 40, true);
    }
    // Typed from the left as a number is read: ten-thousands first, units last.
    for (int i = 4; i > 0; --i)
        setTabOrder(digitBoxes[size_t(i)], digitBoxes[size_t(i - 1)]);
    // After the units box, Tab moves on to the search button.
    setTabOrder(digitBoxes[0], findCardButton);

    federalDrawBox = new FederalDrawBox(this);

    drawnCardBox = makePanel(this, apurixControl::drawnCardBox, {150, 166, 838, 136});
    makeHeading(drawnCardBox, QStringLiteral("Cartela Sorteada"), {8, 6, 220, 20});
    drawnCard = makeResult(drawnCardBox, apurixControl::drawnCard,
                           QStringLiteral("Cartela sorteada"), {8, 30, 220, 70});
    drawnCard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFontOf(drawnCard, 40, true);
    validatedMark = makeResult(drawnCardBox, apurixControl::validatedMark,
                               QStringLiteral("Cartela validada"), {234, 30, 40, 70});
    setFontOf(validatedMark, 28, true);
    makeHeading(drawnCardBox, QStringLiteral("Números da cartela"), {290, 6, 540, 20});
    cardNumbers = makeResult(drawnCardBox, apurixControl::cardNumbers,
                             QStringLiteral("Números da cartela"), {290, 30, 540, 70});
    setColors(cardNumbers, {}, QColor(0x80, 0x00, 0x80)); // purple
    setFontOf(cardNumbers, 20, true);

    batchAndEntry = makeResult(this, apurixControl::batchAndEntry,
                               QStringLiteral("Lote e lançamento"), {150, 310, 600, 26});
    setColors(batchAndEntry, {}, Qt::blue);
    setFontOf(batchAndEntry, 12, true);
    auto* leaveButton =
        makeButton<QPushButton>(this, apurixControl::leaveDrawButton,
                                QStringLiteral("Sai do sorteio"), {990, 322, 138, 36});
    certificateButton =
        makeButton<QPushButton>(this, apurixControl::certificateButton,
                                QStringLiteral("Ata do sorteio"), {840, 322, 140, 36});
    certificateButton->hide();
    hide();

    connect(drawNumberButton, &QPushButton::clicked, this, &DrawPanel::drawBySystem);
    connect(findCardButton, &QPushButton::clicked, this, &DrawPanel::findDrawnCard);
    connect(federalDrawBox->applyButton, &QPushButton::clicked, this, &DrawPanel::drawByFederal);
    connect(leaveButton, &QPushButton::clicked, this, &DrawPanel::leave);
    connect(certificateButton, &QPushButton::clicked, this, &DrawPanel::showCertificate);
    // Leaving a box keeps only its first character. Enter does the same and then searches, so "12"
    // typed in one box is searched as "1".
    for (int i = 0; i < 5; ++i) {
        whenFocusLeaves(digitBoxes[size_t(i)], [this, i] { keepOneDigit(i + 1); });
        connect(digitBoxes[size_t(i)], &QLineEdit::returnPressed, this, [this, i] {
            keepOneDigit(i + 1);
            findCardButton->click();
        });
    }
}

// Closes the previews of the last certificate's printout before the certificate goes with the
// panel.
DrawPanel::~DrawPanel()
{
    if (m_certificate)
        m_services.viewer.closePreviews(m_certificate->printout);
}

// A Federal rule overrides systemDraw and shows only the Federal box. Only the digits of the
// chosen way (spinning labels or typed boxes) are cleared.
void DrawPanel::prepare(bool systemDraw, const std::optional<FederalRule>& federalRule)
{
    m_federalRule = federalRule;
    drawNumberButton->setEnabled(true);
    certificateButton->hide();
    drawnCardBox->hide();
    batchAndEntry->clear();
    systemDrawBox->setVisible(systemDraw && !federalRule);
    manualDrawBox->setVisible(!systemDraw && !federalRule);
    federalDrawBox->setVisible(federalRule.has_value());
    if (federalRule)
        federalDrawBox->prepare(*federalRule);
    for (int i = 0; i < 5; ++i) {
        if (systemDraw)
            spinningDigits[size_t(i)]->clear();
        else
            digitBoxes[size_t(i)]->clear();
    }
}

void DrawPanel::open()
{
    // The chances are worked out again from the rule each time the panel opens.
    if (m_federalRule)
        federalDrawBox->showChances(m_draw.prepareFederal(*m_federalRule));
    show();
}

// Units and tens are always shown. Place i (from 0) shows when digits > i, so digits = 3 shows up
// to hundreds and hides thousands and ten-thousands.
void DrawPanel::fitDigitsTo(int digits)
{
    for (int i = 2; i < 5; ++i) {
        spinningDigits[size_t(i)]->setVisible(digits > i);
        digitBoxes[size_t(i)]->setVisible(digits > i);
    }
}

// m_drawRunning stays set through the animation, because the waits keep the window usable and a
// second click must be refused. m_drawnDigits[i] is the i-th character from the right of the
// formatted number, within the digit count. For example, the text "0375" with 4 digits gives 5, 7,
// 3, 0 and an empty ten-thousands place.
void DrawPanel::drawBySystem()
{
    if (drawRunning())
        return;
    drawNumberButton->setEnabled(false);
    clearResult(); // the last winner does not stay on screen while the digits spin
    if (m_tables.drawList.count() == 0)
        return tellNoCards();
    m_drawRunning = true;
    // Recorded before a digit shows: a draw that could not be recorded did not happen.
    const CardDraw::Drawn drawn = m_draw.bySystem(m_services.random);
    if (tellIfNotDrawn(drawn)) {
        const DrawResult& result = drawn.result;
        const int digits = m_tables.digits;
        const QString number = formatNumber(result.number, digits);
        for (int i = 0; i < 5; ++i)
            m_drawnDigits[size_t(i)] = i < digits && i < number.size()
                                           ? QString(number[number.size() - 1 - i])
                                           : QString();
        spinDigits();
        // The typed boxes receive the same digits, so both sets hold the drawn number.
        for (int i = 0; i < 5; ++i)
            digitBoxes[size_t(i)]->setText(m_drawnDigits[size_t(i)]);
        showDrawnCard(result);
    }
    // drawEnded is emitted whether or not the draw was recorded.
    m_drawRunning = false;
    drawNumberButton->setEnabled(true);
    emit drawEnded();
}

void DrawPanel::clearResult()
{
    drawnCardBox->hide();
    certificateButton->hide();
    for (QLabel* result : {drawnCard, validatedMark, cardNumbers, batchAndEntry})
        result->clear();
}

// The drawn digits appear from the units to the left.
void DrawPanel::spinDigits()
{
    for (QLabel* spinning : spinningDigits)
        spinning->clear();
    // Units and tens always spin; higher places spin only when a drawn digit exists there.
    spinDigit(1);
    spinDigit(2);
    for (int digit = 3; digit <= 5; ++digit)
        if (!m_drawnDigits[size_t(digit - 1)].isEmpty())
            spinDigit(digit);
}

// Seven random faces 80 ms apart, then the drawn digit: about 560 ms per place, the same pause
// showFederalSteps uses for each step.
void DrawPanel::spinDigit(int digit)
{
    QLabel* spinning = spinningDigits[size_t(digit - 1)];
    m_services.sounds.play(QStringLiteral("cem.wav"));
    for (int i = 0; i < 7; ++i) {
        m_services.waiter.delay(80); // the window repaints between the steps and stays usable
        spinning->setText(QString::number(m_services.random.between(0, 9)));
    }
    spinning->setText(m_drawnDigits[size_t(digit - 1)]);
}

// The digits of the visible boxes, ten-thousands first; blank boxes on the left are skipped.
// Nothing when a box holds anything but digits, a box is blank after a digit (1, blank, 5 is
// no number), or none holds one.
std::optional<QString> DrawPanel::typedDigits()
{
    QString text;
    bool blankAfterDigit = false;
    // Worked cases with four boxes visible, thousands to units. Boxes "", "", "4", "2" give "42".
    // Boxes "", "3", "", "7" set blankAfterDigit at the tens and give nothing.
    for (int i = 4; i >= 0; --i) {
        if (i >= 2 && digitBoxes[size_t(i)]->isHidden())
            continue;
        const QString box = digitBoxes[size_t(i)]->text().trimmed();
        blankAfterDigit = blankAfterDigit || (box.isEmpty() && !text.isEmpty());
        text += box;
    }
    // Units and tens are read even when hidden. Only the ASCII digits 0 to 9 pass.
    const bool digitsOnly =
        !blankAfterDigit && !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (!digitsOnly)
        return std::nullopt;
    return text;
}

// Input that is not a number shows "Fora" in the card box and asks for one digit per place.
void DrawPanel::findDrawnCard()
{
    clearResult();
    const std::optional<QString> digits = typedDigits();
    if (!digits) {
        drawnCardBox->show();
        drawnCard->setText(QStringLiteral("Fora"));
        m_services.dialogs.inform(
            QStringLiteral("Sorteio manual"),
            QStringLiteral("Digite o número sorteado com algarismos de 0 a 9, "
                           "um em cada casa."));
        return;
    }
    // The card is shown only when there were cards and the draw was recorded.
    if (const CardDraw::Drawn drawn = m_draw.byDigits(*digits); tellIfNotDrawn(drawn))
        showDrawnCard(drawn.result);
}

// The prizes are checked against the rule's emission date; a reading error only warns. byFederal
// records the draw before any step appears. m_drawRunning and the disabled apply button cover only
// the steps being shown.
void DrawPanel::drawByFederal()
{
    if (drawRunning() || !m_federalRule)
        return;
    clearResult();
    federalDrawBox->clearSteps();
    if (m_tables.drawList.count() == 0)
        return tellNoCards();
    FederalPrizes prizes{};
    if (Status read = readPrizes(federalDrawBox->typedPrizes(), m_federalRule->emitted, prizes);
        !read) {
        m_services.dialogs.warn(QStringLiteral("Sorteio pela Loteria Federal"), read.message());
        return;
    }
    const CardDraw::Drawn drawn = m_draw.byFederal(prizes);
    if (!tellIfNotDrawn(drawn))
        return;
    m_drawRunning = true;
    federalDrawBox->applyButton->setEnabled(false);
    showFederalSteps(drawn.result);
    showDrawnCard(drawn.result);
    federalDrawBox->applyButton->setEnabled(true);
    m_drawRunning = false;
    emit drawEnded();
}

// One step at a time, each with the sound and the time of one digit of the system's draw.
void DrawPanel::showFederalSteps(const DrawResult& result)
{
    for (const QString& step : federalStepLines(result)) {
        m_services.sounds.play(QStringLiteral("cem.wav"));
        m_services.waiter.delay(560);
        federalDrawBox->addStep(step);
    }
}

void DrawPanel::tellNoCards()
{
    m_services.dialogs.inform(QStringLiteral("Valide cartelas"),
                              QStringLiteral("Não há cartelas para sortear."));
}

// True only when there were cards and the draw was recorded; a lack of cards is reported first.
bool DrawPanel::tellIfNotDrawn(const CardDraw::Drawn& drawn)
{
    if (drawn.noCards) {
        tellNoCards();
        return false;
    }
    return tellIfNotRecorded(m_services.dialogs, drawn.recorded,
                             QStringLiteral("O sorteio não foi registrado e não vale: sorteie de "
                                            "novo quando o registro puder ser gravado."));
}

// A card of 0 or less shows "Fora". The "v" mark means validated, and the batch line appears only
// when batch > 0.
void DrawPanel::showDrawnCard(const DrawResult& result)
{
    drawnCardBox->show();
    drawnCard->setText(result.card > 0 ? QString::number(result.card) : QStringLiteral("Fora"));
    validatedMark->setText(result.validated ? QStringLiteral("v") : QString());
    cardNumbers->setText(result.numbers);
    batchAndEntry->setText(
        result.batch > 0
            ? QStringLiteral("Lote: %1   Lançamento: %2").arg(result.batch).arg(result.entry)
            : QString());
    certificateButton->show(); // the draw on screen is the journal's last
}

// Uses the journal's last draw, and does nothing without one. The previous preview is closed
// before its certificate is replaced. The head is kept before it is read, so the certificate
// carries the head that was kept.
void DrawPanel::showCertificate()
{
    const JournalState& state = m_tables.journal.state();
    if (state.draws.empty())
        return;
    if (m_certificate)
        m_services.viewer.closePreviews(m_certificate->printout);
    // The journal's head now, kept outside the folder too: what `verify --ate` later checks the
    // journal still holds.
    m_tables.keepJournalHead();
    m_certificate = std::make_unique<DrawCertificate>(
        state, state.draws.back(), m_tables.journal.fileName(), m_tables.journal.head());
    m_services.viewer.preview(m_certificate->printout);
}

// No digit check here; typedDigits rejects anything but digits when searching.
void DrawPanel::keepOneDigit(int digit)
{
    QLineEdit* box = digitBoxes[size_t(digit - 1)];
    box->setText(box->text().trimmed().left(1));
}

// The panel hides at once. While a draw runs, left is not emitted here.
void DrawPanel::leave()
{
    hide();
    if (drawRunning())
        return; // the draw gives the actions back when it ends
    emit left();
}

} // namespace zelvora
