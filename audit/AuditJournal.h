#pragma once

#include "JournalEvents.h"
#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace zelvora {

// Auditoria.log: one JSON object per line (UTF-8), each
//     {"seq":N,"time":"…Z","event":"…","data":{…},"prev":"…","hash":"…"}
// in exactly this order, with no blanks. `hash` is the SHA-256 (hex) of the line without its
// `,"hash":"…"` member, `prev` the previous line's hash ("" on the first line), `seq` one more
// than the previous line's. Changing, removing or moving a line breaks the chain at the first
// line that no longer follows.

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
    JournalState state;            // from every line that reads, holding or not
    std::vector<BadLine> badLines; // in file order
    int lines = 0;                 // complete lines, good and bad
    int lastSeq = 0;
    QByteArray lastHash;         // what the next line's `prev` is
    QString lastTime;            // the last line's `time`
    qsizetype completeBytes = 0; // the file up to and with its last line feed
    QByteArrayView partialTail;  // what follows the last line feed: an unfinished line
};

// Reads every line and checks the chain; never fails, whatever the bytes.
JournalReading readJournal(QByteArrayView bytes);

// A line of the journal, ended by a line feed, with its hash; `hash` receives it.
QByteArray journalLine(int seq, const QString& time, JournalEvent event, const QJsonObject& data,
                       const QByteArray& prev, QByteArray* hash = nullptr);

// What opening the journal found, for the window to tell the organiser.
struct JournalOpening {
    Status status = Status::ok(); // the journal could not be read or written: nothing else holds
    bool existed = false;
    std::vector<BadLine> newBreaks; // lines found broken that no earlier start recorded
    int partialBytes = 0;           // an unfinished last line set aside
    QString partialKeptIn;
};

// The journal of a working folder: read and checked when opened, then only appended to, every
// line on the disk before append() returns.
class AuditJournal {
public:
    explicit AuditJournal(QString fileName);

    const QString& fileName() const { return m_fileName; }
    // Reads the file, if there is one. An unfinished last line is kept in
    // "<file>.partial" and cut off, and recorded; broken lines that no earlier start recorded are
    // recorded after the last line. Nothing else of the file ever changes.
    JournalOpening open();
    bool isOpen() const { return m_open; }

    Status append(JournalEvent event, const QJsonObject& data);

    const JournalState& state() const { return m_state; }
    int lineCount() const { return m_lines; }
    const QByteArray& lastHash() const { return m_lastHash; }
    JournalHead head() const { return {m_lines, m_lastTime, m_lastHash}; }

    // Test seam: the time written on the lines (UTC).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    Status setPartialLineAside(const QByteArray& bytes, const JournalReading& reading,
                               JournalOpening& opening);

    QString m_fileName;
    bool m_open = false;
    JournalState m_state;
    int m_lines = 0;
    int m_lastSeq = 0;
    QByteArray m_lastHash;
    QString m_lastTime;
    std::function<QDateTime()> m_clock;
};

} // namespace zelvora
