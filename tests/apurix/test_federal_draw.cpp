// The draw by the Loteria Federal as the organiser makes it: the rule declared in the draw
// options with every card's chance shown, the prizes typed in the draw panel, the winner and
// each step to it, the journal, the certificate and the check of the folder.
#include "ApurixFixture.h"

#include "AtomicFile.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "DrawCertificate.h"
#include "DrawPanel.h"
#include "DrawVerification.h"
#include "FederalOdds.h"
#include "JournalVerification.h"
#include "PdfExport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QRadioButton>
#include <QSpinBox>

using namespace zelvora;

namespace {

const QString federalCaption = QStringLiteral("Sorteio pela Loteria Federal");

// A week of the Federal's two usual extractions, for the days the tests set the clock to.
const QDate monday(2026, 12, 14);
const QDate wednesday(2026, 12, 16);
const QDate saturday(2026, 12, 19);

class FederalDrawTest : public ApurixTest {
protected:
    // Apurix with the 2000-card model (four-digit numbers) chosen.
    void startWithModel()
    {
        copyFixture("Cart10000.cds");
        start();
        chooseModel("RB20005");
    }
    QDialog* ruleDialog() { return control<QDialog>(apurixControl::federalRuleDialog); }
    // Ticks "Sorteio pela Loteria Federal", sets the rule and declares it.
    void declare(const char* rule, const char* fallback, QDate extraction = {}, int emitted = 0)
    {
        click(apurixControl::federalDrawChoice);
        ASSERT_TRUE(ruleDialog()->isVisible());
        setRule(rule, fallback, extraction, emitted);
        click(apurixControl::declareButton);
    }
    void setRule(const char* rule, const char* fallback, QDate extraction, int emitted)
    {
        click(rule);
        click(fallback);
        if (extraction.isValid())
            control<QDateEdit>(apurixControl::extractionBox)->setDate(extraction);
        if (emitted > 0)
            control<QSpinBox>(apurixControl::emittedBox)->setValue(emitted);
    }
    void typePrizes(const QStringList& prizes)
    {
        for (int i = 0; i < prizes.size(); ++i)
            type(apurixControl::prizeBox(i + 1), prizes[i]);
    }
    void validateCards(std::initializer_list<QString> entries)
    {
        click(apurixControl::validationButton);
        type(apurixControl::batchBox, "2");
        type(apurixControl::entryBox, "9");
        for (const QString& e : entries)
            validate(e);
        click(apurixControl::leaveValidationButton);
    }

    // The cards of the 2000-card model and their numbers, as the mixing table holds them.
    static std::map<int, int> cardOfNumber()
    {
        std::map<int, int> cards;
        const TableRows cart(QStringLiteral("Cart10000.cds"));
        for (const QVariantMap& row : cart.rows) {
            const int card = row.value("Cartela").toInt();
            if (card < 1 || card > 2000)
                continue;
            for (int j = 0; j < 5; ++j)
                cards.emplace(row.value(numberFieldName(j).toString()).toInt() % 10000, card);
        }
        return cards;
    }
    static std::vector<int> numbersOf(int card)
    {
        std::vector<int> numbers;
        for (const auto& [number, holder] : cardOfNumber())
            if (holder == card)
                numbers.push_back(number);
        return numbers;
    }
};

} // namespace

TEST_F(FederalDrawTest, TheRuleIsDeclaredWithEveryCardsChanceShownAndKept)
{
    fake.clock().setToday(monday);
    startWithModel();
    EXPECT_TRUE(shown(apurixControl::federalDrawChoice));
    EXPECT_FALSE(enabled(apurixControl::federalRuleButton));

    // Cancelled: nothing declared, the tick goes.
    click(apurixControl::federalDrawChoice);
    ASSERT_TRUE(ruleDialog()->isVisible());
    EXPECT_EQ(control<QDateEdit>(apurixControl::extractionBox)->date(), wednesday);
    EXPECT_EQ(control<QSpinBox>(apurixControl::emittedBox)->value(), 92000);
    click(apurixControl::cancelButton);
    EXPECT_FALSE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    EXPECT_FALSE(events().contains("federal_rule_declared"));

    // The chances follow the rule as it is chosen; a Saturday's extraction has 96000 tickets.
    click(apurixControl::federalDrawChoice);
    setRule(apurixControl::traditionalButton, apurixControl::nextPrizeButton, wednesday, 0);
    EXPECT_EQ(control<QSpinBox>(apurixControl::emittedBox)->value(), 92000); // a Wednesday
    // A forecast with every card taking part, and with half of them, as only the validated
    // take part: Uniforme would be fairer with every card, not with half, and is not suggested.
    EXPECT_TRUE(
        label(apurixControl::ruleChances).startsWith("Previsão com todas as 2.000 cartelas"));
    EXPECT_TRUE(label(apurixControl::ruleChances).contains("As cartelas não têm a mesma chance"));
    EXPECT_TRUE(
        label(apurixControl::ruleChances).contains("Com só metade das cartelas participando"));
    EXPECT_FALSE(label(apurixControl::ruleChances).contains("Sugestão"));
    control<QDateEdit>(apurixControl::extractionBox)->setDate(saturday);
    EXPECT_EQ(control<QSpinBox>(apurixControl::emittedBox)->value(), 96000);
    EXPECT_EQ(label(apurixControl::emittedRange), QStringLiteral("de 00000 a 95999"));
    click(apurixControl::uniformButton);
    const QString printed = QStringLiteral("Sorteio pela Loteria Federal de %1 — último algarismo "
                                           "do 1º ao 4º prêmio")
                                .arg(saturday.toString("dd/MM/yyyy"));
    EXPECT_TRUE(label(apurixControl::printedLine).endsWith(printed));
    const QString chances = label(apurixControl::ruleChances);
    click(apurixControl::declareButton);
    EXPECT_FALSE(ruleDialog()->isVisible());

    // In the journal, with the chances shown; in RegraFederal.cds for Emissar.
    EXPECT_EQ(events().last(), QStringLiteral("federal_rule_declared"));
    const QJsonObject declared = lastData();
    EXPECT_EQ(declared.value("rule").toString(), QStringLiteral("Uniforme"));
    EXPECT_EQ(declared.value("fallback").toString(), QStringLiteral("Próximo prêmio"));
    EXPECT_EQ(declared.value("extraction").toString(), saturday.toString(Qt::ISODate));
    EXPECT_EQ(declared.value("emitted").toInt(), 96000);
    EXPECT_EQ(declared.value("cards").toInt(), 2000);
    EXPECT_EQ(declared.value("fairness").toVariant().toStringList().join("\n\n"), chances);
    std::optional<FederalRule> kept;
    ASSERT_TRUE(readFederalRuleFile(federalRuleFileName(), kept));
    ASSERT_TRUE(kept);
    EXPECT_EQ(printedRuleLine(*kept), printed);

    // One way of drawing at a time; the scope applies.
    EXPECT_TRUE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    EXPECT_FALSE(enabled(apurixControl::systemDrawChoice));
    EXPECT_TRUE(enabled(apurixControl::federalRuleButton));
    EXPECT_TRUE(shown(apurixControl::validatedOnlyButton));
    restart();
    EXPECT_TRUE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    EXPECT_FALSE(enabled(apurixControl::systemDrawChoice));
}

// The extraction proposed is the next usual one from the clock's day on, with its usual emission.
TEST_F(FederalDrawTest, TheNextUsualExtractionFromTodayIsProposed)
{
    startWithModel();
    const struct {
        QDate today;
        QDate proposed;
        int emitted;
    } cases[] = {{monday, wednesday, 92000},
                 {wednesday, wednesday, 92000},
                 {wednesday.addDays(1), saturday, 96000},
                 {saturday, saturday, 96000},
                 {saturday.addDays(1), saturday.addDays(4), 92000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        fake.clock().setToday(c.today);
        click(apurixControl::federalDrawChoice);
        ASSERT_TRUE(ruleDialog()->isVisible());
        EXPECT_EQ(control<QDateEdit>(apurixControl::extractionBox)->date(), c.proposed);
        EXPECT_EQ(control<QSpinBox>(apurixControl::emittedBox)->value(), c.emitted);
        click(apurixControl::cancelButton);
    }
}

// Only the usual emission the window proposed follows the extraction's date.
TEST_F(FederalDrawTest, AnEmissionTypedStaysWhenTheDateMoves)
{
    startWithModel();
    click(apurixControl::federalDrawChoice);
    auto* date = control<QDateEdit>(apurixControl::extractionBox);
    auto* emitted = control<QSpinBox>(apurixControl::emittedBox);
    const QDate followingWednesday = saturday.addDays(4);
    date->setDate(followingWednesday);
    EXPECT_EQ(emitted->value(), 92000);
    date->setDate(saturday);
    EXPECT_EQ(emitted->value(), 96000);
    emitted->setValue(84000);
    date->setDate(followingWednesday);
    EXPECT_EQ(emitted->value(), 84000);
    click(apurixControl::declareButton);
    EXPECT_EQ(lastData().value("emitted").toInt(), 84000);

    // Declared so, it stays when the rule is opened again; a usual one declared follows.
    click(apurixControl::federalRuleButton);
    date->setDate(saturday);
    EXPECT_EQ(emitted->value(), 84000);
    emitted->setValue(92000);
    date->setDate(followingWednesday);
    click(apurixControl::declareButton);
    click(apurixControl::federalRuleButton);
    date->setDate(saturday);
    EXPECT_EQ(emitted->value(), 96000);
}

// The chance text and the printed line are read by their text, and described by what they are.
TEST_F(FederalDrawTest, TheRuleWindowsFiguresAreReadByScreenReaders)
{
    startWithModel();
    click(apurixControl::federalDrawChoice);
    for (const char* name :
         {apurixControl::ruleChances, apurixControl::printedLine, apurixControl::emittedRange}) {
        SCOPED_TRACE(name);
        QLabel* l = control<QLabel>(name);
        const QString description = l->accessibleDescription();
        EXPECT_FALSE(description.isEmpty());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(a->text(QAccessible::Name), l->text());
        click(apurixControl::uniformButton);
        control<QSpinBox>(apurixControl::emittedBox)->setValue(84000);
        EXPECT_EQ(a->text(QAccessible::Name), l->text());
        EXPECT_EQ(a->text(QAccessible::Description), description);
        click(apurixControl::traditionalButton);
    }
}

TEST_F(FederalDrawTest, ARuleForAPastExtractionIsDeclaredOnlyWhenConfirmed)
{
    fake.clock().setToday(wednesday.addDays(2));
    startWithModel();
    fake.dialogs().expectYesNoContaining(federalCaption, QStringLiteral("já aconteceu"), false);
    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton, wednesday);
    EXPECT_TRUE(ruleDialog()->isVisible());
    EXPECT_FALSE(events().contains("federal_rule_declared"));
    fake.dialogs().expectYesNoContaining(federalCaption, QStringLiteral("já aconteceu"), true);
    click(apurixControl::declareButton);
    EXPECT_EQ(events().last(), QStringLiteral("federal_rule_declared"));
    fake.dialogs().verify();
}

// The extraction is in the evening: until the day is over, the rule for it is declared unasked.
TEST_F(FederalDrawTest, ARuleForTodaysExtractionIsDeclaredWithoutAQuestion)
{
    fake.clock().set(QDateTime(saturday, QTime(23, 59)));
    startWithModel();
    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton, saturday);
    EXPECT_FALSE(ruleDialog()->isVisible());
    EXPECT_EQ(events().last(), QStringLiteral("federal_rule_declared"));
    EXPECT_EQ(lastData().value("extraction").toString(), saturday.toString(Qt::ISODate));
}

TEST_F(FederalDrawTest, ThePrizesGiveTheWinnerStepByStepWithTheSystemDrawsSounds)
{
    startWithModel();
    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton);
    click(apurixControl::allCardsButton);
    click(apurixControl::drawButton);
    ASSERT_TRUE(shown(apurixControl::federalDrawBox));
    EXPECT_FALSE(shown(apurixControl::systemDrawBox));
    EXPECT_FALSE(shown(apurixControl::manualDrawBox));
    EXPECT_TRUE(
        label(apurixControl::declaredRule).startsWith("Uniforme: o último algarismo do 1º ao 4º"));

    // Prizes the extraction cannot have are refused, and nothing is recorded.
    const int linesBefore = int(lines().size());
    // clang-format off
    const struct { QStringList prizes; const char* says; } refused[] = {
        {{"48213", "10567", "3333", "90002", "12345"}, "O 3º prêmio deve ter 5 algarismos"},
        {{"48213", "10567", "33330", "99999", "12345"}, "O 4º prêmio (99999) está fora dos bilhetes emitidos"},
        {{"48213", "10567", "48213", "90002", "12345"}, "O 3º prêmio repete o 1º prêmio"},
    };
    // clang-format on
    for (const auto& c : refused) {
        typePrizes(c.prizes);
        fake.dialogs().expectWarn(federalCaption, QString::fromUtf8(c.says));
        click(apurixControl::applyResultButton);
        fake.dialogs().verify();
    }
    EXPECT_EQ(int(lines().size()), linesBefore);

    // The last digits 3, 7, 0, 2 form 3702.
    typePrizes({"48213", "10567", "33330", "90002", "12345"});
    click(apurixControl::applyResultButton);
    const int card = cardOfNumber().at(3702);
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(card));
    EXPECT_EQ(label(apurixControl::drawSteps),
              QStringLiteral("1º ao 4º prêmio (3, 7, 0, 2) → 3702: cartela %1").arg(card));
    QStringList numbers;
    for (int n : numbersOf(card))
        numbers << formatNumber(n, 4);
    for (const QString& n : numbers)
        EXPECT_TRUE(label(apurixControl::cardNumbers).contains(n)) << n.toStdString();
    EXPECT_EQ(fake.sounds().played(), QStringList{"cem.wav"});
    EXPECT_EQ(fake.waiter().delays(), std::vector<int>{560});

    EXPECT_EQ(events().last(), QStringLiteral("federal_draw"));
    const QJsonObject draw = lastData();
    EXPECT_EQ(draw.value("prizes").toVariant().toStringList(),
              (QStringList{"48213", "10567", "33330", "90002", "12345"}));
    EXPECT_EQ(draw.value("card").toInt(), card);
    EXPECT_EQ(draw.value("number").toInt(), 3702);
    EXPECT_EQ(draw.value("rule").toString(), QStringLiteral("Uniforme"));
    EXPECT_EQ(draw.value("steps").toArray().size(), 1);
    EXPECT_TRUE(shown(apurixControl::certificateButton));
}

// Only validated cards take part: a number on another card passes to the next prize, or to the
// next number a validated card holds.
TEST_F(FederalDrawTest, ANumberOnNoCardTakingPartFollowsTheDeclaredFallback)
{
    startWithModel();
    validateCards({"57", "1200"});
    const std::vector<int> card57 = numbersOf(57);
    const std::map<int, int> holders = cardOfNumber();
    // A number of card 58 (not validated) in the 1st prize, one of card 57 in the 2nd.
    const int notTakingPart = numbersOf(58).front();
    const QStringList prizes{formatNumber(10000 + notTakingPart, 5),
                             formatNumber(20000 + card57[2], 5), "33330", "90002", "12345"};

    declare(apurixControl::traditionalButton, apurixControl::nextPrizeButton);
    click(apurixControl::validatedOnlyButton);
    click(apurixControl::drawButton);
    typePrizes(prizes);
    const qsizetype soundsBefore = fake.sounds().played().size();
    click(apurixControl::applyResultButton);
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("57"));
    EXPECT_EQ(label(apurixControl::validatedMark), QStringLiteral("v"));
    EXPECT_EQ(label(apurixControl::batchAndEntry), QStringLiteral("Lote: 2   Lançamento: 9"));
    const QStringList steps = label(apurixControl::drawSteps).split('\n');
    ASSERT_EQ(steps.size(), 2);
    EXPECT_TRUE(steps[0].endsWith(
        QStringLiteral("→ %1: nenhuma cartela participante").arg(formatNumber(notTakingPart, 4))));
    EXPECT_TRUE(steps[1].startsWith(QStringLiteral("2º prêmio %1").arg(prizes[1])));
    EXPECT_EQ(fake.sounds().played().mid(soundsBefore), (QStringList{"cem.wav", "cem.wav"}));

    // Declared the other way, the next number up that card 57 or 1200 holds wins.
    click(apurixControl::leaveDrawButton);
    click(apurixControl::federalRuleButton);
    fake.dialogs().expectYesNoContaining(federalCaption, QStringLiteral("já foi digitado"), true);
    click(apurixControl::nextNumberButton);
    click(apurixControl::declareButton);
    fake.dialogs().verify();
    click(apurixControl::drawButton);
    typePrizes(prizes);
    click(apurixControl::applyResultButton);
    int next = notTakingPart;
    do
        next = (next + 1) % 10000;
    while (holders.at(next) != 57 && holders.at(next) != 1200);
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(holders.at(next)));
    EXPECT_TRUE(
        label(apurixControl::drawSteps)
            .endsWith(QStringLiteral("Próximo número com cartela participante → %1: cartela %2")
                          .arg(formatNumber(next, 4))
                          .arg(holders.at(next))));
    EXPECT_TRUE(lastData().value("next_number").toBool());
}

// Before the result is typed, the draw shows the chances of the cards taking part; the draw's
// line records them and the certificate prints them beside the declared forecast.
TEST_F(FederalDrawTest, TheChancesOfTheCardsTakingPartAreShownRecordedAndPrinted)
{
    startWithModel();
    validateCards({"57", "1200"});
    declare(apurixControl::traditionalButton, apurixControl::nextPrizeButton);
    click(apurixControl::validatedOnlyButton);
    click(apurixControl::drawButton);
    ASSERT_TRUE(shown(apurixControl::drawChances));
    const QString chances = label(apurixControl::drawChances);
    EXPECT_TRUE(chances.startsWith(QStringLiteral("Entre as 2 cartelas que participam do sorteio, "
                                                  "pela regra declarada: As cartelas não têm a "
                                                  "mesma chance.")))
        << chances.toStdString();
    // The same figures as the cards' numbers in the mixing table give.
    NumberHolders holders(10000, 0);
    for (const auto& [number, card] : cardOfNumber())
        if (card == 57 || card == 1200)
            holders[size_t(number)] = card;
    const FederalRule rule = form->tables.journal.state().federal->rule;
    EXPECT_EQ(chances, participantsFairness(rule, holders).join(QLatin1Char(' ')));

    typePrizes({"48213", "10567", "33330", "90002", "12345"});
    click(apurixControl::applyResultButton);
    EXPECT_FALSE(shown(apurixControl::drawChances));
    EXPECT_TRUE(shown(apurixControl::drawSteps));
    EXPECT_EQ(lastData().value("fairness").toVariant().toStringList(),
              participantsFairness(rule, holders));

    click(apurixControl::certificateButton);
    const QString text = form->drawPanel->certificate()->text.toPlainText();
    // Each heading with its paragraphs, the forecast first.
    qsizetype previous = -1;
    for (const QString& part :
         {QStringLiteral("Chance de cada cartela pela regra, prevista na declaração com todas as "
                         "cartelas participando:"),
          QStringLiteral("Previsão com todas as 2.000 cartelas"),
          QStringLiteral("Chance de cada cartela entre as que participaram do sorteio:"),
          QStringLiteral("Entre as 2 cartelas que participam do sorteio"),
          QStringLiteral("Prêmios da extração")}) {
        EXPECT_GT(text.indexOf(part), previous) << part.toStdString();
        previous = text.indexOf(part);
    }
    restart(); // from the journal, as recorded
    EXPECT_EQ(form->tables.journal.state().draws.back().result.federal->fairness,
              participantsFairness(rule, holders));
}

TEST_F(FederalDrawTest, WithNoCardValidatedThereIsNothingToDraw)
{
    startWithModel();
    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton);
    click(apurixControl::validatedOnlyButton);
    click(apurixControl::drawButton);
    typePrizes({"48213", "10567", "33330", "90002", "12345"});
    fake.dialogs().expectInform(QStringLiteral("Valide cartelas"),
                                QStringLiteral("Não há cartelas para sortear."));
    click(apurixControl::applyResultButton);
    fake.dialogs().verify();
    EXPECT_NE(events().last(), QStringLiteral("federal_draw"));
}

// A rule changed after a result was typed is recorded and shown on the certificate, which
// carries the rule, the chances, the prizes and the steps; the folder's check recomputes it.
TEST_F(FederalDrawTest, TheCertificateAndTheCheckShowTheRuleAndEveryChangeToIt)
{
    startWithModel();
    declare(apurixControl::traditionalButton, apurixControl::nextPrizeButton, saturday, 96000);
    click(apurixControl::allCardsButton);
    click(apurixControl::drawButton);
    typePrizes({"48213", "10567", "33330", "90002", "12345"});
    click(apurixControl::applyResultButton);
    const int first = label(apurixControl::drawnCard).toInt();
    EXPECT_EQ(first, cardOfNumber().at(8213));

    click(apurixControl::leaveDrawButton);
    click(apurixControl::federalRuleButton);
    fake.dialogs().expectYesNoContaining(federalCaption, QStringLiteral("já foi digitado"), true);
    click(apurixControl::uniformButton);
    click(apurixControl::declareButton);
    click(apurixControl::drawButton);
    typePrizes({"48213", "10567", "33330", "90002", "12345"});
    click(apurixControl::applyResultButton);
    click(apurixControl::certificateButton);
    DrawCertificate* certificate = form->drawPanel->certificate();
    ASSERT_NE(certificate, nullptr);
    const QString text = certificate->text.toPlainText();
    for (const QString& part :
         {QStringLiteral("pela Loteria Federal: resultado da extração de %1")
              .arg(saturday.toString("dd/MM/yyyy")),
          QStringLiteral("Regra declarada: Uniforme (o último algarismo do 1º ao 4º prêmio)"),
          QStringLiteral("depois de um resultado já digitado"),
          QStringLiteral(
              "Prêmios da extração: 1º 48213 · 2º 10567 · 3º 33330 · 4º 90002 · 5º 12345"),
          QStringLiteral("1º ao 4º prêmio (3, 7, 0, 2) → 3702: cartela"),
          QStringLiteral("A regra do sorteio pela Loteria Federal foi alterada depois de um "
                         "resultado da extração ter sido digitado"),
          QStringLiteral("Chance de cada cartela pela regra")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    ASSERT_TRUE(report::exportPdf(certificate->printout, "ata.pdf", {}));

    // The check recomputes both draws from the prizes and the rule of their lines.
    const FolderVerification check = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(check.result, FolderVerification::Holds) << check.report.join('\n').toStdString();
    EXPECT_EQ(check.report.filter("refeito com as").size(), 2);
    EXPECT_TRUE(check.report.join('\n').contains(
        QStringLiteral("número 8213, cartela %1, confere.").arg(first)));

    // A line whose winner, numbers or rule do not follow would not pass.
    const JournalState& state = form->tables.journal.state();
    DrawCheckFolder folder(QDir("."));
    RecordedDraw wrongCard = state.draws.back();
    wrongCard.result.card += 1;
    RecordedDraw wrongStep = state.draws.back();
    wrongStep.result.federal->steps.front().formed = 3703;
    RecordedDraw undeclared = state.draws.back();
    undeclared.result.federal->rule.emitted = 92000;
    for (const RecordedDraw& draw : {wrongCard, wrongStep, undeclared})
        EXPECT_EQ(recheckDraw(folder, draw).result, DrawCheck::Fails);
    EXPECT_EQ(recheckDraw(folder, state.draws.back()).result, DrawCheck::Holds);
}

TEST_F(FederalDrawTest, UntickingWithdrawsTheRuleAndAResetForgetsIt)
{
    fake.clock().set(QDateTime(monday, QTime(9, 30, 15)));
    startWithModel();
    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton);
    ASSERT_TRUE(QFile::exists(federalRuleFileName()));

    fake.dialogs().expectYesNoContaining(federalCaption, QStringLiteral("Desmarcar"), false);
    click(apurixControl::federalDrawChoice);
    EXPECT_TRUE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    fake.dialogs().expectYesNoContaining(federalCaption, QStringLiteral("Desmarcar"), true);
    click(apurixControl::federalDrawChoice);
    fake.dialogs().verify();
    EXPECT_FALSE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    EXPECT_EQ(events().last(), QStringLiteral("federal_rule_withdrawn"));
    EXPECT_FALSE(QFile::exists(federalRuleFileName())); // set aside: Emissar no longer prints it
    EXPECT_TRUE(QFile::exists(federalRuleFileName() + ".20261214-093015.bak"));
    EXPECT_TRUE(enabled(apurixControl::systemDrawChoice));

    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton);
    fake.dialogs().expectYesNoContaining(QStringLiteral("Iniciar o sorteio e validação"),
                                         QStringLiteral("Confirma"), true);
    fake.dialogs().expectInformContaining(QStringLiteral("Iniciar o sorteio e validação"),
                                          federalRuleFileName());
    click(apurixControl::startOverButton);
    fake.dialogs().verify();
    EXPECT_FALSE(QFile::exists(federalRuleFileName()));
    chooseModel("RB20005");
    EXPECT_FALSE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
}

// Recorded first: a rule the journal could not take is not declared and not printed; a rule
// recorded whose file could not be written is declared, and the organiser told to try again.
TEST_F(FederalDrawTest, ARuleThatCannotBeWrittenIsNeitherLostNorHalfDeclared)
{
    startWithModel();
    const int before = int(lines().size());
    click(apurixControl::federalDrawChoice);
    {
        ScopedWriteFault fullDisk(WriteStep::Write, ENOSPC, 1); // the journal's line
        fake.dialogs().expectWarn(apurix, QStringLiteral("A regra não foi declarada."));
        click(apurixControl::declareButton);
        fake.dialogs().verify();
    }
    EXPECT_TRUE(ruleDialog()->isVisible());
    EXPECT_EQ(int(lines().size()), before);
    EXPECT_FALSE(QFile::exists(federalRuleFileName()));
    EXPECT_FALSE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());

    {
        ScopedWriteFault fullDisk(WriteStep::Rename); // only whole files are renamed into place
        fake.dialogs().expectWarn(apurix, QStringLiteral("não pôde ser gravado"));
        click(apurixControl::declareButton);
        fake.dialogs().verify();
    }
    EXPECT_FALSE(ruleDialog()->isVisible());
    EXPECT_EQ(events().last(), QStringLiteral("federal_rule_declared"));
    EXPECT_TRUE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    EXPECT_EQ(folderEntries().filter(QStringLiteral("RegraFederal")), QStringList{});

    click(apurixControl::federalRuleButton); // declared again, the file is written
    click(apurixControl::declareButton);
    EXPECT_TRUE(QFile::exists(federalRuleFileName()));
}

// What Emissar would print must be the rule the journal holds; a file found otherwise is told
// about at start and left as it is.
TEST_F(FederalDrawTest, ARuleFileUnlikeTheJournalIsToldAboutAtStart)
{
    startWithModel();
    declare(apurixControl::uniformButton, apurixControl::nextPrizeButton);
    std::optional<FederalRule> declared;
    ASSERT_TRUE(readFederalRuleFile(federalRuleFileName(), declared));
    ASSERT_TRUE(declared);
    restart(); // as declared: nothing to say
    fake.dialogs().verify();

    FederalRule edited = *declared;
    edited.kind = FederalRuleKind::Traditional;
    const QByteArray editedFile = writeCds(federalRuleTable(edited));
    // clang-format off
    const struct { const char* name; QByteArray file; } cases[] = {
        {"another rule", editedFile},
        {"no rule", {}},
        {"damaged", "not a table"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(federalRuleFileName());
        if (!c.file.isEmpty())
            writeFile(federalRuleFileName(), c.file);
        fake.dialogs().expectWarn(apurix, QStringLiteral("não confere com a regra do sorteio pela "
                                                         "Loteria Federal do registro"));
        restart();
        fake.dialogs().verify();
        EXPECT_EQ(bytesOf(federalRuleFileName()), c.file);
        EXPECT_TRUE(control<QCheckBox>(apurixControl::federalDrawChoice)->isChecked());
    }
}
