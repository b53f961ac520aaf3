// The order the cards were printed in: Emissar's record or the organiser's answer, journaled,
// and the validation and every way of drawing finding each card's numbers by it.
#include "ApurixFixture.h"

#include "CardNumbers.h"
#include "JournalVerification.h"
#include "PrintOrders.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <tuple>

using namespace zelvora;

namespace {

const QString orderCaption = QStringLiteral("Ordem de impressão das cartelas");
constexpr NumberOrder A = NumberOrder::Ascending;
constexpr NumberOrder M = NumberOrder::Mixed;

class PrintOrderTest : public ApurixTest {
protected:
    // "250 cartelas com  4 centenas", with Emissar's record of the order of its cards.
    void startPrinted(std::initializer_list<std::tuple<int, int, NumberOrder>> runs)
    {
        PrintOrders orders;
        for (const auto& [first, last, order] : runs)
            orders.record(250, first, last, order);
        ASSERT_TRUE(orders.writeFile(PrintOrders::fileName()));
        copyFixture("Cart1000.cds");
        start();
        chooseModel("RB2504");
    }
    QString grid(int row, int column)
    {
        return control<QTableView>(apurixControl::validationGrid)
            ->model()
            ->index(row, column)
            .data()
            .toString();
    }
    void typeDigits(const char* digits)
    {
        type(apurixControl::digitBox(3), QString(QLatin1Char(digits[0])));
        type(apurixControl::digitBox(2), QString(QLatin1Char(digits[1])));
        type(apurixControl::digitBox(1), QString(QLatin1Char(digits[2])));
        click(apurixControl::findCardButton);
    }
};

} // namespace

// Card 141 of 250 printed in ascending order holds 141, 391, 641 and 891: a number typed, or
// formed from the Loteria Federal's result, names that card.
TEST_F(PrintOrderTest, CardsPrintedInAscendingOrderAreFoundByTheirPrintedNumbers)
{
    startPrinted({{1, 250, A}});
    EXPECT_EQ(label(apurixControl::printOrderName),
              QStringLiteral("Impressão registrada pelo Emissar: ordem crescente"));
    EXPECT_FALSE(shown(apurixControl::printOrderButton));
    EXPECT_EQ(events().last(), QStringLiteral("print_order"));
    EXPECT_EQ(lastData().value("order").toString(), QStringLiteral("1-250 crescente"));

    click(apurixControl::validationButton);
    validate("141");
    const std::vector<QVariantMap> rows = TableRows("ValRifa.cds").rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Texto"].toString(), QStringLiteral("141  391  641  891"));
    EXPECT_EQ(rows[0]["N2"].toString(), QStringLiteral("391"));
    click(apurixControl::leaveValidationButton);

    click(apurixControl::drawButton); // by hand, among all cards
    typeDigits("391");
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("141"));
    EXPECT_EQ(label(apurixControl::cardNumbers), QStringLiteral("141  391  641  891"));
    click(apurixControl::leaveDrawButton);

    click(apurixControl::federalDrawChoice);
    click(apurixControl::traditionalButton);
    click(apurixControl::nextPrizeButton);
    click(apurixControl::declareButton);
    click(apurixControl::drawButton); // among the validated cards, by the last 3 digits of the 1st
                                      // prize
    const char* prizes[] = {"12391", "20000", "30000", "40000", "50000"};
    for (int i = 0; i < 5; ++i)
        type(apurixControl::prizeBox(i + 1), QString::fromLatin1(prizes[i]));
    click(apurixControl::applyResultButton);
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("141"));
    fake.dialogs().verify();

    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds) << v.report.join('\n').toStdString();
    EXPECT_EQ(v.report.filter(QStringLiteral("números em ordem crescente")).size(), 2);
}

// Both orders among a model's cards: one number may be on two printed cards, so no draw.
TEST_F(PrintOrderTest, CardsPrintedInBothOrdersAreValidatedEachByItsOrderButNotDrawn)
{
    startPrinted({{1, 250, M}, {1, 100, A}});
    EXPECT_EQ(control<QLabel>(apurixControl::printOrderName)->toolTip(),
              QStringLiteral("Impressão registrada pelo Emissar: nas duas ordens (1-100 "
                             "crescente; 101-250 misturada)"));
    click(apurixControl::validationButton);
    validate("50");
    validate("141");
    const std::vector<QVariantMap> rows = TableRows("ValRifa.cds").rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["Texto"].toString(), QStringLiteral("050  300  550  800"));
    EXPECT_EQ(rows[1]["Texto"].toString(),
              cardNumbersText(*printedNumbers(form->tables.mixingRows, M, 141, 250, 4), 3));
    click(apurixControl::leaveValidationButton);
    const qsizetype lines = events().size();
    fake.dialogs().expectWarn(apurix, QStringLiteral("impressas nas duas ordens (1-100 crescente; "
                                                     "101-250 misturada)"));
    click(apurixControl::drawButton);
    fake.dialogs().verify();
    EXPECT_FALSE(shown(apurixControl::drawPanel));
    EXPECT_EQ(events().size(), lines); // no draw list opened
    EXPECT_TRUE(enabled(apurixControl::drawButton));
}

// The earlier programs' folders have no record: the organiser answers, once, in the journal.
// Cards validated before the answer keep their stored numbers and show the printed ones.
TEST_F(PrintOrderTest, AFolderWithoutTheRecordAsksTheOrganiserOnce)
{
    copyFixture("Modelo.cds");
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds");
    const QByteArray validations = bytesOf("ValRifa.cds");
    printOrderRecorded = false;
    fake.dialogs().expectChoice(orderCaption, QStringLiteral("Em que ordem"), QString());
    start();
    EXPECT_EQ(label(apurixControl::printOrderName),
              QStringLiteral("Impressão: ordem não informada"));
    EXPECT_TRUE(shown(apurixControl::printOrderButton));
    // Validation needs the order: asked again, not answered, not opened.
    fake.dialogs().expectChoice(orderCaption, QStringLiteral("Em que ordem"), QString());
    fake.dialogs().expectInformContaining(orderCaption, QStringLiteral("Sem saber em que ordem"));
    click(apurixControl::validationButton);
    EXPECT_FALSE(shown(apurixControl::validationPanel));
    EXPECT_FALSE(events().contains(QStringLiteral("print_order")));

    fake.dialogs().expectChoice(orderCaption, QStringLiteral("Em que ordem"),
                                QStringLiteral("Ordem crescente"));
    click(apurixControl::printOrderButton);
    fake.dialogs().verify();
    EXPECT_EQ(label(apurixControl::printOrderName),
              QStringLiteral("Impressão informada: ordem crescente"));
    EXPECT_EQ(events().last(), QStringLiteral("print_order"));
    EXPECT_EQ(lastData().value("source").toString(), QStringLiteral("informada pelo organizador"));

    click(apurixControl::validationButton);
    ASSERT_TRUE(shown(apurixControl::validationPanel));
    const int card = TableRows("ValRifa.cds").rows.front()["Cartela"].toInt();
    const int cards = form->tables.cardCount;
    EXPECT_EQ(grid(0, 3),
              cardNumbersText(ascendingNumbers(card, cards, form->tables.numbersPerCard),
                              form->tables.digits));
    click(apurixControl::leaveValidationButton);
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations);
    form.reset();
    start(); // answered: not asked again
    fake.dialogs().verify();
    EXPECT_EQ(label(apurixControl::printOrderName),
              QStringLiteral("Impressão informada: ordem crescente"));
}
