// The journal: its lines and chain, what breaks it, an unfinished last line, and appends that
// fail.
#include "AtomicFile.h"
#include "AuditJournal.h"
#include "Sha256.h"
#include "TempFolder.h"

#include "CardList.h"
#include "JournalFile.h"
#include <QTemporaryDir>
#include <sys/stat.h>

#include <QFile>
#include <QJsonDocument>

using namespace zelvora;

// The cards the journal holds as validated with their check code checked.
static std::set<int> checkedCards(const zelvora::JournalState& state)
{
    // Only the keys of codeMacs matter here, and a set compares them without regard to order.
    std::set<int> cards;
    for (const auto& [card, mac] : state.codeMacs)
        cards.insert(card);
    return cards;
}

namespace {

const QString journalFile = QStringLiteral("Auditoria.log");

class JournalTest : public TempFolder {
protected:
    // Built for each test from the file name alone; nothing is read until open is called.
    AuditJournal journal{journalFile};

    // A journal of five lines: started, model chosen, two entries, a system draw.
    void writeFiveLines()
    {
        // The fixed clock gives every line the same time text, which the chain test compares. The
        // two validation digests differ, so a reader can tell that the last one was taken.
        ASSERT_TRUE(journal.open().status);
        journal.setClock([] { return QDateTime(QDate(2026, 12, 20), QTime(15, 0), Qt::UTC); });
        ASSERT_TRUE(journal.append(JournalEvent::Started, journalData::started({0, "e3"}, {})));
        ASSERT_TRUE(
            journal.append(JournalEvent::ModelChosen,
                           journalData::modelChosen({"2000 cartelas", 2000, 5, false, true})));
        ASSERT_TRUE(journal.append(JournalEvent::Validation,
                                   journalData::validation({"57", "", 3, 12, {1, "aa"}})));
        ASSERT_TRUE(journal.append(JournalEvent::Validation,
                                   journalData::validation({"30-47", "", 0, 0, {19, "bb"}})));
        DrawResult draw;
        draw.bySystem = true;
        draw.row = 7;
        draw.listSize = 95;
        draw.number = 1234;
        draw.card = 40;
        draw.numbers = QStringLiteral("01234  05678");
        draw.validated = true;
        ASSERT_TRUE(journal.append(JournalEvent::SystemDraw, journalData::draw(draw)));
    }
    static QList<QByteArray> linesOf(const QByteArray& bytes)
    {
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast(); // after the last line feed
        return lines;
    }
    // Undoes linesOf: every line, the last included, ends in '\n'.
    static QByteArray joined(const QList<QByteArray>& lines) { return lines.join('\n') + '\n'; }
};

TEST_F(JournalTest, LinesChainAndHashAsTheFormatSays)
{
    writeFiveLines();
    const QList<QByteArray> lines = linesOf(bytesOf(journalFile));
    ASSERT_EQ(lines.size(), 5);
    QByteArray previous;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The hash is the last member; without it the line is the text hashed.
        const qsizetype at = line.indexOf(",\"hash\":\"");
        ASSERT_GT(at, 0);
        // 9 is the length of ,"hash":" and the 64 characters after it are the hex digest.
        const QByteArray hash = line.mid(at + 9, 64);
        EXPECT_EQ(Sha256::hexOf(line.left(at) + '}'), hash);
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        EXPECT_EQ(object.value("seq").toInt(), i + 1);
        // The first line's prev is empty, and each later one holds the hash of the line before it.
        EXPECT_EQ(object.value("prev").toString().toLatin1(), previous);
        EXPECT_EQ(object.value("time").toString(), QStringLiteral("2026-12-20T15:00:00Z"));
        // Checks the bytes, not just the JSON: seq comes first and time second.
        EXPECT_TRUE(line.startsWith("{\"seq\":" + QByteArray::number(i + 1) + ",\"time\":"));
        previous = hash;
    }
    EXPECT_EQ(QJsonDocument::fromJson(lines[4]).object().value("event").toString(),
              QStringLiteral("system_draw"));

    const JournalReading reading = readJournal(bytesOf(journalFile));
    EXPECT_TRUE(reading.badLines.empty());
    EXPECT_EQ(reading.lines, 5);
    EXPECT_EQ(reading.lastHash, previous);
    EXPECT_EQ(reading.state.validated, (ListDigest{19, "bb"}));
    EXPECT_EQ(reading.state.validatedLine, 4);
    ASSERT_EQ(reading.state.draws.size(), 1u);
    const RecordedDraw& draw = reading.state.draws.front();
    EXPECT_EQ(draw.line, 5);
    EXPECT_EQ(draw.hash, previous);
    EXPECT_EQ(draw.result.card, 40);
    EXPECT_EQ(draw.result.row, 7);
    ASSERT_TRUE(draw.model);
    EXPECT_EQ(draw.model->caption, QStringLiteral("2000 cartelas"));
}

TEST_F(JournalTest, CardsValidatedWithTheirCodeCheckedAreKeptUntilTakenOutOrReset)
{
    ASSERT_TRUE(journal.open().status);
    // Every validation here uses batch 3, entry 12 and the same digest; only the recorded,
    // taken-out and code-checked texts vary.
    const auto validation = [&](const char* recorded, const char* takenOut,
                                const char* codeChecked) {
        ASSERT_TRUE(journal.append(
            JournalEvent::Validation,
            journalData::validation({recorded, takenOut, 3, 12, {1, "aa"}, codeChecked})));
    };
    // 57, 58 and 59 are checked and 30-47 is not. Taking 57 out then leaves 58 and 59.
    validation("57", "", "57");
    validation("30-47", "", "");
    validation("58", "", "58");
    validation("", "57", "");
    validation("59", "", "59");
    ASSERT_TRUE(journal.append(
        JournalEvent::ValidationRefused,
        journalData::validationRefused(60, QStringLiteral("  ZELVORA:2000x5:60:K7QM-2XAP "),
                                       QStringLiteral("não confere com ela"))));
    DrawResult draw;
    draw.card = 58;
    draw.validated = true;
    draw.codeChecked = true;
    ASSERT_TRUE(journal.append(JournalEvent::ManualDraw, journalData::draw(draw)));

    const JournalReading reading = readJournal(bytesOf(journalFile));
    ASSERT_TRUE(reading.badLines.empty());
    const JournalState& state = reading.state;
    EXPECT_EQ(checkedCards(state), (std::set<int>{58, 59}));
    // The state the appends keep in memory matches the one read back from the file.
    EXPECT_EQ(checkedCards(journal.state()), checkedCards(state));
    ASSERT_EQ(state.notices.size(), 1u);
    EXPECT_EQ(state.notices.front().line, 6);
    EXPECT_EQ(state.notices.front().event, JournalEvent::ValidationRefused);
    // A scanner's stray text is kept trimmed and short.
    EXPECT_EQ(state.notices.front().text,
              QStringLiteral("A cartela 60 foi recusada na validação: o código digitado "
                             "(ZELVORA:2000x5:60:K7) não confere com ela."));
    ASSERT_EQ(state.draws.size(), 1u);
    EXPECT_TRUE(state.draws.front().result.codeChecked);
    // A line without a checked code holds no member for it, as before codes.
    const QList<QByteArray> lines = linesOf(bytesOf(journalFile));
    // lines[1] is the 30-47 entry with no checked code, and lines[2] is the 58 entry.
    EXPECT_FALSE(lines[1].contains("code_checked"));
    EXPECT_TRUE(lines[2].contains("\"code_checked\":\"58\""));

    // A reset clears every kept code, both in memory and when read back.
    ASSERT_TRUE(journal.append(JournalEvent::Reset, journalData::reset({2, "bb"})));
    EXPECT_TRUE(journal.state().codeMacs.empty());
    EXPECT_TRUE(readJournal(bytesOf(journalFile)).state.codeMacs.empty());
}

TEST_F(JournalTest, TheFirstLineThatNoLongerFollowsIsNamed)
{
    writeFiveLines();
    const QList<QByteArray> lines = linesOf(bytesOf(journalFile));
    QList<QByteArray> forged = lines;
    {
        // A forger who edits line 3 and recomputes its hash still breaks line 4.
        QByteArray edited = lines[2];
        edited.replace("\"batch\":3", "\"batch\":4");
        const qsizetype at = edited.indexOf(",\"hash\":\"");
        edited = edited.left(at) + ",\"hash\":\"" + Sha256::hexOf(edited.left(at) + '}') + "\"}";
        forged[2] = edited;
    }
    QByteArray oneByte = bytesOf(journalFile);
    oneByte[lines[0].size() + 1 + lines[1].size() + 30] ^= 0x01; // inside line 3
    QByteArray hashByte = joined(lines);
    hashByte[lines[0].size() - 5] = hashByte[lines[0].size() - 5] == 'a' ? 'b' : 'a';

    struct Case {
        const char* what;
        QByteArray bytes;
        int firstBad;
    };
    const Case cases[] = {
        {"a byte of a line changed", oneByte, 3},
        {"a byte of a hash changed", hashByte, 1},
        {"a line removed", joined({lines[0], lines[1], lines[3], lines[4]}), 3},
        {"two lines swapped", joined({lines[0], lines[2], lines[1], lines[3], lines[4]}), 2},
        {"a line repeated", joined({lines[0], lines[1], lines[1], lines[2], lines[3]}), 3},
        {"a line rewritten with its hash", joined(forged), 4},
        {"an empty line", joined({lines[0], lines[1], "", lines[2]}), 3},
        {"not a line of the journal", joined({lines[0], "{\"seq\":2}"}), 2},
        {"lines ended as in Windows", joined(lines).replace("\n", "\r\n"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JournalReading reading = readJournal(c.bytes);
        // Every case must give at least one bad line, with a reason.
        ASSERT_FALSE(reading.badLines.empty());
        EXPECT_EQ(reading.badLines.front().line, c.firstBad);
        EXPECT_FALSE(reading.badLines.front().reason.isEmpty());
    }
    // Removing the last lines leaves a journal that holds: the draw's hash on the certificate
    // is what shows them missing.
    EXPECT_TRUE(readJournal(joined(lines.mid(0, 3))).badLines.empty());
}

TEST_F(JournalTest, AnUnfinishedLastLineIsSetAsideAndTheJournalGoesOn)
{
    writeFiveLines();
    const QByteArray whole = bytesOf(journalFile);
    const QByteArray complete = whole.left(whole.lastIndexOf('\n', whole.size() - 2) + 1);
    const QByteArray cut = whole.left(complete.size() + 40); // a power cut in line 5
    {
        QFile f(journalFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cut);
    }
    {
        // Not set aside (the disk refuses): nothing may be appended after the unfinished line.
        ScopedWriteFault fault(WriteStep::Rename);
        AuditJournal refused(journalFile);
        EXPECT_FALSE(refused.open().status);
        EXPECT_FALSE(refused.isOpen());
        EXPECT_FALSE(
            refused.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, true)));
        EXPECT_EQ(bytesOf(journalFile), cut);
    }
    AuditJournal reopened(journalFile);
    const JournalOpening opening = reopened.open();
    ASSERT_TRUE(opening.status) << opening.status.message().toStdString();
    // The 40 unfinished bytes go to Auditoria.log.partial, ended with '\n'.
    EXPECT_EQ(opening.partialBytes, 40);
    // An unfinished end is not a break, so no break line is written.
    EXPECT_TRUE(!opening.newBreak);
    EXPECT_EQ(bytesOf(journalFile + ".partial"), cut.mid(complete.size()) + '\n');
    // Everything before it is kept byte for byte; its setting aside is the next line.
    const QByteArray after = bytesOf(journalFile);
    EXPECT_TRUE(after.startsWith(complete));
    const JournalReading reading = readJournal(after);
    EXPECT_TRUE(reading.badLines.empty());
    EXPECT_TRUE(reading.partialTail.isEmpty());
    // Four kept lines, plus the line recording the setting aside.
    EXPECT_EQ(reading.lines, 5);
    ASSERT_EQ(reading.state.notices.size(), 1u);
    EXPECT_EQ(reading.state.notices.front().event, JournalEvent::PartialLine);

    ASSERT_TRUE(
        reopened.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, true)));
    EXPECT_TRUE(readJournal(bytesOf(journalFile)).badLines.empty());
    // After the append the file ends in a whole line, so a fresh open finds nothing to set aside.
    EXPECT_EQ(AuditJournal(journalFile).open().partialBytes, 0);
}

TEST_F(JournalTest, ABreakIsRecordedOnceAndTheFileIsNeverRewritten)
{
    writeFiveLines();
    QByteArray bytes = bytesOf(journalFile);
    const qsizetype inLine2 = bytes.indexOf('\n') + 20;
    bytes[inLine2] = bytes[inLine2] == '0' ? '1' : '0';
    {
        QFile f(journalFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    AuditJournal first(journalFile);
    const JournalOpening opening = first.open();
    ASSERT_TRUE(opening.status);
    ASSERT_TRUE(opening.newBreak);
    EXPECT_EQ(opening.newBreak->line, 2);
    const QByteArray afterFirst = bytesOf(journalFile);
    EXPECT_TRUE(afterFirst.startsWith(bytes));
    EXPECT_EQ(linesOf(afterFirst).size(), 6);
    EXPECT_TRUE(linesOf(afterFirst).last().contains("\"event\":\"journal_break\""));

    // The break line follows the last line, so only the changed line stays broken.
    const JournalReading reading = readJournal(afterFirst);
    ASSERT_EQ(reading.badLines.size(), 1u);
    EXPECT_EQ(reading.state.breaksRecordedUpTo, 5);
    ASSERT_EQ(reading.state.notices.size(), 1u);
    EXPECT_TRUE(reading.state.notices.front().text.contains("linha 2"));

    // A second open finds the break already recorded and writes nothing.
    AuditJournal second(journalFile);
    EXPECT_TRUE(!second.open().newBreak);
    EXPECT_EQ(bytesOf(journalFile), afterFirst);
}

TEST_F(JournalTest, AnAppendThatFailsLeavesTheFileAsItWas)
{
    writeFiveLines();
    const QByteArray before = bytesOf(journalFile);
    // Each faulted step must fail the append with a message naming the file and the no-space text.
    // It must leave both the file and the line count as they were.
    for (WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Sync}) {
        SCOPED_TRACE(int(step));
        ScopedWriteFault fault(step);
        const Status s =
            journal.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, false));
        ASSERT_FALSE(s);
        EXPECT_TRUE(s.message().contains(journalFile));
        EXPECT_TRUE(s.message().contains(QStringLiteral("não há espaço livre no disco")));
        EXPECT_EQ(bytesOf(journalFile), before);
        EXPECT_EQ(journal.lineCount(), 5);
    }
    // The chain goes on from the last line that was written.
    ASSERT_TRUE(
        journal.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, false)));
    const JournalReading reading = readJournal(bytesOf(journalFile));
    EXPECT_TRUE(reading.badLines.empty());
    // Six lines: the failed attempts left no trace.
    EXPECT_EQ(reading.lines, 6);
}

TEST_F(JournalTest, AJournalThatCouldNotBeReadTakesNoLines)
{
    ASSERT_TRUE(QDir().mkdir(journalFile)); // a folder where the file should be
    const JournalOpening opening = journal.open();
    EXPECT_FALSE(opening.status);
    EXPECT_FALSE(journal.isOpen());
    // With the journal not open, an append is refused with a message naming the file.
    const Status s = journal.append(JournalEvent::Started, journalData::started({0, "e3"}, {}));
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains(journalFile));
}

// A line far longer than any the program writes is a bad line, read only as far as its end:
// the lines after it are read as ever.
TEST_F(JournalTest, ALineTooLongToBeOursIsReadOnlyToItsEnd)
{
    writeFiveLines();
    QList<QByteArray> lines = linesOf(bytesOf(journalFile));
    // Three times the limit, so it cannot be a line the program wrote.
    const QByteArray huge(3 * maxJournalLineBytes, 'x');
    writeFile(journalFile, joined({lines[0], lines[1], huge, lines[3], lines[4]}));
    JournalReading reading;
    ASSERT_TRUE(readJournalFile(journalFile, reading));
    EXPECT_EQ(reading.lines, 5);
    ASSERT_FALSE(reading.badLines.empty());
    EXPECT_EQ(reading.badLines.front().line, 3);
    EXPECT_TRUE(reading.badLines.front().reason.contains(QStringLiteral("longa demais")));
    EXPECT_EQ(reading.state.draws.size(), 1u); // line 5 still read
    // Reading the same bytes from memory names the same first bad line.
    EXPECT_EQ(readJournal(bytesOf(journalFile)).badLines.front().line, 3);

    // The worst line the program writes, a draw among every other card of 100000, fits.
    std::vector<int> everyOther;
    // 50000 odd cards, no two of them consecutive.
    for (int card = 1; card <= 100000; card += 2)
        everyOther.push_back(card);
    DrawResult draw;
    draw.bySystem = true;
    draw.takingPart = cardListText(everyOther);
    // The line is built with a 64-character hash, as a real one has, and must stay under half the
    // limit.
    EXPECT_LT(journalLine(1, "2026-12-20T15:00:00Z", JournalEvent::SystemDraw,
                          journalData::draw(draw), QByteArray(64, 'a'))
                  .size(),
              maxJournalLineBytes / 2);

    // An unfinished end longer than any line is set aside as well, whole.
    writeFile(journalFile, joined(lines) + huge);
    AuditJournal opened(journalFile);
    const JournalOpening opening = opened.open();
    ASSERT_TRUE(opening.status) << opening.status.message().toStdString();
    // The whole unfinished end goes to .partial with a '\n' added, and what stays reads without
    // bad lines.
    EXPECT_EQ(bytesOf(journalFile + ".partial"), huge + '\n');
    EXPECT_TRUE(readJournal(bytesOf(journalFile)).badLines.empty());
    // The journal goes on from its last whole line.
    ASSERT_TRUE(
        opened.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, true)));
    const JournalCheckpoint kept = opened.checkpoint();
    // The checkpoint's prefix hash covers the whole file after the append.
    EXPECT_EQ(kept.prefixHash, Sha256::hexOf(bytesOf(journalFile)));
}

// The file is read a piece at a time: lines of every length, many of them across the pieces'
// ends, come back whole, and the hash covers exactly their bytes.
TEST_F(JournalTest, LinesAcrossTheReadersPiecesComeBackWhole)
{
    QList<QByteArray> lines;
    QByteArray bytes;
    // Lines are added until the text passes 3 MiB plus 17 bytes. The length i * 7919 % 2003 runs
    // from 0 to 2002 and changes from line to line, so line ends fall at many different offsets.
    for (int i = 0; bytes.size() < 3 * 1024 * 1024 + 17; ++i) {
        lines << QByteArray::number(i) + ':' + QByteArray(i * 7919 % 2003, char('a' + i % 26));
        bytes += lines.back() + '\n';
    }
    // The file ends in bytes with no line feed, which are not a line.
    writeFile(journalFile, bytes + "unfinished");
    JournalFileReader reader;
    ASSERT_TRUE(reader.open(journalFile));
    Sha256 hash;
    // The reader feeds hash the bytes it reads.
    reader.hashInto(&hash);
    QByteArrayView line;
    bool tooLong = false;
    qsizetype read = 0;
    while (reader.nextLine(line, tooLong)) {
        ASSERT_LT(read, lines.size());
        ASSERT_FALSE(tooLong) << "line " << read + 1;
        ASSERT_EQ(line, lines[read]) << "line " << read + 1;
        ++read;
    }
    // The loop ends at the unfinished end: error() is set, position() stops after the last '\n'
    // and tail() holds the rest. The hash covers only the whole lines.
    EXPECT_TRUE(reader.error());
    EXPECT_EQ(read, lines.size());
    EXPECT_EQ(reader.position(), bytes.size());
    EXPECT_EQ(reader.tail(), "unfinished");
    EXPECT_EQ(hash.hex(), Sha256::hexOf(bytes));
}

// The journal is never opened through a link, nor from anything but a regular file.
TEST_F(JournalTest, ALinkOrADeviceInThePlaceOfTheJournalIsRefused)
{
    writeFiveLines();
    const QByteArray bytes = bytesOf(journalFile);
    QTemporaryDir outside;
    const QString target = outside.filePath("elsewhere.log");
    writeFile(target, bytes);
    ASSERT_TRUE(QFile::remove(journalFile));
    // The journal's name is now a symbolic link to a copy outside the folder.
    ASSERT_TRUE(QFile::link(target, journalFile));
    AuditJournal linked(journalFile);
    JournalOpening opening = linked.open();
    EXPECT_FALSE(opening.status);
    // Opening refuses the link with a message about it, appends are refused as well, and the
    // target keeps its bytes.
    EXPECT_TRUE(opening.status.message().contains(QStringLiteral("atalho")));
    EXPECT_FALSE(
        linked.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, true)));
    EXPECT_EQ(bytesOf(target), bytes);
    // Even when opened before the link was put there, an append refuses it.
    EXPECT_FALSE(appendToFile(journalFile, "x\n"));
    EXPECT_EQ(bytesOf(target), bytes);

    ASSERT_TRUE(QFile::remove(journalFile));
    // A link to nothing: opening must fail without creating the target through it.
    ASSERT_TRUE(QFile::link(outside.filePath("nothing-there.log"), journalFile));
    EXPECT_FALSE(AuditJournal(journalFile).open().status);
    EXPECT_FALSE(QFile::exists(outside.filePath("nothing-there.log")));

    ASSERT_TRUE(QFile::remove(journalFile));
    // A named pipe in the journal's place.
    ASSERT_EQ(::mkfifo(journalFile.toLocal8Bit().constData(), 0600), 0);
    opening = AuditJournal(journalFile).open(); // a plain read would wait for a writer forever
    EXPECT_FALSE(opening.status);
    EXPECT_TRUE(opening.status.message().contains(QStringLiteral("não é um arquivo comum")));
}

// What the program keeps of the journal lets the next start read only the lines after it, to
// the same state; a journal whose kept bytes changed is read whole, and its head is compared.
TEST_F(JournalTest, AKeptCheckpointIsTakenUpOnlyWhileTheBytesBeforeItAreTheSame)
{
    writeFiveLines();
    const JournalCheckpoint kept = journal.checkpoint();
    ASSERT_TRUE(journal.append(JournalEvent::FederalRuleDeclared,
                               journalData::federalRuleDeclared(
                                   {2000, 4, FederalRuleKind::Traditional,
                                    FederalFallback::NextNumber, QDate(2026, 12, 19), 96000},
                                   "2000 cartelas", {"Todas as cartelas têm a mesma chance."})));
    ASSERT_TRUE(journal.append(JournalEvent::ValidationRefused,
                               journalData::validationRefused(60, "ABCD", "não confere com ela")));
    const QJsonObject whole = readJournal(bytesOf(journalFile)).state.toJson();

    AuditJournal resumed(journalFile);
    JournalOpening opening = resumed.open(kept);
    ASSERT_TRUE(opening.status);
    EXPECT_TRUE(opening.fromCheckpoint);
    EXPECT_EQ(opening.head, HeadFinding::Holds);
    EXPECT_EQ(resumed.state().toJson(), whole);
    EXPECT_EQ(resumed.lineCount(), 7);
    ASSERT_TRUE(
        resumed.append(JournalEvent::OptionsChanged, journalData::optionsChanged(true, true)));
    EXPECT_TRUE(readJournal(bytesOf(journalFile)).badLines.empty());

    const QList<QByteArray> lines = linesOf(bytesOf(journalFile));
    struct Case {
        const char* what;
        QByteArray bytes;
        HeadFinding head;
    };
    QByteArray oneByte = joined(lines);
    oneByte[20] = oneByte[20] == '1' ? '2' : '1';
    const Case cases[] = {
        {"a byte before the kept head", oneByte, HeadFinding::Holds},
        {"cut before the kept head", joined(lines.mid(0, 4)), HeadFinding::Shorter},
        {"another journal", joined(lines.mid(1)), HeadFinding::Different},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(journalFile, c.bytes);
        AuditJournal reread(journalFile);
        opening = reread.open(kept);
        // None of these resume; each is read whole.
        EXPECT_FALSE(opening.fromCheckpoint);
        EXPECT_EQ(opening.head, c.head);
        // As read whole (with the break it recorded, if any).
        EXPECT_EQ(reread.state().toJson(), readJournal(bytesOf(journalFile)).state.toJson());
    }
    QFile::remove(journalFile);
    // With no file the finding is Gone.
    EXPECT_EQ(AuditJournal(journalFile).open(kept).head, HeadFinding::Gone);
}

// The state kept with the head reads back as it was, whatever the lines held.
TEST_F(JournalTest, TheStateReadsBackFromWhatIsKept)
{
    writeFiveLines();
    // Appends lines of many kinds so that the round trip covers the state they build.
    ASSERT_TRUE(journal.append(
        JournalEvent::PrintOrder,
        journalData::printOrder(
            {2000, {{1, 9, NumberOrder::Ascending}, {10, 2000, NumberOrder::Mixed}}, true},
            answeredPrintOrderSource())));
    ASSERT_TRUE(journal.append(JournalEvent::CodeRequirement, journalData::codeRequirement(true)));
    ASSERT_TRUE(
        journal.append(JournalEvent::Validation,
                       journalData::validation({"58", "", 1, 2, {20, "cc"}, "58", "ab12"})));
    ASSERT_TRUE(journal.append(JournalEvent::DrawOpened,
                               journalData::drawOpened({true, {100, "dd"}, {20, "cc"}})));
    ASSERT_TRUE(journal.append(JournalEvent::FilesDiffer,
                               journalData::validationsDiffer({20, "cc"}, {21, "ee"})));
    ASSERT_TRUE(journal.append(
        JournalEvent::FederalRuleDeclared,
        journalData::federalRuleDeclared({2000, 4, FederalRuleKind::Uniform,
                                          FederalFallback::NextPrize, QDate(2026, 12, 19), 96000},
                                         "2000 cartelas", {"a", "b"})));
    DrawResult draw;
    // The federal rule is taken from the state that the declaration line just set.
    draw.federal =
        FederalResult{journal.state().federal->rule, {1, 2, 3, 4, 5}, {{1, 4, 1234, 7}}, true, {}};
    draw.card = 7;
    draw.codeChecked = true;
    draw.codeMac = "ab12";
    draw.takingPart = QStringLiteral("1-20");
    ASSERT_TRUE(journal.append(JournalEvent::FederalDraw, journalData::draw(draw)));
    const JournalState& state = journal.state();
    // toJson then fromJson must give the same JSON again, keeping the draw's taking part and its
    // print order.
    const std::optional<JournalState> back = JournalState::fromJson(state.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), state.toJson());
    EXPECT_EQ(back->draws.back().result.takingPart, QStringLiteral("1-20"));
    EXPECT_EQ(back->draws.back().order, state.printOrder);
    EXPECT_TRUE(back->codeRequired);
    // The single fault the lines above produced comes back.
    EXPECT_EQ(back->faults.size(), 1u);
    // An object holding only version 99 is refused.
    EXPECT_FALSE(JournalState::fromJson(QJsonObject{{"version", 99}}));
}

} // namespace
