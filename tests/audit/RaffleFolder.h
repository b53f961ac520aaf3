/*
 * Sets up, in the current folder, a raffle of 200 cards with five numbers each, as files and a
 * journal that the audit tests then read or change. The constructor copies the mixing table from
 * the test data and reads its rows. It then defines the validation table, writes Modelo.cds and
 * opens the journal with a start line and a print-order line. After that, validate appends rows
 * and journals them before rewriting ValRifa.cds, and the two draw methods build a DrawResult from
 * the same rows and table and journal it. Every method shares rows, validations and journal, so
 * the constructor must run first.
 */
#pragma once

// A raffle folder as Apurix leaves it, made without the window: the model "200 cartelas com 5
// centenas" with its mixing table, the cards validated, the journal of every step, and draws.
#include "AtomicFile.h"
#include "AuditJournal.h"
#include "CardList.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "ReadFile.h"
#include "ResealedJournal.h"
#include "TempFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

class RaffleFolder {
public:
    // Card count of the model; it is also the upper end of the taking-part range in manualDraw.
    static constexpr int cards = 200;
    // Numbers per card: validate writes this many N columns, and systemDraw gives each validated
    // card this many rows.
    static constexpr int k = 5;
    // Digit count handed to formatNumber and cardNumbersText for every number shown or stored.
    static constexpr int d = 3;

    RaffleFolder()
    {
        using namespace zelvora;
        // QFile::copy never overwrites, so this expects the folder not to hold Cart1000.cds yet.
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/Cart1000.cds"),
                                QStringLiteral("Cart1000.cds")));
        QFile::setPermissions(QStringLiteral("Cart1000.cds"), QFile::ReadOwner | QFile::WriteOwner);
        TableData mixing;
        EXPECT_TRUE(readCdsFile(QStringLiteral("Cart1000.cds"), mixing));
        // numbersOf reads every card's numbers from these rows, so they must be set before any
        // other method runs.
        rows = mixingRowsOf(mixing);
        // validate and describeCard address these fields by index: 0 card, 1 batch, 2 entry, 3 the
        // numbers text, and 4 to 8 the single numbers. The order here is part of that contract.
        validations.define({{QStringLiteral("Cartela"), FieldType::Integer, 0},
                            {QStringLiteral("Lote"), FieldType::Integer, 0},
                            {QStringLiteral("Lan"), FieldType::Integer, 0},
                            {QStringLiteral("Texto"), FieldType::String, 50},
                            {QStringLiteral("N1"), FieldType::String, 5},
                            {QStringLiteral("N2"), FieldType::String, 5},
                            {QStringLiteral("N3"), FieldType::String, 5},
                            {QStringLiteral("N4"), FieldType::String, 5},
                            {QStringLiteral("N5"), FieldType::String, 5}});
        writeModel(model);
        // The journal must be open before the first append below.
        EXPECT_TRUE(journal.open().status);
        // The start line holds the model and the digest of the validation table while it is still
        // empty.
        EXPECT_TRUE(journal.append(JournalEvent::Started,
                                   journalData::started(validatedListDigest(validations), model)));
        // One print range covers cards 1 to 200 with numbers in mixed order, naming
        // OrdemCartelas.cds as its source. numbersOf uses the same mixed order, so printed and
        // drawn numbers agree.
        EXPECT_TRUE(
            journal.append(JournalEvent::PrintOrder,
                           journalData::printOrder({cards, {{1, cards, NumberOrder::Mixed}}, false},
                                                   QStringLiteral("OrdemCartelas.cds"))));
    }

    std::vector<int> numbersOf(int card) const
    {
        // Numbers come from the mixing rows in mixed order over all 200 cards, k per card, as the
        // print order journaled in the constructor has them.
        return *zelvora::printedNumbers(rows, zelvora::NumberOrder::Mixed, card, cards, k);
    }
    // The same text that validate stores in the Texto column and that draws carry as their
    // numbers.
    QString numbersText(int card) const { return zelvora::cardNumbersText(numbersOf(card), d); }

    static void writeModel(const zelvora::ModelState& m)
    {
        using namespace zelvora;
        // A one-row table of four fields; the setters below address them by index in this order.
        TableData t;
        t.define({{QStringLiteral("Modelo"), FieldType::String, 50},
                  {QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                  {QStringLiteral("Sortear"), FieldType::Boolean, 0},
                  {QStringLiteral("SoVal"), FieldType::Boolean, 0}});
        const int row = t.appendRow();
        t.setString(0, row, m.caption);
        t.setInt(1, row, m.cards);
        t.setBool(2, row, m.systemDraw);
        t.setBool(3, row, m.onlyValidated);
        EXPECT_TRUE(writeWholeFile(QStringLiteral("Modelo.cds"), writeCds(t)));
    }

    // One entry of the validation panel: the cards recorded, ValRifa.cds written after the
    // journal, as Apurix does.
    void validate(const std::vector<int>& entry, int batch = 0, int lan = 0,
                  const QByteArray& codeMac = {})
    {
        using namespace zelvora;
        // Each card of the entry becomes its own row. A card already in the table gets another
        // row, and describeCard then reports the last one.
        for (int card : entry) {
            const int row = validations.appendRow();
            const std::vector<int> numbers = numbersOf(card);
            validations.setInt(0, row, card);
            validations.setInt(1, row, batch);
            validations.setInt(2, row, lan);
            validations.setString(3, row, cardNumbersText(numbers, d));
            // N1 to N5 sit at columns 4 to 8, each number padded to d digits by formatNumber.
            for (int j = 0; j < k; ++j)
                validations.setString(4 + j, row, formatNumber(numbers[size_t(j)], d));
        }
        // The digest is taken after the new rows are added, so the journal line states the list as
        // the file written next will hold it. The taken-out text stays empty.
        ValidationRecord record{
            cardListText(entry), {}, batch, lan, validatedListDigest(validations)};
        // Only an entry given a code MAC is recorded as code-checked, and then for exactly the
        // cards entered.
        if (!codeMac.isEmpty()) {
            record.codeChecked = cardListText(entry);
            record.codeMac = codeMac;
        }
        EXPECT_TRUE(journal.append(JournalEvent::Validation, journalData::validation(record)));
        writeValidations();
    }
    void writeValidations() const
    {
        EXPECT_TRUE(
            zelvora::writeWholeFile(QStringLiteral("ValRifa.cds"), zelvora::writeCds(validations)));
    }
    // Every row's card in ascending order, with repeats kept; systemDraw counts its list in this
    // order.
    std::vector<int> validatedCards() const
    {
        std::vector<int> list;
        for (int row = 0; row < validations.rowCount(); ++row)
            list.push_back(validations.intAt(0, row));
        std::sort(list.begin(), list.end());
        return list;
    }

    // A number typed in by hand: the card holding the first number of `card`, among all cards.
    zelvora::DrawResult manualDraw(int card)
    {
        using namespace zelvora;
        // The typed number is the card's first printed number, and every card of the model takes
        // part.
        DrawResult r;
        r.number = numbersOf(card).front();
        r.digits = formatNumber(r.number, d);
        r.takingPart = QStringLiteral("1-%1").arg(cards);
        describeCard(r, card);
        EXPECT_TRUE(journal.append(JournalEvent::ManualDraw, journalData::draw(r)));
        return r;
    }

    // The draw list of the validated cards opened, and its row `row` drawn by the system.
    zelvora::DrawResult systemDraw(int row)
    {
        using namespace zelvora;
        // Rows count from 1 through the validated cards in ascending order, k rows per card, so
        // row must lie from 1 to listSize. With cards 3 and 10 validated and row 7, listSize is
        // 10. (7-1)/5 is 1, so the card is 10, and (7-1)%5 is 1, so the number is its second one.
        const std::vector<int> taking = validatedCards();
        DrawResult r;
        r.bySystem = true;
        r.row = row;
        r.listSize = int(taking.size()) * k;
        const int card = taking[size_t((row - 1) / k)];
        r.number = numbersOf(card)[size_t((row - 1) % k)];
        r.takingPart = cardListText(taking);
        describeCard(r, card);
        // The opening of the draw list is journaled before the draw itself, with the list size and
        // the digest of the validated table the list was taken from.
        EXPECT_TRUE(
            journal.append(JournalEvent::DrawOpened,
                           journalData::drawOpened(
                               {true, {r.listSize, "list"}, validatedListDigest(validations)})));
        EXPECT_TRUE(journal.append(JournalEvent::SystemDraw, journalData::draw(r)));
        return r;
    }

    const zelvora::ModelState model{QStringLiteral("200 cartelas com 5 centenas"), cards, k, false,
                                    true};
    zelvora::MixingRows rows;
    zelvora::TableData validations;
    zelvora::AuditJournal journal{QStringLiteral("Auditoria.log")};

private:
    // The card and its numbers text are always set. The validation fields are set only if the card
    // has a row, and when it has several, the last row's batch and entry remain.
    void describeCard(zelvora::DrawResult& r, int card) const
    {
        r.card = card;
        r.numbers = numbersText(card);
        for (int row = 0; row < validations.rowCount(); ++row)
            if (validations.intAt(0, row) == card) {
                r.validated = true;
                r.batch = validations.intAt(1, row);
                r.entry = validations.intAt(2, row);
            }
    }
};
