// Validation of sold cards: single cards with batch and entry numbers, groups, the limit of the
// model, taking a card out, and the file on disk after every entry.
#include "ApurixFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "MixingTable.h"
#include "Validation.h"
#include "ValidationTable.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

using namespace zelvora;

namespace {

// The exact texts the fake dialogs must receive; a dialog showing any other wording fails the test
// that expects it.
const QString outOfRange = QStringLiteral("Só pode validar cartela até o limite do modelo.");
const QString pairTaken = QStringLiteral("Lote/Lançamento já existe. Cartela não validada.");
const QString batchFull = QStringLiteral("Lote já chegou a 100 cartelas. Inicia novo lote?");

// Builds the exclusion question from the batch and entry of the earlier record; the tests pass "0"
// for cards recorded by a group, the typed numbers for a single card, and "Indefinido" where the
// stored fields are null.
QString excludeQuestion(const QString& lote, const QString& lan)
{
    return QStringLiteral("Cartela já validada no lote %1 lançamento %2. Exclui da validação?")
        .arg(lote, lan);
}

// Fixture whose helpers read ValRifa.cds straight from disk, so each check sees what the program
// wrote and not only what the window shows.
class ValidationTest : public ApurixTest {
protected:
    // Apurix with the model chosen and the validation panel open.
    void openValidation(const char* model = "RB2005")
    {
        // The mixing table is copied before start so it is in the folder when the model is chosen;
        // a failed assertion here returns only from this helper, and the calling test goes on
        // after it.
        copyFixture("Cart1000.cds");
        start();
        chooseModel(model);
        click(apurixControl::validationButton);
        ASSERT_TRUE(shown(apurixControl::validationPanel));
    }
    // Types into the Lote and Lan boxes; an empty string leaves a box empty, which later tests use
    // for "no batch".
    void batch(const QString& lote, const QString& lan)
    {
        type(apurixControl::batchBox, lote);
        type(apurixControl::entryBox, lan);
    }

    // The validation records on disk, by card.
    std::map<int, QVariantMap> onDisk()
    {
        // Keyed by Cartela, so size() counts distinct cards, a second row for the same card would
        // replace the first, and iteration runs in ascending card order.
        std::map<int, QVariantMap> byCard;
        for (const QVariantMap& row : TableRows("ValRifa.cds").rows)
            byCard[row["Cartela"].toInt()] = row;
        return byCard;
    }
    // Cards come out in ascending order because std::map iterates that way, so tests compare
    // against sorted vectors whatever order the rows have on disk.
    std::vector<int> cardsOnDisk()
    {
        std::vector<int> cards;
        for (const auto& [card, row] : onDisk())
            cards.push_back(card);
        return cards;
    }

    // The card's numbers as the mixing table holds them.
    static std::vector<int> numbersOf(const QString& table, int card, int k)
    {
        Dataset cart(table);
        cart.setBuiltInData(fillBuiltinCart100); // used only while Cart100.cds is not written
        (void)cart.setIndexFieldNames(QStringLiteral("Cartela"));
        if (!cart.open() || !cart.locate(u"Cartela", card))
            return {};
        // When mixedNumbers yields nothing, value_or gives the empty vector.
        return mixedNumbers(cart, k).value_or(std::vector<int>{});
    }
};

} // namespace

// A single card typed with batch 3 and entry 7 is recorded at once with those numbers and its five
// mixed numbers, one beep plays, and no question is asked; the entry box goes from 7 to 8, the
// batch box keeps 3, and the card box is cleared.
TEST_F(ValidationTest, CardTypedAloneIsRecordedWithItsBatchNumbersAndTheEntryAdvances)
{
    openValidation();
    batch("3", "7");
    validate("57");

    const auto records = onDisk(); // on disk at once
    ASSERT_EQ(records.size(), 1u);
    const QVariantMap r = records.at(57);
    EXPECT_EQ(r["Lote"].toInt(), 3);
    EXPECT_EQ(r["Lan"].toInt(), 7);
    // The numbers expected in N1 to N5 come from the same mixing table the program uses, each
    // formatted to three digits.
    const std::vector<int> numbers = numbersOf("Cart1000.cds", 57, 5);
    ASSERT_EQ(numbers.size(), 5u);
    QStringList parts;
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(r[QStringLiteral("N%1").arg(j + 1)].toString(),
                  formatNumber(numbers[size_t(j)], 3));
        parts << formatNumber(numbers[size_t(j)], 3);
    }
    // Texto is the five formatted numbers joined by two spaces, the same strings as N1 to N5 in
    // order.
    EXPECT_EQ(r["Texto"].toString(), parts.join(QStringLiteral("  ")));
    EXPECT_EQ(fake.sounds().played(), QStringList{QStringLiteral("beep.wav")});
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("8"));
    EXPECT_EQ(text(apurixControl::batchBox), QStringLiteral("3"));
    EXPECT_EQ(label(apurixControl::lastValidated), QStringLiteral("57"));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("1"));
    EXPECT_EQ(text(apurixControl::cardBox), QString());
    EXPECT_TRUE(fake.dialogs().prompts().empty());
}

// Entry 100 closes a batch: the card is written first, then the new-batch question comes with Yes
// as its default, and Yes moves batch 3 to 4 and entry 100 back to 1.
TEST_F(ValidationTest, HundredthEntryWritesTheFileAndOffersTheNextBatch)
{
    openValidation();
    batch("3", "100");
    fake.dialogs().expectYesNo(QStringLiteral("Término de lote"), batchFull, true);
    validate("10");
    EXPECT_TRUE(fake.dialogs().prompts().back().defaultYes);
    EXPECT_EQ(onDisk().at(10)["Lan"].toInt(), 100);
    // The hundredth entry plays cem.wav twice and no beep.
    EXPECT_EQ(fake.sounds().played(), (QStringList{"cem.wav", "cem.wav"}));
    EXPECT_EQ(text(apurixControl::batchBox), QStringLiteral("4"));
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("1"));
    // The grid shows the hundredth entry as the current record.
    auto* grid = control<QTableView>(apurixControl::validationGrid);
    // Column 0 of the grid's current row is the Cartela value, so the current record is card 10.
    EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toInt(), 10);

    // Answered No, the entries go on past 100 and the question comes with every card.
    batch("5", "100");
    fake.dialogs().expectYesNo(QStringLiteral("Término de lote"), batchFull, false);
    validate("11");
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("101"));
    fake.dialogs().expectYesNo(QStringLiteral("Término de lote"), batchFull, false);
    validate("12");
    EXPECT_EQ(onDisk().at(12)["Lan"].toInt(), 101);
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("102"));
    EXPECT_EQ(text(apurixControl::batchBox), QStringLiteral("5"));
}

TEST_F(ValidationTest, GroupRecordsEveryCardNotYetValidatedWithoutBatchNumbers)
{
    openValidation();
    batch("3", "7");
    validate("35");
    const int soundsBefore = int(fake.sounds().played().size());
    // Range 30-47 holds 18 cards; card 35 was already recorded with batch 3, so 17 new rows get
    // Lote and Lan 0 and the count label reads 18.
    validate("30-47");
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                                               43, 44, 45, 46, 47}));
    const auto records = onDisk();
    EXPECT_EQ(records.at(35)["Lote"].toInt(), 3); // validated before: passed over
    for (int card = 30; card <= 47; ++card) {
        if (card == 35)
            continue;
        EXPECT_EQ(records.at(card)["Lote"].toInt(), 0) << card;
        EXPECT_EQ(records.at(card)["Lan"].toInt(), 0) << card;
    }
    // A group plays no sound, and the entry box keeps 8, the value it took after card 35.
    EXPECT_EQ(int(fake.sounds().played().size()), soundsBefore);
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("8"));
    EXPECT_EQ(label(apurixControl::lastValidated), QStringLiteral("47"));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("18"));

    // Every card of the range validated already: nothing recorded, last validated 0.
    validate("40-47");
    EXPECT_EQ(label(apurixControl::lastValidated), QStringLiteral("0"));
    EXPECT_EQ(onDisk().size(), 18u);
    EXPECT_TRUE(fake.dialogs().prompts().empty());
}

// Each entry names only card 47: a reversed range, a missing end and an unreadable end all record
// it alone as a group. Every pass ends by resetting the form and removing the files and journal,
// so the next openValidation starts from an empty folder.
TEST_F(ValidationTest, EntriesNamingOneCardWithAHyphenActAsAGroup)
{
    for (const char* entry : {"47-30", "47-", "47-x"}) {
        SCOPED_TRACE(entry);
        openValidation();
        batch("3", "7");
        const qsizetype soundsBefore = fake.sounds().played().size();
        validate(QString::fromLatin1(entry));
        // Recorded as a group: Lote 0, no sound, and the entry box still reads 7.
        EXPECT_EQ(cardsOnDisk(), std::vector<int>{47});
        EXPECT_EQ(onDisk().at(47)["Lote"].toInt(), 0);
        EXPECT_EQ(fake.sounds().played().size(), soundsBefore);
        EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("7"));
        EXPECT_EQ(label(apurixControl::lastValidated), QStringLiteral("47"));

        // Again: the one card it names is validated, so the exclusion question comes.
        fake.dialogs().expectYesNo(QStringLiteral("Exclusão de cartela"), excludeQuestion("0", "0"),
                                   false);
        validate(QString::fromLatin1(entry));
        EXPECT_EQ(fake.sounds().played().size(), soundsBefore + 1);
        EXPECT_EQ(fake.sounds().played().last(), QStringLiteral("validada.wav"));
        fake.dialogs().verify();
        form.reset();
        QFile::remove("Modelo.cds");
        QFile::remove("ValRifa.cds");
        QFile::remove("Cart1000.cds");
        removeJournalEverywhere();
    }
}

TEST_F(ValidationTest, EntriesThatNameNoCardDoNothing)
{
    openValidation();
    batch("3", "7");
    // A negative number, zero, letters and an empty box name no card, so each entry is ignored
    // silently and stays in the box.
    for (const char* entry : {"-5", "0", "abc", ""}) {
        validate(QString::fromLatin1(entry));
        EXPECT_EQ(text(apurixControl::cardBox), QString::fromLatin1(entry))
            << entry; // left in the box
    }
    // The file opens but holds no rows, so the empty result below does not come from a missing
    // file.
    EXPECT_TRUE(TableRows("ValRifa.cds").opened);
    EXPECT_TRUE(onDisk().empty());
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("7"));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("0"));
    EXPECT_TRUE(fake.sounds().played().isEmpty());
    EXPECT_TRUE(fake.dialogs().prompts().empty());
}

TEST_F(ValidationTest, EntriesHoldingMoreThanOneCardOrRangeAreRefusedWithAMessage)
{
    openValidation();
    batch("3", "7");
    // Three cards, a second bound with a letter inside it, and two numbers split by a space all
    // get the same message; nothing is recorded and the box text stays for correction.
    for (const char* entry : {"126-127-128", "30-4x7", "126 127"}) {
        SCOPED_TRACE(entry);
        fake.dialogs().expectInform(
            QStringLiteral("Cartela não validada"),
            QStringLiteral("Digite o número de uma cartela (ex. 57) ou a cartela "
                           "inicial e a final de um grupo, separadas por um "
                           "hífen (ex. 30-47). Nada foi validado."));
        validate(QString::fromLatin1(entry));
        fake.dialogs().verify();
        EXPECT_EQ(text(apurixControl::cardBox), QString::fromLatin1(entry)); // left to be corrected
    }
    EXPECT_TRUE(onDisk().empty());
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("7"));
    EXPECT_TRUE(fake.sounds().played().isEmpty());
}

// RB2005 accepts cards 1 to 200. A lone 201 is refused before anything is written; the group
// 195-205 writes 195 to 200 and then stops at 201, keeping those rows, while the counters keep
// their earlier values: count 0 and last validated empty.
TEST_F(ValidationTest, CardsAboveTheModelStopTheEntryAndKeepWhatWasRecorded)
{
    openValidation();
    fake.dialogs().expectInform(QStringLiteral("Cartela acima do limite"), outOfRange);
    validate("201");
    EXPECT_TRUE(onDisk().empty());
    EXPECT_EQ(text(apurixControl::cardBox), QStringLiteral("201"));

    fake.dialogs().expectInform(QStringLiteral("Cartela acima do limite"), outOfRange);
    validate("195-205");
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{195, 196, 197, 198, 199, 200})); // on disk already
    EXPECT_EQ(text(apurixControl::cardBox), QStringLiteral("195-205"));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("0")); // counters as they were
    EXPECT_EQ(label(apurixControl::lastValidated), QString());
}

// Typing a validated card again asks whether to take it out, naming its stored batch 3 and entry
// 7, with No as the default. No keeps the card and clears the box; Yes removes the row from disk
// and from the grid.
TEST_F(ValidationTest, CardTypedAgainCanBeTakenOut)
{
    openValidation();
    batch("3", "7");
    validate("57");
    batch("3", "8");

    fake.dialogs().expectYesNo(QStringLiteral("Exclusão de cartela"), excludeQuestion("3", "7"),
                               false);
    validate("57");
    EXPECT_FALSE(fake.dialogs().prompts().back().defaultYes);
    EXPECT_EQ(fake.sounds().played().last(), QStringLiteral("validada.wav"));
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});
    EXPECT_EQ(text(apurixControl::cardBox), QString());

    fake.dialogs().expectYesNo(QStringLiteral("Exclusão de cartela"), excludeQuestion("3", "7"),
                               true);
    validate("57");
    EXPECT_TRUE(cardsOnDisk().empty()); // taken out on disk too
    // After Yes the count label still shows 1 and the entry box 8, since neither answer advances
    // the entry.
    EXPECT_EQ(label(apurixControl::validatedCount),
              QStringLiteral("1")); // refreshed by the next full entry
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("8"));
    EXPECT_EQ(control<QTableView>(apurixControl::validationGrid)->model()->rowCount(), 0);

    // Validated again, it takes the entry number the box shows now.
    validate("57");
    // Recorded again, the card takes entry 8, the value the box held all along, and the count
    // label is still 1.
    EXPECT_EQ(onDisk().at(57)["Lan"].toInt(), 8);
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("1"));
}

TEST_F(ValidationTest, BatchNumbersThatCannotBeReadAreUndefinedInTheQuestion)
{
    // ValRifa.cds is written by hand before start with card 9 and null Lote and Lan, so the
    // exclusion question must show "Indefinido" for both; the dialog expectation is this test's
    // only check.
    copyFixture("Cart1000.cds");
    {
        Dataset val(QStringLiteral("ValRifa.cds"));
        ASSERT_TRUE(val.createDataset(validationFields()));
        ASSERT_TRUE(val.append());
        val.setInt(u"Cartela", 9); // Lote and Lan left null
        ASSERT_TRUE(val.close());
    }
    start();
    chooseModel("RB2005");
    click(apurixControl::validationButton);
    fake.dialogs().expectYesNo(QStringLiteral("Exclusão de cartela"),
                               excludeQuestion("Indefinido", "Indefinido"), false);
    validate("9");
}

// With a batch given, a batch and entry pair already used is refused under the exclusion title:
// single card 58 is not recorded and stays in the box, and group 60-62 stops before its first
// card. With an empty batch or batch 0 the pair is not checked, so 58 and 59 both get Lan 7, and
// the entry box stays at 7.
TEST_F(ValidationTest, BatchAndEntryPairIsNotRecordedTwice)
{
    openValidation();
    batch("3", "7");
    validate("57");
    batch("3", "7");
    fake.dialogs().expectInform(QStringLiteral("Exclusão de cartela"), pairTaken);
    validate("58");
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});
    EXPECT_EQ(text(apurixControl::cardBox), QStringLiteral("58"));
    // A group with that pair in the boxes stops as well, before its first card.
    fake.dialogs().expectInform(QStringLiteral("Exclusão de cartela"), pairTaken);
    validate("60-62");
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});
    // Without a batch there is no pair to check.
    batch("", "7");
    validate("58");
    batch("0", "7");
    validate("59");
    EXPECT_EQ(onDisk().at(58)["Lote"].toInt(), 0);
    EXPECT_EQ(onDisk().at(58)["Lan"].toInt(), 7);
    EXPECT_EQ(onDisk().at(59)["Lan"].toInt(), 7);
    EXPECT_EQ(text(apurixControl::entryBox),
              QStringLiteral("7")); // does not advance without a batch
}

// An entry box of "x" reads as 0, so the card is recorded with Lan 0 and the box then advances to
// 0 + 1 = 1.
TEST_F(ValidationTest, EntryBoxThatIsNotANumberCountsAsZeroAndThenShowsOne)
{
    openValidation();
    batch("2", "x");
    validate("5");
    EXPECT_EQ(onDisk().at(5)["Lote"].toInt(), 2);
    EXPECT_EQ(onDisk().at(5)["Lan"].toInt(), 0);
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("1"));
}

// RB1001 has one number per card, taken from the built-in Cart100.cds table and formatted to two
// digits; N2 to N5 stay empty, and Texto is just N1.
TEST_F(ValidationTest, OneNumberModelFillsOnlyTheFirstNumber)
{
    start();
    chooseModel("RB1001"); // its mixing table is built in
    click(apurixControl::validationButton);
    validate("100");
    const QVariantMap r = onDisk().at(100);
    const std::vector<int> numbers = numbersOf("Cart100.cds", 100, 1);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(r["N1"].toString(), formatNumber(numbers[0], 2));
    EXPECT_EQ(r["Texto"].toString(), r["N1"].toString());
    for (const char* empty : {"N2", "N3", "N4", "N5"})
        EXPECT_TRUE(r[empty].toString().isEmpty()) << empty;
}

// With a ValRifa.cds already on disk, the eight earlier records appear when the panel opens,
// sorted by card. The grid has four fixed titles and widths, is read only, and right-aligns the
// card column. The actions stay disabled while the panel is shown, and the last-validated label
// stays empty until an entry is made.
TEST_F(ValidationTest, EarlierValidationsShowInTheGridInCardOrder)
{
    copyFixture("Modelo.cds"); // 250 cartelas com  4 centenas
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds");
    start();
    EXPECT_TRUE(form->tables.validations.isOpen()); // opened with the draw options
    click(apurixControl::validationButton);
    EXPECT_FALSE(enabled(apurixControl::actions));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("8"));
    EXPECT_EQ(label(apurixControl::lastValidated), QString());

    auto* grid = control<QTableView>(apurixControl::validationGrid);
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 8);
    ASSERT_EQ(model->columnCount(), 4);
    const char* titles[] = {"Cartela", "Lote", "Lan", "Números da cartela"};
    const int widths[] = {50, 46, 34, 250};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
        EXPECT_EQ(grid->columnWidth(c), widths[c]);
    }
    std::vector<int> cards;
    for (int r = 0; r < model->rowCount(); ++r)
        cards.push_back(model->index(r, 0).data().toInt());
    EXPECT_EQ(cards, (std::vector<int>{12, 30, 31, 32, 33, 34, 57, 200}));
    // Row 6 is card 57, stored with batch 3 and entry 1; its numbers column matches Texto of the
    // seventh row read from the file.
    EXPECT_EQ(model->index(6, 1).data().toInt(), 3);
    EXPECT_EQ(model->index(6, 2).data().toInt(), 1);
    EXPECT_EQ(model->index(6, 3).data().toString(),
              TableRows("ValRifa.cds").rows[6]["Texto"].toString());
    // Only the AlignRight bit is compared, so other alignment flags in the value do not matter.
    EXPECT_EQ(model->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The fixture's batch 3 goes on with entry 4; the grid follows the new record.
    batch("3", "4");
    validate("100");
    EXPECT_EQ(model->rowCount(), 9);
    // Card 100 goes between the earlier rows and the grid's current row moves to it, so the view
    // follows the new record.
    EXPECT_EQ(model->index(grid->currentIndex().row(), 0).data().toInt(), 100);
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("9"));
}

TEST_F(ValidationTest, LeavingTheValidationKeepsEveryRecordOnDisk)
{
    // Leaving the panel hides it and enables the actions again; the three group records stay on
    // disk.
    openValidation();
    validate("1-3");
    click(apurixControl::leaveValidationButton);
    EXPECT_FALSE(shown(apurixControl::validationPanel));
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{1, 2, 3}));

    // The boxes keep what they held when the validation is opened again.
    type(apurixControl::cardBox, QStringLiteral("8"));
    batch("6", "9");
    click(apurixControl::validationButton);
    EXPECT_EQ(text(apurixControl::batchBox), QStringLiteral("6"));
    EXPECT_EQ(text(apurixControl::cardBox), QStringLiteral("8"));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("3"));
}

TEST_F(ValidationTest, NumbersAtTheTopOfTheRangeAdvanceWithoutOverflow)
{
    openValidation();
    // At the 32-bit maximum the entry is stored as 2147483647, and the advance to the next batch
    // shows 2147483648 in the batch box without wrapping to a negative number.
    batch("2147483647", "2147483647");
    fake.dialogs().expectYesNo(QStringLiteral("Término de lote"), batchFull, true);
    validate("5");
    EXPECT_EQ(onDisk().at(5)["Lan"].toInt(), 2147483647);
    EXPECT_EQ(text(apurixControl::batchBox), QStringLiteral("2147483648"));
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("1"));
    // A batch box beyond 32 bits reads as no batch.
    validate("6");
    EXPECT_EQ(onDisk().at(6)["Lote"].toInt(), 0);
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("1"));

    batch("1", "2147483647");
    // With No, the entry 2147483647 advances to 2147483648 in the box, again without wrapping.
    fake.dialogs().expectYesNo(QStringLiteral("Término de lote"), batchFull, false);
    validate("7");
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("2147483648"));
}
