/*
 * Reads, checks and extends a journal whose lines are chained by SHA-256. checkLine splits a line
 * into its canonical text and its trailing hash member, then checks that hash and the link to the
 * line before. JournalLineChecker feeds each line into a JournalReading: it counts bad lines and
 * applies every line that reads to the state. readJournal does this over bytes in memory, and
 * continueReading does it over a file from a byte offset. AuditJournal::open reads the file,
 * resuming from a checkpoint whose prefix hash still matches, then sets aside an unfinished tail
 * and records any new break. After that, append chains each new line to the last one and keeps the
 * running byte hash that checkpoint() returns.
 */
#include "AuditJournal.h"

#include "AtomicFile.h"
#include "FileNames.h"
#include "JournalFile.h"
#include "ReadFile.h"
#include "Sha256.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace zelvora {

namespace {

constexpr QByteArrayView kHashMember = ",\"hash\":\"";
constexpr qsizetype kHashDigits = 64;
// Worked number: the member `,"hash":"` is 9 bytes, the digits are 64, and the closing `"}` is 2,
// so every well-formed line ends in exactly 75 bytes.
constexpr qsizetype kHashTail = kHashMember.size() + kHashDigits + 2; // ,"hash":"<64>"}

// Only lowercase hex passes, so a hash written with uppercase digits fails the format check.
bool isHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QByteArray jsonText(const QString& text)
{
    // Qt's writer escapes a string exactly as it escapes one inside an object.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Serialising the array ["abc"] gives `["abc"]`, and dropping the first and last byte leaves
    // the quoted, escaped `"abc"`.
    return array.mid(1, array.size() - 2);
}

// One complete line, checked against the one before it.
struct LineCheck {
    QByteArray hash; // the line's own `hash` member, or the line's hash when it has none
    // Starts as previousSeq + 1, so a line that does not parse still moves the count on for the
    // line after it.
    int seq = 0;
    bool ownHashHolds = false;
    QString fault; // empty when the line holds
    // A line that reads is taken into the state even when it does not hold: the break is
    // reported once, not again as every file that differs from a state without it.
    std::optional<JournalEvent> event;
    QString time;
    QJsonObject data;
};

// Also reports the hash to chain the next line to, and the event to apply even when the line
// breaks the chain.
LineCheck checkLine(QByteArrayView line, int previousSeq, const QByteArray& previousHash)
{
    LineCheck c;
    c.seq = previousSeq + 1;
    // Where the hash member must begin. cut < 1 rejects any line shorter than 76 bytes, which
    // leaves room for at least the opening brace.
    const qsizetype cut = line.size() - kHashTail;
    if (cut < 1 || !line.startsWith('{') || line.sliced(cut, kHashMember.size()) != kHashMember ||
        !line.endsWith("\"}") || !isHex(line.sliced(cut + kHashMember.size(), kHashDigits))) {
        // A line in no known format is hashed whole, so the next line is compared against that
        // hash rather than against nothing.
        c.hash = Sha256::hexOf(line);
        c.fault = line.isEmpty() ? QStringLiteral("linha vazia")
                                 : QStringLiteral("a linha não está no formato do registro");
        return c;
    }
    c.hash = line.sliced(cut + kHashMember.size(), kHashDigits).toByteArray();
    // Replacing the hash member with a closing brace rebuilds exactly the bytes that journalLine
    // hashed.
    const QByteArray canonical = line.first(cut).toByteArray() + '}';
    c.ownHashHolds = Sha256::hexOf(canonical) == c.hash;
    QJsonParseError error{};
    // On a parse error the object is empty; the error itself is tested below, together with the
    // members.
    const QJsonObject object = QJsonDocument::fromJson(canonical, &error).object();
    const QJsonValue seq = object.value(QStringLiteral("seq"));
    c.event = eventNamed(object.value(QStringLiteral("event")).toString());
    c.time = object.value(QStringLiteral("time")).toString();
    c.data = object.value(QStringLiteral("data")).toObject();
    const double seqValue = seq.toDouble();
    // seq must be a whole number from 1 up to below INT_MAX, so toInt is exact; 0, 2.5 or 1e10 all
    // fail.
    if (error.error != QJsonParseError::NoError || !seq.isDouble() || seqValue < 1 ||
        seqValue >= std::numeric_limits<int>::max() || seqValue != std::floor(seqValue) ||
        !c.event || !object.value(QStringLiteral("data")).isObject() ||
        !object.value(QStringLiteral("prev")).isString()) {
        // A line in the wrong format is not applied to the state, unlike a line whose only fault
        // is its hash or its place.
        c.event.reset();
        c.fault = QStringLiteral("a linha não está no formato do registro");
        return c;
    }
    c.seq = seq.toInt();
    const QByteArray prev = object.value(QStringLiteral("prev")).toString().toLatin1();
    // A changed hash is reported first. Only a line whose own hash holds is blamed for a wrong seq
    // or prev.
    if (!c.ownHashHolds)
        c.fault = QStringLiteral("o conteúdo da linha foi alterado (o hash não confere)");
    else if (c.seq != previousSeq + 1 || prev != previousHash)
        c.fault = QStringLiteral("a linha não continua a anterior (linha apagada, acrescentada ou "
                                 "fora de ordem)");
    return c;
}

} // namespace

// Every bad line is counted, but only the first keptBadLines (100) are kept. firstUnrecorded is
// the first one beyond the lines that recorded breaks already cover.
void JournalLineChecker::bad(const QString& reason)
{
    JournalReading& r = m_reading;
    const BadLine line{r.lines, reason};
    if (++r.badLineCount <= JournalReading::keptBadLines)
        r.badLines.push_back(line);
    if (!r.firstUnrecorded && line.line > r.state.breaksRecordedUpTo)
        r.firstUnrecorded = line;
}

void JournalLineChecker::add(QByteArrayView bytes, bool tooLong)
{
    JournalReading& r = m_reading;
    ++r.lines;
    // A line too long to check is not hashed. Clearing lastHash and advancing lastSeq means the
    // next line is checked as following a line with no hash.
    if (tooLong) {
        bad(QStringLiteral("a linha é longa demais para ser um registro do programa"));
        ++r.lastSeq;
        r.lastHash.clear();
        return;
    }
    const LineCheck c = checkLine(bytes, r.lastSeq, r.lastHash);
    if (!c.fault.isEmpty())
        bad(c.fault);
    if (c.event) {
        // The observer sees the state as it was before this line.
        if (m_observe)
            m_observe(r.lines, c.time, c.hash, *c.event, c.data, r.state);
        r.state.apply(r.lines, c.time, c.hash, *c.event, c.data);
        // Once the applied lines cover the pending bad line, it no longer needs a new break
        // recorded.
        if (r.firstUnrecorded && r.firstUnrecorded->line <= r.state.breaksRecordedUpTo)
            r.firstUnrecorded.reset();
    }
    r.lastSeq = c.seq;
    r.lastHash = c.hash;
    r.lastTime = c.time;
    // find does not insert, so only line numbers asked for before reading get a hash.
    if (const auto wanted = r.hashesOfLines.find(r.lines); wanted != r.hashesOfLines.end())
        wanted->second = c.hash;
}

// Only lines ended by a line feed are checked. For example, "A\nB" gives one line, completeBytes 2
// and partialBytes 1. A tail longer than maxJournalLineBytes is counted but not kept.
JournalReading readJournal(QByteArrayView bytes)
{
    JournalReading r;
    JournalLineChecker checker(r);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArrayView line = bytes.sliced(start, end - start);
        checker.add(line, line.size() > maxJournalLineBytes);
        start = end + 1;
    }
    r.completeBytes = start;
    r.partialBytes = bytes.size() - start;
    if (r.partialBytes <= maxJournalLineBytes)
        r.partialTail = bytes.sliced(start).toByteArray();
    return r;
}

namespace {

// Reads the lines from byte `from` on into `reading`, which holds what the lines before gave.
Status continueReading(const QString& path, qint64 from, JournalReading& reading, Sha256* hash,
                       const JournalObserver& observe)
{
    JournalFileReader reader;
    if (Status opened = reader.open(path, from); !opened)
        return opened;
    // Bytes read from `from` on extend the given hash, which during open already covers the bytes
    // before `from`.
    reader.hashInto(hash);
    JournalLineChecker checker(reading, observe);
    QByteArrayView line;
    bool tooLong = false;
    while (reader.nextLine(line, tooLong))
        checker.add(line, tooLong);
    reading.completeBytes = reader.position();
    reading.partialTail = reader.tail();
    reading.partialBytes = reader.tailBytes();
    return reader.error();
}

} // namespace

Status readJournalFile(const QString& path, JournalReading& reading, const JournalObserver& observe)
{
    return continueReading(path, 0, reading, nullptr, observe);
}

QByteArray journalLine(int seq, const QString& time, JournalEvent event, const QJsonObject& data,
                       const QByteArray& prev, QByteArray* hash)
{
    QByteArray line = "{\"seq\":" + QByteArray::number(seq) + ",\"time\":" + jsonText(time) +
                      ",\"event\":" + jsonText(eventName(event)) +
                      ",\"data\":" + QJsonDocument(data).toJson(QJsonDocument::Compact) +
                      ",\"prev\":" + jsonText(QString::fromLatin1(prev)) + '}';
    const QByteArray lineHash = Sha256::hexOf(line);
    line.chop(1);
    line += kHashMember.toByteArray() + lineHash + "\"}\n";
    if (hash)
        *hash = lineHash;
    return line;
}

AuditJournal::AuditJournal(QString fileName)
    : m_fileName(std::move(fileName)), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

// A fresh Sha256 starts the byte hash over, from byte 0 of the file.
void AuditJournal::reset()
{
    m_open = false;
    m_state = JournalState();
    m_lines = m_lastSeq = 0;
    m_lastHash.clear();
    m_lastTime.clear();
    m_bytes = 0;
    m_bytesHash = std::make_unique<Sha256>();
}

JournalOpening AuditJournal::open(const std::optional<JournalCheckpoint>& kept)
{
    JournalOpening opening;
    reset();
    const QString path = resolveFileName(m_fileName);
    // Tested before links are refused, so the window can tell a missing file from one that is
    // present but refused.
    opening.existed = fileKindAt(path) != FileKind::Missing;
    if (Status usable = refuseLinksAndDevices(path); !usable) {
        opening.status = usable;
        return opening;
    }
    if (!opening.existed) {
        // With no file the journal opens empty. A kept checkpoint then means the journal it
        // described is gone.
        opening.head = kept ? HeadFinding::Gone : HeadFinding::NotKept;
        m_open = true;
        return opening;
    }
    // Later reads and appends use the resolved path.
    m_fileName = path;
    JournalReading reading;
    qint64 from = 0;
    if (kept) {
        // operator[] inserts the key, so reading fills in the hash found at the kept head's line.
        reading.hashesOfLines[kept->head.lines];
        opening.fromCheckpoint = resumeFrom(*kept);
        if (opening.fromCheckpoint) {
            reading.state = kept->state;
            reading.lines = kept->head.lines;
            reading.lastSeq = kept->lastSeq;
            // When resuming, the head line is not read again, so its hash is set directly as the
            // chain's last link.
            reading.lastHash = reading.hashesOfLines[kept->head.lines] = kept->head.hash;
            reading.lastTime = kept->head.time;
            from = kept->bytes;
        }
    }
    if (Status read = continueReading(path, from, reading, m_bytesHash.get(), {}); !read) {
        opening.status = read;
        return opening;
    }
    opening.linesFound = reading.lines;
    if (kept)
        opening.head = reading.lines < kept->head.lines ? HeadFinding::Shorter
                       : reading.hashesOfLines[kept->head.lines] != kept->head.hash
                           ? HeadFinding::Different
                           : HeadFinding::Holds;
    m_state = std::move(reading.state);
    m_lines = reading.lines;
    m_lastSeq = reading.lastSeq;
    m_lastHash = reading.lastHash;
    m_lastTime = reading.lastTime;
    m_bytes = reading.completeBytes;
    m_open = true;
    if (reading.partialBytes > 0) {
        opening.status = setPartialLineAside(reading, opening);
        if (!opening.status) {
            // A line appended now would run on from the unfinished one.
            m_open = opening.partialBytes > 0;
            return opening;
        }
    }
    // Recorded after any PartialLine line, so the break line is appended to a file that ends in a
    // line feed.
    opening.newBreak = reading.firstUnrecorded;
    if (opening.newBreak)
        opening.status =
            append(JournalEvent::Break, journalData::journalBreak(opening.newBreak->line, m_lines,
                                                                  opening.newBreak->reason));
    return opening;
}

// The kept bytes are still the file's first ones: the hash of every byte up to the kept head
// proves the lines before it unchanged, so only what follows them needs reading.
bool AuditJournal::resumeFrom(const JournalCheckpoint& kept)
{
    // An empty or zero checkpoint cannot prove any prefix, so the whole file is read.
    if (kept.bytes <= 0 || kept.head.lines <= 0 || kept.prefixHash.isEmpty())
        return false;
    if (hashFileStart(m_fileName, kept.bytes, *m_bytesHash) &&
        m_bytesHash->hexSoFar() == kept.prefixHash)
        return true;
    // The hash may already hold part of the file, and the file is read again from byte 0.
    m_bytesHash = std::make_unique<Sha256>();
    return false;
}

// The unfinished line goes to the side file first, so it is never lost even if the cut fails.
Status AuditJournal::setPartialLineAside(const JournalReading& reading, JournalOpening& opening)
{
    opening.partialKeptIn = m_fileName + QStringLiteral(".partial");
    Sha256 partialHash;
    if (Status s =
            keepFileTail(m_fileName, reading.completeBytes, opening.partialKeptIn, &partialHash);
        !s)
        return s;
    if (Status s = truncateFile(m_fileName, reading.completeBytes); !s)
        return s;
    // Clamped because the opening reports the size as an int.
    opening.partialBytes = int(std::min<qint64>(reading.partialBytes, INT_MAX));
    // A tail too long to keep in memory was hashed with the lines as it was read.
    if (reading.partialTail.isEmpty()) {
        // The running hash also took in the tail, which has now been cut, so it is rebuilt over
        // the m_bytes that remain.
        m_bytesHash = std::make_unique<Sha256>();
        if (Status s = hashFileStart(m_fileName, m_bytes, *m_bytesHash); !s)
            return s;
    }
    return append(JournalEvent::PartialLine,
                  journalData::partialLine(opening.partialBytes, partialHash.hex(),
                                           QFileInfo(opening.partialKeptIn).fileName()));
}

Status AuditJournal::append(JournalEvent event, const QJsonObject& data)
{
    if (!m_open)
        return Status::fail(QStringLiteral("O registro de auditoria %1 não pôde ser aberto quando "
                                           "o programa começou, e nada pode ser registrado nele. "
                                           "Feche o programa, veja se o arquivo pode ser lido e "
                                           "abra o programa de novo.")
                                .arg(m_fileName));
    const QString time = m_clock().toUTC().toString(Qt::ISODate);
    QByteArray hash;
    // The new line takes the next seq and chains to the last hash.
    const QByteArray line = journalLine(m_lastSeq + 1, time, event, data, m_lastHash, &hash);
    if (Status written = appendToFile(m_fileName, line); !written)
        return written;
    // Memory changes only after the write succeeded, so a failed append leaves the journal as it
    // was.
    ++m_lines;
    ++m_lastSeq;
    m_lastHash = hash;
    m_lastTime = time;
    m_bytes += line.size();
    // Keeps the prefix hash in step with m_bytes, so a checkpoint taken now proves every byte
    // written.
    m_bytesHash->add(line);
    m_state.apply(m_lines, time, hash, event, data);
    return Status::ok();
}

JournalCheckpoint AuditJournal::checkpoint() const
{
    // m_bytesHash is created only by reset, so this needs open() to have run.
    return {head(), m_lastSeq, m_bytes, m_bytesHash->hexSoFar(), m_state};
}

} // namespace zelvora
