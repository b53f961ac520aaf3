// The draw: the list of numbers, the system draw with its animation, the manual search, and
// which cards take part.
#include "ApurixFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "MixingTable.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace zelvora;

namespace {

// Manual clicks nothing in the draw options, which leaves the manual search in place; SystemAll
// and SystemValidated tick the system draw and then choose whether all cards or only the validated
// ones take part.
enum class Mode { Manual, SystemAll, SystemValidated };

// The helpers drive Apurix only through its controls but read the mixing tables directly, so each
// test compares what the window shows with what the tables hold.
class DrawTest : public ApurixTest {
protected:
    // Apurix with the model chosen, the draw options set and, unless told otherwise, the draw
    // panel open.
    void prepare(const char* model, Mode mode)
    {
        // Only missing tables are copied, so a table a test already put in the folder is kept as
        // it is.
        for (const char* table : {"Cart1000.cds", "Cart10000.cds"})
            if (!QFile::exists(QString::fromLatin1(table)))
                copyFixture(table);
        start();
        chooseModel(model);
        // The system draw choice toggles (a second click returns to manual, as the all-zeros test
        // uses), so it is clicked once and only for the system modes.
        if (mode != Mode::Manual) {
            click(apurixControl::systemDrawChoice);
            click(mode == Mode::SystemAll ? apurixControl::allCardsButton
                                          : apurixControl::validatedOnlyButton);
        }
    }
    // Opening the panel builds the draw list from the cards validated at that moment, so tests
    // that validate first call prepare and click the draw button themselves.
    void openDraw(const char* model, Mode mode)
    {
        prepare(model, mode);
        click(apurixControl::drawButton);
        ASSERT_TRUE(shown(apurixControl::drawPanel));
    }
    // The batch and entry boxes are set once for all entries, then each entry (a card such as "57"
    // or a range such as "1-200") is validated; the default empty strings leave both boxes blank.
    void validateCards(std::initializer_list<QString> entries, const QString& lote = {},
                       const QString& lan = {})
    {
        click(apurixControl::validationButton);
        type(apurixControl::batchBox, lote);
        type(apurixControl::entryBox, lan);
        for (const QString& e : entries)
            validate(e);
        click(apurixControl::leaveValidationButton);
    }
    // Types the digits into the manual boxes, ten-thousands first as a number is read.
    void typeDigits(std::initializer_list<const char*> digits)
    {
        // Box numbers count down from the digit count: with {"0","4","2"} box 3 gets 0, box 2 gets
        // 4 and box 1, the units, gets 2, which reads 042.
        int box = int(digits.size());
        for (const char* d : digits)
            type(apurixControl::digitBox(box--), QString::fromLatin1(d));
    }

    // The card's numbers as the mixing table holds them.
    static std::vector<int> numbersOf(int card, int k, const QString& table = "Cart1000.cds")
    {
        // The table is opened afresh on every call; k is the count of numbers per card, 5 for
        // RB2005 and 3 for RB3333.
        Dataset cart(table);
        cart.setBuiltInData(fillBuiltinCart100);
        (void)cart.setIndexFieldNames(QStringLiteral("Cartela"));
        // A table that fails to open or a card that is not found gives an empty vector instead of
        // failing here; callers that need a card assert on what they get.
        if (!cart.open() || !cart.locate(u"Cartela", card))
            return {};
        // The numbers come in field order, the same order as the card's rows in the draw list,
        // which is what lets tests turn a card and a field into a row index.
        return mixedNumbers(cart, k).value_or(std::vector<int>{});
    }
    // The first card up to `cards` holding the number, 0 when none does.
    static int cardHolding(int number, int cards, int k, const QString& table = "Cart1000.cds")
    {
        // A linear scan from card 1 that reopens the table for each card; the lowest card holding
        // the number is returned, and 0 is the not-found value that callers rule out with
        // ASSERT_GT.
        for (int card = 1; card <= cards; ++card) {
            const auto numbers = numbersOf(card, k, table);
            if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
                return card;
        }
        return 0;
    }
    static QString numbersText(int card, int k, int d)
    {
        QStringList parts;
        for (int n : numbersOf(card, k))
            parts << formatNumber(n, d);
        // Each number is padded to d digits and the numbers are joined by two spaces, matching the
        // cardNumbers label exactly; with d 3, the numbers 7 and 42 read "007  042".
        return parts.join(QStringLiteral("  "));
    }
    // Spinning digit 1 is the units, so a number reads panel(3) + panel(2) + panel(1).
    QString panel(int digit) { return label(apurixControl::spinningDigit(digit)); }
};

} // namespace

TEST_F(DrawTest, SystemDrawAnimatesFromTheUnitsAndShowsTheCardOfTheNumberDrawn)
{
    // Opening the draw must replace this file: the checks below find 1000 rows with the list's own
    // five columns.
    copyFixture("Cart100.cds", "Lista.cds"); // a stale file of another layout
    openDraw("RB2005", Mode::SystemAll);
    EXPECT_FALSE(enabled(apurixControl::actions));
    EXPECT_FALSE(enabled(apurixControl::drawOptions));
    EXPECT_TRUE(shown(apurixControl::systemDrawBox));
    EXPECT_FALSE(shown(apurixControl::manualDrawBox));
    EXPECT_FALSE(shown(apurixControl::drawnCardBox));
    EXPECT_FALSE(shown(apurixControl::drawListProgress));
    // The bar's range is 200, RB2005's card count, while the list holds 1000 rows.
    EXPECT_EQ(control<QProgressBar>(apurixControl::drawListProgress)->maximum(), 200);
    // Three places, because RB2005's numbers go up to 1000, which is written as 000; places 4 and
    // 5 stay hidden.
    for (int place : {1, 2, 3})
        EXPECT_TRUE(shown(apurixControl::spinningDigit(place))) << place;
    EXPECT_FALSE(shown(apurixControl::spinningDigit(4)));
    EXPECT_FALSE(shown(apurixControl::spinningDigit(5)));

    // The list: every number of every card, in card order, also on disk.
    const TableRows list("Lista.cds");
    // 200 cards of 5 numbers give 1000 rows.
    ASSERT_EQ(list.rows.size(), 1000u);
    EXPECT_EQ(list.rows[0].keys(), (QStringList{"Cartela", "Lan", "Lote", "Numero", "Validada"}));
    const std::vector<int> card7 = numbersOf(7, 5);
    // Card 7's numbers take rows 30 to 34, because the (7 − 1) × 5 = 30 rows of cards 1 to 6 come
    // first.
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(list.rows[size_t(30 + j)]["Numero"].toInt(), card7[size_t(j)]);

    // Row 33 is card 7's third number.
    fake.random().queue({33});
    // The queued row index is 1-based (the first draw ranges over 1 to 1000), so 33 is zero-based
    // row 32 = 30 + 2, card 7's third number, written in three digits.
    const QString drawn = formatNumber(card7[2], 3);
    std::vector<std::array<QString, 3>> during; // the panels at each wait
    // The hook runs at each wait and records the three panels as they stand at that moment.
    fake.waiter().onDelay([&](int) { during.push_back({panel(1), panel(2), panel(3)}); });
    click(apurixControl::drawNumberButton);

    // 21 waits are 7 per digit over 3 digits; the units settle first, then the tens, then the
    // hundreds.
    ASSERT_EQ(fake.waiter().delays().size(), 21u);
    EXPECT_TRUE(std::all_of(fake.waiter().delays().begin(), fake.waiter().delays().end(),
                            [](int ms) { return ms == 80; }));
    // All panels are blank at the first wait, so the last number is cleared before the spinning
    // starts.
    EXPECT_EQ(during[0], (std::array<QString, 3>{"", "", ""}));
    // The 8th wait (index 7) follows the units' 7 waits: the units are final and the hundreds have
    // not yet begun.
    EXPECT_EQ(during[7][0], drawn.right(1)); // units shown before the tens start
    EXPECT_EQ(during[7][2], QString());
    // The 15th wait follows 2 × 7 = 14 waits, so by then the tens are final as well.
    EXPECT_EQ(during[14][1], drawn.mid(1, 1));
    EXPECT_EQ(during[14][2], QString());
    EXPECT_EQ(panel(3) + panel(2) + panel(1), drawn);
    // Three plays for the three digits settled.
    EXPECT_EQ(fake.sounds().played(), (QStringList{"cem.wav", "cem.wav", "cem.wav"}));
    const auto& draws = fake.random().draws();
    // 22 random calls: one for the row, then one digit from 0 to 9 for each of the 21 waits.
    ASSERT_EQ(draws.size(), 22u);
    EXPECT_EQ(draws[0].low, 1);
    EXPECT_EQ(draws[0].high, 1000);
    EXPECT_TRUE(std::all_of(draws.begin() + 1, draws.end(),
                            [](const SeededRandom::Draw& d) { return d.low == 0 && d.high == 9; }));

    // The manual boxes are filled with the drawn number too, with box 3 holding the hundreds.
    EXPECT_EQ(text(apurixControl::digitBox(3)) + text(apurixControl::digitBox(2)) +
                  text(apurixControl::digitBox(1)),
              drawn);
    EXPECT_TRUE(shown(apurixControl::drawnCardBox));
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("7"));
    // Under SystemAll with nothing validated, the card carries no mark and no batch line.
    EXPECT_EQ(label(apurixControl::validatedMark), QString());
    EXPECT_EQ(label(apurixControl::batchAndEntry), QString());
    EXPECT_EQ(label(apurixControl::cardNumbers), numbersText(7, 5, 3));
    // The button is enabled again once the animation has ended.
    EXPECT_TRUE(enabled(apurixControl::drawNumberButton));
}

// The files an earlier program left: model "250 cartelas com  4 centenas" drawn by the system
// among all cards, and eight validations, three of them in batch 3.
TEST_F(DrawTest, EarlierValidationsMarkTheCardsOfTheDraw)
{
    // No chooseModel call follows: the model and the draw options come from the copied files, and
    // clicking the draw button builds the list straight away.
    copyFixture("Modelo.cds");
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds");
    start();
    click(apurixControl::drawButton);
    const TableRows list("Lista.cds");
    ASSERT_EQ(list.rows.size(), 1000u);
    int marked = 0;
    for (const QVariantMap& row : list.rows)
        marked += row["Validada"].toString() == QStringLiteral("v");
    // Eight validated cards of four numbers each give 32 rows marked "v".
    EXPECT_EQ(marked, 8 * 4);

    struct Case {
        int card;
        const char* mark;
        const char* batchLine;
    };
    // Cards 57 and 200 were validated in batch 3 with their entries; card 30 was validated with no
    // batch line, and card 1 was not validated, so its mark is blank too.
    for (const Case& c :
         {Case{57, "v", "Lote: 3   Lançamento: 1"}, Case{200, "v", "Lote: 3   Lançamento: 3"},
          Case{30, "v", ""}, Case{1, "", ""}}) {
        // Rows are 1-based, in card order, four per card: card 57's last number is row (57 − 1) ×
        // 4 + 4 = 228, and card 1's is row 4.
        fake.random().queue({(c.card - 1) * 4 + 4}); // the card's last number
        click(apurixControl::drawNumberButton);
        EXPECT_EQ(label(apurixControl::drawnCard), QString::number(c.card));
        EXPECT_EQ(label(apurixControl::validatedMark), QString::fromUtf8(c.mark)) << c.card;
        EXPECT_EQ(label(apurixControl::batchAndEntry), QString::fromUtf8(c.batchLine)) << c.card;
        EXPECT_EQ(label(apurixControl::cardNumbers), numbersText(c.card, 4, 3)) << c.card;
    }
}

TEST_F(DrawTest, EmptyListCannotBeDrawnUntilTheDrawIsOpenedAgain)
{
    // RB1001 takes only validated cards here and none are validated, so the list file is written
    // but has no rows.
    openDraw("RB1001", Mode::SystemValidated);
    EXPECT_TRUE(TableRows("Lista.cds").opened);
    EXPECT_TRUE(TableRows("Lista.cds").rows.empty());
    // RB1001's numbers have two digits, so there is no third spinning place.
    EXPECT_FALSE(shown(apurixControl::spinningDigit(3)));
    fake.dialogs().expectInform(QStringLiteral("Valide cartelas"),
                                QStringLiteral("Não há cartelas para sortear."));
    click(apurixControl::drawNumberButton);
    // After the message the button is disabled and no animation starts; only reopening the draw,
    // which rebuilds the list, enables the button again.
    EXPECT_FALSE(enabled(apurixControl::drawNumberButton));
    EXPECT_TRUE(fake.waiter().delays().empty());
    click(apurixControl::leaveDrawButton);
    EXPECT_FALSE(shown(apurixControl::drawPanel));
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_TRUE(enabled(apurixControl::drawOptions));
    click(apurixControl::drawButton);
    EXPECT_TRUE(enabled(apurixControl::drawNumberButton));
}

TEST_F(DrawTest, ValidatedCardShowsItsMarkAndBatchLine)
{
    // prepare is used instead of openDraw because the validations must exist before the list is
    // built.
    prepare("RB2005", Mode::SystemValidated);
    validateCards({"57"}, "3", "7");
    validateCards({"60-61"});
    click(apurixControl::drawButton);
    // Cards 57, 60 and 61, five numbers each.
    ASSERT_EQ(TableRows("Lista.cds").rows.size(), 15u); // only validated cards take part

    // Rows follow card order: rows 1 to 5 are card 57, 6 to 10 card 60 and 11 to 15 card 61.
    fake.random().queue({2}); // card 57's second number
    click(apurixControl::drawNumberButton);
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("57"));
    EXPECT_EQ(label(apurixControl::validatedMark), QStringLiteral("v"));
    EXPECT_EQ(label(apurixControl::batchAndEntry), QStringLiteral("Lote: 3   Lançamento: 7"));
    EXPECT_EQ(label(apurixControl::cardNumbers), numbersText(57, 5, 3));

    fake.random().queue({6}); // card 60: validated in a group, no batch line
    click(apurixControl::drawNumberButton);
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("60"));
    EXPECT_EQ(label(apurixControl::validatedMark), QStringLiteral("v"));
    EXPECT_EQ(label(apurixControl::batchAndEntry), QString());
}

TEST_F(DrawTest, ManualSearchJoinsTheVisibleBoxesAndFindsTheCard)
{
    prepare("RB2005", Mode::Manual);
    validateCards({"1-200"}, "3", "7"); // every card validated, in a group
    click(apurixControl::drawButton);
    EXPECT_FALSE(shown(apurixControl::systemDrawBox));
    EXPECT_TRUE(shown(apurixControl::manualDrawBox));
    // Three boxes for RB2005's three-digit numbers.
    EXPECT_TRUE(shown(apurixControl::digitBox(3)));
    EXPECT_FALSE(shown(apurixControl::digitBox(4)));

    typeDigits({"0", "4", "2"});
    // 042 stands for the number 42; every card is validated, so the card found carries the mark.
    click(apurixControl::findCardButton);
    const int card = cardHolding(42, 200, 5);
    ASSERT_GT(card, 0);
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(card));
    EXPECT_EQ(label(apurixControl::validatedMark), QStringLiteral("v"));
    EXPECT_EQ(label(apurixControl::cardNumbers), numbersText(card, 5, 3));
    // The manual search makes no random draws.
    EXPECT_TRUE(fake.random().draws().empty());

    // Blank boxes on the left are leading zeros: tens 1 and units 5 look for 015.
    typeDigits({" ", "1", "5"});
    click(apurixControl::findCardButton);
    // Box 3 is blank, box 2 holds 1 and box 1 holds 5, so the search is for 15.
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(cardHolding(15, 200, 5)));

    // Enter in a digit box searches, as the button does.
    ASSERT_NE(cardHolding(42, 200, 5), cardHolding(15, 200, 5));
    // The assert above guarantees that the card shown changes from the one found for 015, so it
    // can be seen that the search on Enter ran.
    typeDigits({"0", "4", "2"});
    // Enter first cuts the tens box down to "4", so the search still reads 042.
    type(apurixControl::digitBox(2), QStringLiteral("45"));
    pressEnter(apurixControl::digitBox(2));
    EXPECT_EQ(text(apurixControl::digitBox(2)), QStringLiteral("4"));
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(cardHolding(42, 200, 5)));

    // A box keeps only its first character when left.
    type(apurixControl::digitBox(2), QStringLiteral(" 45 "));
    // With " 45 " the box keeps 4, so blanks are dropped before the first character is kept; a box
    // of only blanks is left empty.
    leave(apurixControl::digitBox(2));
    EXPECT_EQ(text(apurixControl::digitBox(2)), QStringLiteral("4"));
    type(apurixControl::digitBox(1), QStringLiteral("   "));
    leave(apurixControl::digitBox(1));
    EXPECT_EQ(text(apurixControl::digitBox(1)), QString());
}

TEST_F(DrawTest, ManualSearchOfNoCardsNumberOrOfLettersShowsFora)
{
    openDraw("RB3333", Mode::Manual); // 333 cards of 3 numbers: one number is on no card
    // Index 0 is unused; the numbers run from 1 to 1000.
    std::vector<bool> onCard(1001, false);
    for (int card = 1; card <= 333; ++card)
        for (int n : numbersOf(card, 3))
            onCard[size_t(n)] = true;
    // 333 cards × 3 = 999 numbers cannot cover 1000 values, so there is a gap; find returns index
    // 1001 only when there is none, which the assert rules out.
    const int missing = int(std::find(onCard.begin() + 1, onCard.end(), false) - onCard.begin());
    ASSERT_LE(missing, 1000);
    // The missing number in three digits, with 1000 written as 000, split into one digit per box
    // from the hundreds down.
    const QString digits = formatNumber(missing, 3);
    typeDigits(
        {qPrintable(digits.mid(0, 1)), qPrintable(digits.mid(1, 1)), qPrintable(digits.mid(2, 1))});
    click(apurixControl::findCardButton);
    // A number on no card shows "Fora" and clears the mark, the numbers and the batch line.
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("Fora"));
    EXPECT_EQ(label(apurixControl::validatedMark), QString());
    EXPECT_EQ(label(apurixControl::cardNumbers), QString());
    EXPECT_EQ(label(apurixControl::batchAndEntry), QString());

    // Anything but digits, no digit at all, or a blank box after a digit (1, blank, 5 is not
    // 015): a message, and the card stays "Fora".
    for (auto typed : {std::array<const char*, 3>{"0", "a", "2"},
                       {"", "", ""},
                       {"-", "1", "2"},
                       {"1", " ", "5"},
                       {"1", "5", ""}}) {
        // Each case reads hundreds|tens|units; {"1","5",""} fails because the units box is blank
        // after digits, unlike the leading blanks accepted in the previous test.
        SCOPED_TRACE(std::string(typed[0]) + "|" + typed[1] + "|" + typed[2]);
        typeDigits({"0", "4", "2"});
        click(apurixControl::findCardButton); // a card is shown first
        // "Fora" afterwards shows that bad input clears the card shown before instead of leaving
        // it in place.
        typeDigits({typed[0], typed[1], typed[2]});
        fake.dialogs().expectInform(
            QStringLiteral("Sorteio manual"),
            QStringLiteral("Digite o número sorteado com algarismos de 0 a 9, um em cada casa."));
        click(apurixControl::findCardButton);
        // verify() fails the case if the expected message was not shown.
        fake.dialogs().verify();
        EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("Fora"));
        EXPECT_EQ(label(apurixControl::cardNumbers), QString());
    }
}

TEST_F(DrawTest, NumberWrittenWithAllZerosIsFoundLikeAnyOther)
{
    openDraw("RB2005", Mode::SystemAll);
    const int card = cardHolding(1000, 200, 5); // 1000 is written 000
    ASSERT_GT(card, 0);
    const std::vector<int> numbers = numbersOf(card, 5);
    // The zero-based position of 1000 on the card.
    const int field = int(std::find(numbers.begin(), numbers.end(), 1000) - numbers.begin());
    // The card's row, 1-based: for card 12 and position 2 it is 11 × 5 + 2 + 1 = 58.
    fake.random().queue({(card - 1) * 5 + field + 1});
    click(apurixControl::drawNumberButton);
    // In the panels, 1000 is shown as 000.
    EXPECT_EQ(panel(3) + panel(2) + panel(1), QStringLiteral("000"));
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(card));

    click(apurixControl::leaveDrawButton);
    click(apurixControl::systemDrawChoice); // manual
    click(apurixControl::drawButton);
    // 000 searches for 1000 and finds the same card as the system draw did.
    typeDigits({"0", "0", "0"});
    click(apurixControl::findCardButton);
    EXPECT_EQ(label(apurixControl::drawnCard), QString::number(card));
}

TEST_F(DrawTest, CardsValidatedAfterLeavingTheDrawTakePartWhenItOpensAgain)
{
    prepare("RB2005", Mode::SystemValidated);
    validateCards({"5"});
    click(apurixControl::drawButton);
    // Only card 5's five rows.
    EXPECT_EQ(TableRows("Lista.cds").rows.size(), 5u);
    click(apurixControl::leaveDrawButton);
    validateCards({"9"});
    // Reopening rebuilds the list with card 9 added, giving 10 rows.
    click(apurixControl::drawButton);
    EXPECT_EQ(TableRows("Lista.cds").rows.size(), 10u);
    // Rows 6 to 10 belong to card 9, so row 7 is its second number.
    fake.random().queue({7});
    click(apurixControl::drawNumberButton);
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("9"));
    EXPECT_EQ(label(apurixControl::cardNumbers), numbersText(9, 5, 3));
}

TEST_F(DrawTest, DigitBoxesFollowTheWidthOfTheModelsNumbers)
{
    struct Case {
        const char* model;
        int digits;
    };
    // Widths: RB1001 has two digits, RB2005 three and RB20005 four.
    for (const Case& c : {Case{"RB1001", 2}, Case{"RB2005", 3}, Case{"RB20005", 4}}) {
        SCOPED_TRACE(c.model);
        openDraw(c.model, Mode::SystemAll);
        for (int d = 1; d <= 5; ++d) {
            // isVisibleTo its box rather than isVisible: in system mode the manual box is hidden,
            // yet its digit boxes must still follow the width.
            EXPECT_EQ(control<QWidget>(apurixControl::spinningDigit(d))
                          ->isVisibleTo(control<QWidget>(apurixControl::systemDrawBox)),
                      d <= c.digits)
                << d;
            EXPECT_EQ(control<QWidget>(apurixControl::digitBox(d))
                          ->isVisibleTo(control<QWidget>(apurixControl::manualDrawBox)),
                      d <= c.digits)
                << d;
        }
        // The window and the model file are dropped so that the next case starts afresh and
        // chooses its own model.
        form.reset();
        QFile::remove("Modelo.cds");
    }
}

TEST_F(DrawTest, LeavingDuringTheAnimationLetsItFinishOnTheHiddenPanel)
{
    openDraw("RB2005", Mode::SystemAll);
    // Row 1 is card 1's first number.
    fake.random().queue({1});
    fake.waiter().onDelay([&](int) {
        // At the third wait the panel is left while the animation is still running.
        if (fake.waiter().delays().size() == 3)
            click(apurixControl::leaveDrawButton);
    });
    click(apurixControl::drawNumberButton);
    EXPECT_FALSE(shown(apurixControl::drawPanel));
    EXPECT_TRUE(enabled(apurixControl::actions));
    // All 21 waits still happen, and the result is written to the hidden panel.
    EXPECT_EQ(fake.waiter().delays().size(), 21u);
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("1"));
    EXPECT_TRUE(enabled(apurixControl::drawNumberButton));
}

TEST_F(DrawTest, ADrawRunningShutsOutEveryOtherActionUntilItEnds)
{
    openDraw("RB2005", Mode::SystemAll);
    fake.random().queue({1});
    bool actionsDuring = true;
    bool optionsDuring = true;
    bool panelsDuring = true;
    fake.waiter().onDelay([&](int) {
        // The hook acts only once, at the third wait.
        if (fake.waiter().delays().size() != 3)
            return;
        click(apurixControl::leaveDrawButton);
        actionsDuring = enabled(apurixControl::actions);
        optionsDuring = enabled(apurixControl::drawOptions);
        // Nothing else starts meanwhile, however it is asked for (the buttons are disabled, so
        // their signal is sent straight): no second list, no second animation sharing the
        // digits, no validation, no reset question.
        for (const char* button : {apurixControl::drawButton, apurixControl::drawNumberButton,
                                   apurixControl::validationButton, apurixControl::startOverButton})
            emit control<QAbstractButton>(button)->clicked();
        // After leaving, neither the draw panel nor the validation panel may open again in
        // response to the emitted signals.
        panelsDuring = shown(apurixControl::drawPanel) || shown(apurixControl::validationPanel);
    });
    click(apurixControl::drawNumberButton);
    EXPECT_FALSE(actionsDuring);
    EXPECT_FALSE(optionsDuring);
    EXPECT_FALSE(panelsDuring);
    EXPECT_EQ(fake.waiter().delays().size(), 21u) << "one animation only";
    EXPECT_EQ(fake.random().draws().size(), 22u) << "one row and 21 spinning digits";
    EXPECT_TRUE(enabled(apurixControl::actions)) << "the actions come back when the draw ends";
    EXPECT_TRUE(enabled(apurixControl::drawOptions));
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("1"));
}

TEST_F(DrawTest, ClosingTheWindowDuringTheDrawClosesItOnceTheDrawEnds)
{
    openDraw("RB2005", Mode::SystemAll);
    fake.random().queue({6});
    int closed = 0;
    // Counts the emissions of the window's closed signal.
    QObject::connect(form.get(), &ApurixWindow::closed, [&] { ++closed; });
    int closedDuring = -1;
    fake.waiter().onDelay([&](int) {
        // close() is called at the second wait, and closedDuring records whether closed was
        // emitted straight away.
        if (fake.waiter().delays().size() == 2) {
            form->close();
            closedDuring = closed;
        }
    });
    click(apurixControl::drawNumberButton);
    // closed is not emitted during the draw, and exactly once after it.
    EXPECT_EQ(closedDuring, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fake.waiter().delays().size(), 21u);
    // With five rows per card, row 6 is card 2's first number.
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("2"));
}

TEST_F(DrawTest, ANewDrawClearsTheLastResultWhileTheDigitsSpin)
{
    prepare("RB2005", Mode::SystemAll);
    // Card 1 is validated with a batch, so all four result labels have text before the second
    // draw.
    validateCards({"1"}, "3", "7");
    click(apurixControl::drawButton);
    fake.random().queue({1});
    click(apurixControl::drawNumberButton);
    ASSERT_EQ(label(apurixControl::drawnCard), QStringLiteral("1"));
    ASSERT_EQ(label(apurixControl::validatedMark), QStringLiteral("v"));
    ASSERT_FALSE(label(apurixControl::batchAndEntry).isEmpty());

    QStringList during;
    // The labels are captured at the first wait only.
    fake.waiter().onDelay([&](int) {
        if (during.isEmpty())
            during << label(apurixControl::drawnCard) << label(apurixControl::validatedMark)
                   << label(apurixControl::cardNumbers) << label(apurixControl::batchAndEntry)
                   << (shown(apurixControl::drawnCardBox) ? "shown" : "");
    });
    // Row 11 is card 3's first number.
    fake.random().queue({11});
    click(apurixControl::drawNumberButton);
    // Five empty strings: the four labels are cleared and the card box is hidden while the digits
    // spin.
    EXPECT_EQ(during, QStringList(5, QString()));
    EXPECT_EQ(label(apurixControl::drawnCard), QStringLiteral("3"));
}

TEST_F(DrawTest, ValidationsHeldInMemoryTakePartWhenTheirFileIsGone)
{
    prepare("RB2005", Mode::SystemValidated);
    // The two validations are held in memory and written to ValRifa.cds, which is then deleted.
    validateCards({"3", "5"});
    ASSERT_TRUE(QFile::remove("ValRifa.cds"));
    fake.dialogs().expectWarn(apurix,
                              QStringLiteral("O arquivo ValRifa.cds não está na pasta. O sorteio "
                                             "usa as 2 validações que o programa tem na memória. "
                                             "O arquivo foi gravado de novo."));
    click(apurixControl::drawButton);
    ASSERT_TRUE(shown(apurixControl::drawPanel));
    TableRows list("Lista.cds");
    // Cards 3 and 5, five rows each, in card order.
    ASSERT_EQ(list.rows.size(), 10u);
    EXPECT_EQ(list.rows.front()["Cartela"].toInt(), 3);
    EXPECT_EQ(list.rows.back()["Cartela"].toInt(), 5);
    EXPECT_EQ(list.rows.back()["Validada"].toString(), QStringLiteral("v"));
    // The file is written again with the two validations.
    EXPECT_EQ(TableRows("ValRifa.cds").rows.size(), 2u);
}

// The system draw takes every row with the same chance: a chi-square test of the cards drawn
// over many draws of a seeded generator.
TEST_F(DrawTest, SystemDrawIsUniformOverTheCards)
{
    openDraw("RB1001", Mode::SystemAll); // 100 cards, one number each
    // 20000 draws over 100 cards expect 200 draws per card.
    constexpr int draws = 20000;
    constexpr int cards = 100;
    std::vector<int> seen(cards + 1, 0);
    for (int i = 0; i < draws; ++i) {
        click(apurixControl::drawNumberButton);
        // A label that is not a card number parses as 0 and lands in seen[0], which must stay
        // zero.
        ++seen[size_t(label(apurixControl::drawnCard).toInt())];
    }
    EXPECT_EQ(seen[0], 0);
    const double expected = double(draws) / cards;
    double chi2 = 0;
    for (int card = 1; card <= cards; ++card)
        chi2 += std::pow(seen[size_t(card)] - expected, 2) / expected;
    // 99 degrees of freedom: 148.2 is exceeded by chance once in a thousand.
    EXPECT_LT(chi2, 148.2);
    // Every card was drawn at least once.
    EXPECT_GT(*std::min_element(seen.begin() + 1, seen.end()), 0);
}
