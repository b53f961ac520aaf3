// The draw: a number drawn by the system with its digit animation or typed in by hand, and the
// card that holds it.
#include "DrawPanel.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "ControlStyle.h"
#include "FocusLeaving.h"
#include "RaffleTables.h"
#include "Validation.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace zelvora {

namespace {

const QString digitNames[5] = {QStringLiteral("Unidade"), QStringLiteral("Dezena"),
                               QStringLiteral("Centena"), QStringLiteral("Milhar"),
                               QStringLiteral("Dezena de milhar")};

} // namespace

DrawPanel::DrawPanel(Services services, RaffleTables& tables, QWidget* parent)
    : QFrame(parent), m_services(services), m_tables(tables)
{
    setUpPanel(this, "PanelSorteio", {31, 246, 1138, 367});
    setColors(this, Qt::white, {});

    constexpr QRect topBox{400, 8, 338, 150};
    constexpr int digitLefts[5] = {245, 197, 149, 101, 53}; // units on the right
    systemDrawBox = makePanel(this, "PanelEle", topBox);
    makeHeading(systemDrawBox, QStringLiteral("Sorteio pelo sistema"), {8, 4, 322, 20})
        ->setAlignment(Qt::AlignCenter);
    drawNumberButton = makeButton<QPushButton>(
        systemDrawBox, "ButtonGS", QStringLiteral("Sorteia o número"), {8, 28, 322, 32});
    manualDrawBox = makePanel(this, "PanelMan", topBox);
    makeHeading(manualDrawBox, QStringLiteral("Sorteio manual"), {8, 4, 322, 20})
        ->setAlignment(Qt::AlignCenter);
    findCardButton = makeButton<QPushButton>(manualDrawBox, "ButtonProcura",
                                             QStringLiteral("Procura a cartela"), {8, 28, 322, 32});
    for (int i = 0; i < 5; ++i) {
        const QRect box(digitLefts[i], 68, 40, 73);
        const QByteArray panelName = "PanelS" + QByteArray::number(i + 1);
        QLabel*& spinning = spinningDigits[size_t(i)];
        spinning = makeLabel(systemDrawBox, QString(), box, panelName.constData());
        spinning->setAlignment(Qt::AlignCenter);
        spinning->setAccessibleDescription(digitNames[i]);
        setColors(spinning, Qt::black, Qt::white);
        setFontOf(spinning, 40, true);

        const QByteArray editName = "EditS" + QByteArray::number(i + 1);
        QLineEdit*& typed = digitBoxes[size_t(i)];
        typed = makeEdit(manualDrawBox, editName.constData(), digitNames[i], box);
        typed->setAlignment(Qt::AlignCenter);
        setFontOf(typed, 40, true);
    }
    // Typed from the left as a number is read: ten-thousands first, units last.
    for (int i = 4; i > 0; --i)
        setTabOrder(digitBoxes[size_t(i)], digitBoxes[size_t(i - 1)]);
    setTabOrder(digitBoxes[0], findCardButton);

    drawnCardBox = makePanel(this, "PanelSorteada", {150, 166, 838, 136});
    makeHeading(drawnCardBox, QStringLiteral("Cartela Sorteada"), {8, 6, 220, 20});
    drawnCard = makeResult(drawnCardBox, "LabelCartela", QStringLiteral("Cartela sorteada"),
                           {8, 30, 220, 70});
    drawnCard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFontOf(drawnCard, 40, true);
    validatedMark =
        makeResult(drawnCardBox, "LabelV", QStringLiteral("Cartela validada"), {234, 30, 40, 70});
    setFontOf(validatedMark, 28, true);
    makeHeading(drawnCardBox, QStringLiteral("Números da cartela"), {290, 6, 540, 20});
    cardNumbers = makeResult(drawnCardBox, "LabelTexto", QStringLiteral("Números da cartela"),
                             {290, 30, 540, 70});
    setColors(cardNumbers, {}, QColor(0x80, 0x00, 0x80)); // purple
    setFontOf(cardNumbers, 20, true);

    batchAndEntry =
        makeResult(this, "LabelLoteLan", QStringLiteral("Lote e lançamento"), {150, 310, 600, 26});
    setColors(batchAndEntry, {}, Qt::blue);
    setFontOf(batchAndEntry, 12, true);
    auto* leaveButton = makeButton<QPushButton>(
        this, "ButtonSaiGirar", QStringLiteral("Sai do sorteio"), {990, 322, 138, 36});
    hide();

    connect(drawNumberButton, &QPushButton::clicked, this, &DrawPanel::drawBySystem);
    connect(findCardButton, &QPushButton::clicked, this, &DrawPanel::findDrawnCard);
    connect(leaveButton, &QPushButton::clicked, this, &DrawPanel::leave);
    for (int i = 0; i < 5; ++i) {
        whenFocusLeaves(digitBoxes[size_t(i)], [this, i] { keepOneDigit(i + 1); });
        connect(digitBoxes[size_t(i)], &QLineEdit::returnPressed, this, [this, i] {
            keepOneDigit(i + 1);
            findCardButton->click();
        });
    }
}

void DrawPanel::prepare(bool systemDraw)
{
    drawNumberButton->setEnabled(true);
    drawnCardBox->hide();
    batchAndEntry->clear();
    systemDrawBox->setVisible(systemDraw);
    manualDrawBox->setVisible(!systemDraw);
    for (int i = 0; i < 5; ++i) {
        if (systemDraw)
            spinningDigits[size_t(i)]->clear();
        else
            digitBoxes[size_t(i)]->clear();
    }
}

void DrawPanel::fitDigitsTo(int digits)
{
    for (int i = 2; i < 5; ++i) {
        spinningDigits[size_t(i)]->setVisible(digits > i);
        digitBoxes[size_t(i)]->setVisible(digits > i);
    }
}

void DrawPanel::drawBySystem()
{
    if (drawRunning())
        return;
    drawNumberButton->setEnabled(false);
    clearResult(); // the last winner does not stay on screen while the digits spin
    Dataset& list = m_tables.drawList;
    const int rows = list.isOpen() ? list.recordCount() : 0;
    if (rows == 0) {
        m_services.dialogs.inform(QStringLiteral("Valide cartelas"),
                                  QStringLiteral("Não há cartelas para sortear."));
        return;
    }
    m_drawRunning = true;
    list.setRecNo(m_services.random.between(1, rows));
    const int digits = m_tables.digits;
    const QString number = formatNumber(list.intValue(u"Numero"), digits);
    for (int i = 0; i < 5; ++i)
        m_drawnDigits[size_t(i)] =
            i < digits && i < number.size() ? QString(number[number.size() - 1 - i]) : QString();
    spinDigits();
    for (int i = 0; i < 5; ++i)
        digitBoxes[size_t(i)]->setText(m_drawnDigits[size_t(i)]);
    findDrawnCard();
    m_drawRunning = false;
    drawNumberButton->setEnabled(true);
    emit drawEnded();
}

void DrawPanel::clearResult()
{
    drawnCardBox->hide();
    for (QLabel* result : {drawnCard, validatedMark, cardNumbers, batchAndEntry})
        result->clear();
}

// The drawn digits appear from the units to the left.
void DrawPanel::spinDigits()
{
    for (QLabel* spinning : spinningDigits)
        spinning->clear();
    spinDigit(1);
    spinDigit(2);
    for (int digit = 3; digit <= 5; ++digit)
        if (!m_drawnDigits[size_t(digit - 1)].isEmpty())
            spinDigit(digit);
}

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
std::optional<int> DrawPanel::typedNumber()
{
    QString text;
    bool blankAfterDigit = false;
    for (int i = 4; i >= 0; --i) {
        if (i >= 2 && digitBoxes[size_t(i)]->isHidden())
            continue;
        const QString box = digitBoxes[size_t(i)]->text().trimmed();
        blankAfterDigit = blankAfterDigit || (box.isEmpty() && !text.isEmpty());
        text += box;
    }
    const bool digitsOnly =
        !blankAfterDigit && !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (!digitsOnly)
        return std::nullopt;
    bool fits = false;
    const int value = text.toInt(&fits);
    return fits ? value : -1; // too many digits for any card: found on none
}

void DrawPanel::findDrawnCard()
{
    drawnCardBox->show();
    drawnCard->setText(QStringLiteral("Fora"));
    validatedMark->clear();
    batchAndEntry->clear();
    cardNumbers->clear();
    const std::optional<int> typed = typedNumber();
    if (!typed) {
        m_services.dialogs.inform(
            QStringLiteral("Sorteio manual"),
            QStringLiteral("Digite o número sorteado com algarismos de 0 a 9, "
                           "um em cada casa."));
        return;
    }
    // all zeros is stored as the space's size
    const int number = *typed == 0 ? m_tables.spaceSize : *typed;
    Dataset& list = m_tables.drawList;
    if (!list.isOpen() || !list.locate(u"Numero", number))
        return;
    const int card = list.intValue(u"Cartela");
    drawnCard->setText(QString::number(card));
    validatedMark->setText(list.stringValue(u"Validada"));
    if (const int batch = list.intValue(u"Lote"); batch > 0)
        batchAndEntry->setText(
            QStringLiteral("Lote: %1   Lançamento: %2").arg(batch).arg(list.intValue(u"Lan")));
    Dataset& mixing = m_tables.mixingTable;
    if (mixing.isOpen() && mixing.locate(u"Cartela", card))
        if (const auto numbers = mixedNumbers(mixing, m_tables.numbersPerCard))
            cardNumbers->setText(cardNumbersText(*numbers, m_tables.digits));
}

void DrawPanel::keepOneDigit(int digit)
{
    QLineEdit* box = digitBoxes[size_t(digit - 1)];
    box->setText(box->text().trimmed().left(1));
}

void DrawPanel::leave()
{
    hide();
    if (drawRunning())
        return; // the draw gives the actions back when it ends
    emit left();
}

} // namespace zelvora
