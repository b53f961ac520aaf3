/*
 * Builds the box for a draw by the Loteria Federal: a title, the declared rule, one labelled digit
 * box per prize, the button that applies the result, and one rectangle shared by the cards'
 * chances and the steps toward the winner. prepare fills the title and rule line and empties the
 * prizes, the chances and the steps. showChances fills the chances; addStep hides them and appends
 * lines to the steps in their place, so the two labels take turns in the same space. typedPrizes
 * returns each box's text in prize order, empty ones included.
 */
#include "FederalDrawBox.h"

#include "ApurixControls.h"
#include "ControlStyle.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace zelvora {

FederalDrawBox::FederalDrawBox(QWidget* parent) : QFrame(parent)
{
    setUpPanel(this, apurixControl::federalDrawBox, {150, 8, 838, 150});
    title = makeHeading(this, QString(), {8, 4, 400, 20}, apurixControl::extractionTitle);
    ruleLine = makeResult(this, apurixControl::declaredRule, QStringLiteral("Regra declarada"),
                          {8, 24, 400, 18});
    // One validator serves every prize box and is parented to this box, so it lives as long as
    // they do. It accepts zero to five digits, so an empty or half-typed prize is allowed while
    // typing.
    auto* fiveDigits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    // Each prize column starts 80 pixels after the previous one, at x = 8 + i*80; the 3rd prize (i
    // = 2), for example, starts at 168.
    for (int i = 0; i < federalPrizeCount; ++i) {
        const QString name = prizeName(i + 1);
        makeLabel(this, name, {8 + i * 80, 46, 74, 16})->setAlignment(Qt::AlignCenter);
        QLineEdit*& box = prizeBoxes[size_t(i)];
        box = makeEdit(this, apurixControl::prizeBox(i + 1).constData(), name,
                       {8 + i * 80, 62, 74, 30});
        box->setAlignment(Qt::AlignCenter);
        box->setValidator(fiveDigits);
        setFontOf(box, 14, true);
    }
    applyButton = makeButton<QPushButton>(this, apurixControl::applyResultButton,
                                          QStringLiteral("Apura o resultado"), {8, 104, 394, 36});
    // Tab goes through the prizes in order and then to the apply button, and Enter in the last
    // prize clicks it, so a result can be typed without the mouse.
    for (int i = 0; i + 1 < federalPrizeCount; ++i)
        setTabOrder(prizeBoxes[size_t(i)], prizeBoxes[size_t(i + 1)]);
    setTabOrder(prizeBoxes.back(), applyButton);
    connect(prizeBoxes.back(), &QLineEdit::returnPressed, applyButton, &QPushButton::click);
    steps = makeResult(this, apurixControl::drawSteps, QStringLiteral("Passos do sorteio"),
                       {414, 8, 416, 134});
    steps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    steps->setWordWrap(true);
    // The chances take the steps label's exact geometry: both fill one rectangle, and clearSteps
    // and addStep decide which of the two is visible.
    chances = makeResult(this, apurixControl::drawChances,
                         QStringLiteral("Chance de cada cartela que participa do sorteio"),
                         steps->geometry());
    chances->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chances->setWordWrap(true);
    setFontOf(chances, 8, false);
}

void FederalDrawBox::prepare(const FederalRule& rule)
{
    title->setText(QStringLiteral("Sorteio pela Loteria Federal de %1")
                       .arg(extractionDateText(rule.extraction)));
    ruleLine->setText(QStringLiteral("%1: %2").arg(ruleKindName(rule.kind),
                                                   ruleDescription(rule.kind, rule.digits)));
    for (QLineEdit* box : prizeBoxes)
        box->clear();
    chances->clear();
    // clearSteps also shows the chances again, so a freshly prepared box shows its (empty) chances
    // rather than steps.
    clearSteps();
}

QStringList FederalDrawBox::typedPrizes() const
{
    QStringList typed;
    for (const QLineEdit* box : prizeBoxes)
        typed << box->text();
    return typed;
}

void FederalDrawBox::showChances(const QStringList& paragraphs)
{
    chances->setText(paragraphs.join(QLatin1Char(' ')));
    // New chances drop any steps from an earlier result and make the chances the visible label
    // again.
    clearSteps();
}

void FederalDrawBox::clearSteps()
{
    steps->clear();
    chances->show();
}

void FederalDrawBox::addStep(const QString& text)
{
    chances->hide();
    // The first step goes in alone, and each later one on a new line, so the text never begins
    // with an empty line.
    steps->setText(steps->text().isEmpty() ? text : steps->text() + QLatin1Char('\n') + text);
}

} // namespace zelvora
