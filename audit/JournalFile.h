#pragma once

#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zelvora {

class Sha256;

// The longest line the journal may hold: a draw line with the cards that took part written as
// ranges stays far below it (the worst case, every other card of 100000, is about 350 KB).
// Longer lines are not ours and are read only as far as needed to find their end.
inline constexpr qsizetype maxJournalLineBytes = qsizetype(1) << 20;

// Whether the journal (or a file kept beside it) can be used at `path`: a regular file reached
// without a link, or no file at all. A link is refused whatever it leads to, so nothing the
// programs do to the journal or the key can reach a file outside the folder.
enum class FileKind { Missing, Regular, Link, Other };
FileKind fileKindAt(const QString& path);
// Why a path of that kind is refused, naming it; ok for a regular or missing file.
Status refuseLinksAndDevices(const QString& path);

// Reads a journal file line by line with bounded memory, whatever its size or content.
class JournalFileReader {
public:
    JournalFileReader() = default;
    ~JournalFileReader();
    JournalFileReader(const JournalFileReader&) = delete;
    JournalFileReader& operator=(const JournalFileReader&) = delete;

    // Opens a regular file reached without a link, at byte `from`.
    Status open(const QString& path, qint64 from = 0);
    // Every byte of the complete lines read from now on goes into `hash` as well.
    void hashInto(Sha256* hash) { m_hash = hash; }

    // The next complete line without its line feed, valid until the next call. A line longer
    // than maxJournalLineBytes comes back empty with `tooLong` set. False at the end of the
    // file, or when a read failed (`error()`).
    bool nextLine(QByteArrayView& line, bool& tooLong);

    // After the end: the bytes after the last line feed (an unfinished line), at most
    // maxJournalLineBytes of them, and how many there are in all.
    const QByteArray& tail() const { return m_tail; }
    qint64 tailBytes() const { return m_tailBytes; }
    // Bytes up to and with the last line feed returned.
    qint64 position() const { return m_position; }
    const Status& error() const { return m_error; }

private:
    bool fill();

    QString m_path;
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_start = 0; // the unread part of m_buffer begins here
    qint64 m_position = 0;
    bool m_eof = false;
    QByteArray m_tail;
    qint64 m_tailBytes = 0;
    Status m_error = Status::ok();
    Sha256* m_hash = nullptr;
};

// Adds the bytes of `path` from byte `from` to its end, and a line feed, to the file `keptIn`
// (created when missing), through the one whole-file writer: what is set aside is never lost.
// Those bytes also go into `hash` when one is given.
Status keepFileTail(const QString& path, qint64 from, const QString& keptIn,
                    Sha256* hash = nullptr);

// The SHA-256 of the first `bytes` bytes of `path` goes into `hash`; fails when the file is
// shorter or cannot be read.
Status hashFileStart(const QString& path, qint64 bytes, Sha256& hash);

// Cuts the file at `path` (a regular file, reached without a link) to `size` bytes and waits
// until that is on the disk.
Status truncateFile(const QString& path, qint64 size);

} // namespace zelvora
