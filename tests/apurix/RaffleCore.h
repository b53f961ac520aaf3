#pragma once

// The raffle's tables as Apurix holds them once a model is chosen, made without the window: the
// model "200 cartelas com 5 centenas", its cards printed mixed, no card validated yet, and the
// journal of both steps.
#include "CdsFormat.h"
#include "MixingTable.h"
#include "RaffleTables.h"
#include "TempFolder.h"

#include <QFile>

class RaffleCoreTest : public TempFolder {
protected:
    static constexpr int cards = 200;

    void SetUp() override
    {
        using namespace zelvora;
        TempFolder::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/Cart1000.cds"),
                                QStringLiteral("Cart1000.cds")));
        TableData mixing;
        ASSERT_TRUE(readCdsFile(QStringLiteral("Cart1000.cds"), mixing));
        tables.mixingRows = mixingRowsOf(mixing);
        tables.cardCount = cards;
        tables.numbersPerCard = 5;
        tables.digits = 3;
        tables.spaceSize = 1000;
        ASSERT_TRUE(tables.validations.createFile());
        ASSERT_TRUE(tables.validations.open());
        ASSERT_TRUE(tables.journal.open().status);
        const ModelState model{QStringLiteral("200 cartelas com 5 centenas"), cards, 5, true,
                               false};
        ASSERT_TRUE(tables.journal.append(
            JournalEvent::Started, journalData::started(validatedListDigest({}), model)));
        recordPrintOrder();
    }

    // Emissar's record of the order the cards were printed in, as Apurix takes it: after every
    // choice of the model.
    void recordPrintOrder()
    {
        using namespace zelvora;
        ASSERT_TRUE(tables.journal.append(
            JournalEvent::PrintOrder,
            journalData::printOrder({cards, {{1, cards, NumberOrder::Mixed}}, false},
                                    QStringLiteral("OrdemCartelas.cds"))));
    }

    // A card's numbers as printed.
    std::vector<int> numbersOf(int card) const
    {
        using namespace zelvora;
        return *printedNumbers(tables.mixingRows, NumberOrder::Mixed, card, cards, 5);
    }

    const zelvora::JournalState& journal() const { return tables.journal.state(); }

    zelvora::RaffleTables tables;
};
