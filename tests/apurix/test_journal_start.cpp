// What opening a raffle folder's journal finds, without a window: the entries a crash kept from
// ValRifa.cds completed and recorded, and a journal cut short after this program kept its head.
#include "JournalStart.h"

#include "../audit/RaffleFolder.h"

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

class JournalStartTest : public TempFolder {
protected:
    static QByteArray lastLine()
    {
        const QByteArray journal = bytesOf(QStringLiteral("Auditoria.log")).trimmed();
        return journal.mid(journal.lastIndexOf('\n') + 1);
    }
};

TEST_F(JournalStartTest, EntriesACrashKeptFromTheFileAreCompletedAndRecorded)
{
    RaffleFolder folder;
    folder.validate({5, 6}, 1, 1);
    const QByteArray before = bytesOf(QStringLiteral("ValRifa.cds"));
    folder.validate({7, 9}, 1, 2);
    // Stopped after the journal line, before the file was written.
    ASSERT_TRUE(writeWholeFile(QStringLiteral("ValRifa.cds"), before));

    RaffleTables tables;
    const JournalStart start = startJournal(tables);
    ASSERT_TRUE(start.opening.status);
    ASSERT_TRUE(start.completion);
    EXPECT_TRUE(start.completion->written);
    EXPECT_TRUE(start.completion->recorded);
    EXPECT_EQ(start.completion->entries, 1);
    EXPECT_EQ(start.completion->cards.recorded, QStringLiteral("7, 9"));
    EXPECT_FALSE(start.validations); // nothing else differs
    EXPECT_FALSE(start.modelFound);
    EXPECT_FALSE(start.federalRuleFound);
    EXPECT_EQ(bytesOf(QStringLiteral("ValRifa.cds")), writeCds(folder.validations));
    EXPECT_TRUE(lastLine().contains("\"event\":\"validations_recovered\""))
        << lastLine().toStdString();
}

TEST_F(JournalStartTest, AJournalCutAfterItsHeadWasKeptIsFoundAndRecorded)
{
    RaffleFolder folder;
    folder.validate({5, 6}, 1, 1);
    folder.validate({7}, 1, 2);
    int lines = 0;
    {
        RaffleTables tables;
        ASSERT_TRUE(startJournal(tables).opening.status); // keeps the head outside the folder
        lines = tables.journal.head().lines;
    }
    // The last entry cut off the journal; ValRifa.cds still holds it.
    QByteArray journal = bytesOf(QStringLiteral("Auditoria.log"));
    journal.chop(1);
    journal.truncate(journal.lastIndexOf('\n') + 1);
    ASSERT_TRUE(writeWholeFile(QStringLiteral("Auditoria.log"), journal));

    RaffleTables tables;
    const JournalStart start = startJournal(tables);
    ASSERT_TRUE(start.opening.status);
    EXPECT_EQ(start.opening.head, HeadFinding::Shorter);
    ASSERT_TRUE(start.headLost);
    EXPECT_EQ(start.headLost->lines, lines);
    EXPECT_TRUE(start.headRecorded);
    EXPECT_EQ(start.opening.linesFound, lines - 1);
    // The file holds one entry more than the journal now: told, never put back.
    ASSERT_TRUE(start.validations);
    EXPECT_EQ(start.validations->inFile.count, 3);
    EXPECT_EQ(start.validations->inJournal.count, 2);
    EXPECT_TRUE(lastLine().contains("\"event\":\"files_differ\"")) << lastLine().toStdString();
}

} // namespace
