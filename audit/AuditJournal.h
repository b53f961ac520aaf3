#pragma once

#include "JournalEvents.h"
#include "Sha256.h"
#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zelvora {

// Auditoria.log: one JSON object per line (UTF-8), each
//     {"seq":N,"time":"…Z","event":"…","data":{…},"prev":"…","hash":"…"}
// in exactly this order, with no blanks. `hash` is the SHA-256 (hex) of the line without its
// `,"hash":"…"` member, `prev` the previous line's hash ("" on the first line), `seq` one more
// than the previous line's. Changing, removing or moving a line breaks the chain at the first
// line that no longer follows; cutting lines off the end does not, which is why the head (the
// last line) is kept elsewhere and printed on the certificate.

// The journal's name in the working folder.
inline QString journalFileName()
{
    return QStringLiteral("Auditoria.log");
}

// The journal's last line as anyone can check it later: `verify --ate N:HASH` fails when the
// journal no longer holds that line.
struct JournalHead {
    int lines = 0;   // complete lines, the last one included
    QString time;    // the last line's `time`
    QByteArray hash; // the last line's `hash`

    QString anchor() const
    {
        return QStringLiteral("%1:%2").arg(lines).arg(QString::fromLatin1(hash));
    }
    friend bool operator==(const JournalHead&, const JournalHead&) = default;
};

// A complete line that does not hold, by its place in the file (1 up).
struct BadLine {
    int line = 0;
    QString reason; // Portuguese: why it does not hold
};

struct JournalReading {
    static constexpr int keptBadLines = 100;

    JournalState state;            // from every line that reads, holding or not
    std::vector<BadLine> badLines; // the first ones, in file order
    int badLineCount = 0;
    std::optional<BadLine> firstUnrecorded; // the first bad line no journal_break line covers
    int lines = 0;                          // complete lines, good and bad
    int lastSeq = 0;
    QByteArray lastHash;      // what the next line's `prev` is
    QString lastTime;         // the last line's `time`
    qint64 completeBytes = 0; // the file up to and with its last line feed
    QByteArray partialTail;   // what follows the last line feed: an unfinished line
    qint64 partialBytes = 0;  // its size (partialTail is empty when it is too long to keep)
    // Asked for before reading: the lines (1 up) whose hashes are wanted, filled in while
    // reading (a line the journal does not reach stays empty).
    std::map<int, QByteArray> hashesOfLines;

    JournalHead head() const { return {lines, lastTime, lastHash}; }
};

// Called for every line that reads, before its event is applied to `before`.
using JournalObserver =
    std::function<void(int line, const QString& time, const QByteArray& hash, JournalEvent event,
                       const QJsonObject& data, const JournalState& before)>;

// Checks lines one at a time as they are read, into `reading`.
class JournalLineChecker {
public:
    explicit JournalLineChecker(JournalReading& reading, JournalObserver observe = {})
        : m_reading(reading), m_observe(std::move(observe))
    {
    }
    void add(QByteArrayView line, bool tooLong = false);

private:
    void bad(const QString& reason);

    JournalReading& m_reading;
    JournalObserver m_observe;
};

// Reads every line and checks the chain; never fails, whatever the bytes.
JournalReading readJournal(QByteArrayView bytes);

// The same from the file, with bounded memory: a link or anything but a regular file, or a
// file that cannot be read, fails naming it. `reading.hashesOfLines` may be asked for before.
Status readJournalFile(const QString& path, JournalReading& reading,
                       const JournalObserver& observe = {});

// A line of the journal, ended by a line feed, with its hash; `hash` receives it.
QByteArray journalLine(int seq, const QString& time, JournalEvent event, const QJsonObject& data,
                       const QByteArray& prev, QByteArray* hash = nullptr);

// What the program keeps of a journal to take up reading where it stopped: the state after
// the head line, and the hash of every byte up to it, which proves the lines before unchanged.
struct JournalCheckpoint {
    JournalHead head;
    int lastSeq = 0;
    qint64 bytes = 0;      // the file up to and with the head line's feed
    QByteArray prefixHash; // SHA-256 of those bytes
    JournalState state;
};

// What comparing the journal with the head the program last kept of it found.
enum class HeadFinding {
    NotKept,   // nothing kept for this folder
    Holds,     // the journal holds the kept head, and perhaps lines after it
    Gone,      // there is no journal
    Shorter,   // it ends before the kept head
    Different, // its line at the kept head's place is another
};

// What opening the journal found, for the window to tell the organiser.
struct JournalOpening {
    Status status = Status::ok(); // the journal could not be read or written: nothing else holds
    bool existed = false;
    std::optional<BadLine> newBreak; // the first line found broken that no earlier start recorded
    int partialBytes = 0;            // an unfinished last line set aside
    QString partialKeptIn;
    HeadFinding head = HeadFinding::NotKept;
    int linesFound = 0;          // the journal's lines as found, before anything was recorded
    bool fromCheckpoint = false; // only what followed the kept checkpoint was read
};

// The journal of a working folder: read and checked when opened, then only appended to, every
// line on the disk before append() returns.
class AuditJournal {
public:
    explicit AuditJournal(QString fileName);

    const QString& fileName() const { return m_fileName; }
    // Reads the file, if there is one, never through a link. With a checkpoint of this journal
    // whose bytes are still the file's first ones, only what follows them is read. An
    // unfinished last line is kept in "<file>.partial" and cut off, and recorded; broken lines
    // that no earlier start recorded are recorded after the last line. Nothing else of the file
    // ever changes. `opening.head` compares the journal with the checkpoint's head.
    JournalOpening open(const std::optional<JournalCheckpoint>& kept = std::nullopt);
    bool isOpen() const { return m_open; }

    Status append(JournalEvent event, const QJsonObject& data);

    const JournalState& state() const { return m_state; }
    int lineCount() const { return m_lines; }
    const QByteArray& lastHash() const { return m_lastHash; }
    JournalHead head() const { return {m_lines, m_lastTime, m_lastHash}; }
    // The state now, to be kept; only while the journal is open.
    JournalCheckpoint checkpoint() const;

    // Where the time written on the lines (in UTC) comes from: the computer's clock until the
    // program gives its own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    void reset();
    bool resumeFrom(const JournalCheckpoint& kept);
    Status setPartialLineAside(const JournalReading& reading, JournalOpening& opening);

    QString m_fileName;
    bool m_open = false;
    JournalState m_state;
    int m_lines = 0;
    int m_lastSeq = 0;
    QByteArray m_lastHash;
    QString m_lastTime;
    qint64 m_bytes = 0;                  // the file's size as the journal knows it
    std::unique_ptr<Sha256> m_bytesHash; // of those bytes
    std::function<QDateTime()> m_clock;
};

} // namespace zelvora
