// The window only shows the core: the same validation entries and draw typed into the window and
// handed to the core leave the same ValRifa.cds, byte for byte, and the same journal events.
#include "ApurixFixture.h"

#include "CardDraw.h"
#include "CardValidation.h"
#include "DrawList.h"
#include "RaffleSetup.h"
#include "RaffleTables.h"

#include <QJsonArray>
#include <QTemporaryDir>

using namespace zelvora;

namespace {

// The journal's lines without their times and hashes: what happened, in order.
std::vector<QJsonObject> eventsAndData()
{
    // Each non-empty line is parsed as JSON and only its event and data are kept, so times and
    // hashes, which differ between runs, are left out of the comparison.
    std::vector<QJsonObject> events;
    for (const QByteArray& line : bytesOf(journalFile).split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        events.push_back({{QStringLiteral("event"), object.value("event")},
                          {QStringLiteral("data"), object.value("data")}});
    }
    return events;
}

struct TypedEntry {
    const char* batch;
    const char* entry;
    const char* cards;
    // In the entries table, 0 marks an entry that records, 1 the range past the last card and 2
    // the card typed again; the core loop asserts these against int(outcome.stop).
    int stop; // as ValidationOutcome::Stop
};

// Single cards with batch numbers, a group, a card typed again and taken out, a range past the
// model's last card.
const TypedEntry entries[] = {
    {"3", "7", "57", 0},    {"", "", "58", 0},       {"", "", "60-65", 0},
    {"", "", "58", 2},      {"", "", "198-205", 1},  {"4", "1", "12", 0},
};

} // namespace

TEST_F(ApurixTest, ValidationAndDrawThroughTheWindowEqualTheSameThroughTheCore)
{
    copyFixture("Cart1000.cds");
    start();
    chooseModel("RB2005");
    click(apurixControl::validationButton);
    for (const TypedEntry& e : entries) {
        // An entry with no batch leaves the boxes as the window advanced them; the core loop below
        // keeps its own batch and entry the same way.
        if (*e.batch) {
            type(apurixControl::batchBox, QString::fromLatin1(e.batch));
            type(apurixControl::entryBox, QString::fromLatin1(e.entry));
        }
        if (e.stop == int(ValidationOutcome::Stop::AlreadyValidated))
            fake.dialogs().expectYesNoContaining(QStringLiteral("Exclusão de cartela"),
                                                 QStringLiteral("Exclui"), true);
        if (e.stop == int(ValidationOutcome::Stop::OverLimit))
            fake.dialogs().expectInformContaining(QStringLiteral("Cartela acima do limite"),
                                                  QStringLiteral("limite"));
        validate(QString::fromLatin1(e.cards));
    }
    click(apurixControl::leaveValidationButton);
    // A draw by the system among all cards: its row is the 7th number of the list.
    click(apurixControl::systemDrawChoice);
    click(apurixControl::allCardsButton);
    click(apurixControl::drawButton);
    // The random value is queued before the click that draws the number; 7 picks the row.
    fake.random().queue({7});
    click(apurixControl::drawNumberButton);
    fake.dialogs().verify();
    const QByteArray byWindow = bytesOf(QStringLiteral("ValRifa.cds"));
    const std::vector<QJsonObject> windowEvents = eventsAndData();
    form.reset();
    // Every entry that recorded or took out a card is a line: all but none.
    EXPECT_EQ(std::count_if(windowEvents.begin(), windowEvents.end(),
                            [](const QJsonObject& line) {
                                return line["event"].toString() == QStringLiteral("validation");
                            }),
              6);
    EXPECT_EQ(windowEvents.back()["event"].toString(), QStringLiteral("system_draw"));
    EXPECT_GT(windowEvents.back()["data"].toObject()["card"].toInt(), 0);

    // The same through the core, in a folder of its own.
    const QString windowFolder = QDir::currentPath();
    // The core runs in a fresh folder with its own copy of the mixing table, and its Started event
    // reuses the window's data so the journals can be compared line by line.
    QTemporaryDir other;
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    copyFixture("Cart1000.cds");
    {
        RaffleTables tables;
        ASSERT_TRUE(tables.journal.open().status);
        ASSERT_TRUE(tables.journal.append(JournalEvent::Started,
                                          windowEvents.front()["data"].toObject()));
        // A 200-card, five-number model with mixed print order is the same setup RB2005 gives the
        // window.
        ASSERT_TRUE(RaffleSetup(tables).chooseModel(*modelWithCards(200, 5)).done());
        ASSERT_TRUE(tables.model.open());
        ASSERT_EQ(tables.openChosenModel().problem, RaffleTables::ModelOpening::Problem::None);
        ASSERT_TRUE(tables.journal.append(JournalEvent::PrintOrder,
                                          journalData::printOrder({200, {{1, 200, NumberOrder::Mixed}}, false},
                                                                  PrintOrders::fileName())));
        ASSERT_TRUE(tables.validations.createFile());
        ASSERT_TRUE(tables.validations.open());
        CardValidation validation(tables);
        validation.open();
        // Batch and entry change only when an entry gives them, or after a single card that
        // recorded, just as the window's boxes advance; groups and refused entries leave them as
        // they are.
        int batch = 0, entry = 0;
        for (const TypedEntry& e : entries) {
            if (*e.batch) {
                batch = QString::fromLatin1(e.batch).toInt();
                entry = QString::fromLatin1(e.entry).toInt();
            }
            const Entry::Kind parsed = parseEntry(QString::fromLatin1(e.cards)).kind;
            ASSERT_EQ(parsed, Entry::Kind::Cards);
            const EntryRange cards = parseEntry(QString::fromLatin1(e.cards)).cards;
            const ValidationOutcome outcome = validation.validate({cards, batch, entry, {}});
            ASSERT_EQ(int(outcome.stop), e.stop) << e.cards;
            if (outcome.stop == ValidationOutcome::Stop::AlreadyValidated) {
                // Taking the card out stands for the Yes the window answered to the exclusion
                // question.
                ASSERT_TRUE(validation.takeOut(outcome.card).done);
            }
            if (!cards.group && !outcome.recorded.empty()) {
                const NextBatchEntry next = nextBatchEntry(batch, entry, false);
                batch = int(next.batch.value_or(batch));
                entry = int(next.entry.value_or(entry));
            }
        }
        validation.close();
        RaffleSetup setup(tables);
        ASSERT_TRUE(setup.chooseDrawOptions(true, true).done());
        ASSERT_TRUE(setup.chooseDrawOptions(true, false).done());
        CardDraw draw(tables);
        // Passing false draws among all cards, as the window's all-cards button does, and the
        // queued 7 matches the window's draw.
        ASSERT_EQ(draw.open(false, ValidationMarks(tables.validations, 200), NumberOrder::Mixed)
                      .problem,
                  CardDraw::Opening::Problem::None);
        SeededRandom random;
        random.queue({7});
        ASSERT_TRUE(draw.bySystem(random).shown());
        ASSERT_TRUE(tables.closeTables());
    }
    // The tables are closed inside the block before the file is read, and the two ValRifa.cds
    // files must match byte for byte.
    EXPECT_EQ(bytesOf(QStringLiteral("ValRifa.cds")), byWindow);
    const std::vector<QJsonObject> coreEvents = eventsAndData();
    ASSERT_EQ(coreEvents.size(), windowEvents.size());
    for (size_t i = 0; i < coreEvents.size(); ++i)
        EXPECT_EQ(coreEvents[i], windowEvents[i]) << i;
    // The current folder goes back to the window's folder before QTemporaryDir deletes its own
    // folder at the end of scope.
    ASSERT_TRUE(QDir::setCurrent(windowFolder));
}
