// Any bytes read as a journal: the reading accounts for every byte, names bad lines in order,
// and a line appended after whatever was read continues the chain (as Apurix appends after a
// break).

#include "AuditJournal.h"
#include "JournalFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelvora;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const JournalReading reading = readJournal(bytes);
    if (reading.completeBytes + reading.partialBytes != bytes.size() ||
        (reading.partialBytes <= maxJournalLineBytes &&
         reading.partialTail.size() != reading.partialBytes))
        std::abort();
    int previous = 0;
    for (const BadLine& bad : reading.badLines) {
        if (bad.line <= previous || bad.line > reading.lines || bad.reason.isEmpty())
            std::abort();
        previous = bad.line;
    }
    const QByteArray next = journalLine(
        reading.lastSeq + 1, QStringLiteral("2026-12-20T15:00:00Z"), JournalEvent::Break,
        journalData::journalBreak(1, reading.lines, QString()), reading.lastHash);
    const QByteArray continued = bytes.first(reading.completeBytes).toByteArray() + next;
    const JournalReading after = readJournal(continued);
    if (after.lines != reading.lines + 1 || !after.partialTail.isEmpty() ||
        (!after.badLines.empty() && after.badLines.back().line == after.lines))
        std::abort();
    return 0;
}
