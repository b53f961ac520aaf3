/*
 * Reads and writes the journal and its companion files through POSIX calls, refusing symbolic
 * links and anything that is not a regular file both before opening (lstat) and after (O_NOFOLLOW
 * and fstat). JournalFileReader opens at a byte offset, reads 256 KiB chunks into one buffer and
 * hands out lines one by one, feeding every byte read, newlines included, to an optional hash.
 * Over-long lines are hashed but not kept, and an unfinished last line is kept as the tail.
 * truncateFile cuts a file back and syncs it, keepFileTail appends a file's bytes from an offset
 * to another file written atomically, and hashFileStart hashes a file's first bytes.
 */
#include "JournalFile.h"

#include "AtomicFile.h"
#include "Sha256.h"
#include "SystemErrors.h"

#include <QFile>

#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora {

namespace {

// The reader reserves twice this, so one chunk can be appended after unread bytes without growing
// the buffer.
constexpr qsizetype kChunk = 256 * 1024;

Status cannotRead(const QString& path, int error)
{
    return Status::fail(QStringLiteral("Não foi possível ler o arquivo %1: %2.")
                            .arg(path, systemErrorText(error, FileAccess::Read)));
}

Status linkRefused(const QString& path)
{
    return Status::fail(
        QStringLiteral("O arquivo %1 é um atalho (link simbólico) para outro lugar, "
                       "e o programa nunca o abre por um atalho: nada foi lido "
                       "nem gravado nele. Coloque na pasta o próprio arquivo.")
            .arg(path));
}

Status notRegular(const QString& path)
{
    return Status::fail(QStringLiteral("%1 não é um arquivo comum (é uma pasta, um dispositivo ou "
                                       "um canal), e o programa não o usa: nada foi lido nem "
                                       "gravado nele.")
                            .arg(path));
}

} // namespace

FileKind fileKindAt(const QString& path)
{
    struct stat info {};
    // lstat reports the link itself rather than its target; any failure, not only a missing file,
    // reads as Missing.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return FileKind::Missing;
    if (S_ISLNK(info.st_mode))
        return FileKind::Link;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

Status refuseLinksAndDevices(const QString& path)
{
    switch (fileKindAt(path)) {
    case FileKind::Link:
        return linkRefused(path);
    case FileKind::Other:
        return notRegular(path);
    // A missing file passes here, so the open that follows reports the actual error.
    case FileKind::Missing:
    case FileKind::Regular:
        break;
    }
    return Status::ok();
}

JournalFileReader::~JournalFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Status JournalFileReader::open(const QString& path, qint64 from)
{
    m_path = path;
    if (Status s = refuseLinksAndDevices(path); !s)
        return s;
    // No link followed, and a device or a pipe put in its place meanwhile never blocks the open.
    m_fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return errno == ELOOP ? linkRefused(path) : cannotRead(path, errno);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return cannotRead(path, errno);
    // Checked again on the opened descriptor, since the path may have been replaced between the
    // lstat and the open.
    if (!S_ISREG(info.st_mode))
        return notRegular(path);
    // m_position is the file offset of the next unread line; it starts at `from` and grows by each
    // line's length plus its newline.
    if (from > 0 && ::lseek(m_fd, off_t(from), SEEK_SET) != off_t(from))
        return cannotRead(path, errno);
    m_position = from;
    m_buffer.reserve(kChunk * 2);
    return Status::ok();
}

// Reads one more chunk; false at the end or on an error.
bool JournalFileReader::fill()
{
    if (m_eof || m_fd < 0)
        return false;
    // Consumed bytes are dropped before appending, so the buffer holds only unread bytes.
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    const qsizetype used = m_buffer.size();
    m_buffer.resize(used + kChunk);
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data() + used, size_t(kChunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_error = cannotRead(m_path, errno);
            m_buffer.resize(used);
            m_eof = true;
            return false;
        }
        m_buffer.resize(used + got);
        if (got == 0)
            m_eof = true;
        // True only when bytes arrived; a read of 0 marks the end, and an error is kept in
        // m_error.
        return got > 0;
    }
}

bool JournalFileReader::nextLine(QByteArrayView& line, bool& tooLong)
{
    tooLong = false;
    // Where the newline search resumes, so bytes already searched are not scanned again after a
    // fill.
    qsizetype searched = m_start;
    qint64 skipped = 0; // bytes of an over-long line already let go
    for (;;) {
        const qsizetype feed = m_buffer.indexOf('\n', searched);
        if (feed >= 0) {
            // The newline is hashed too, so the hash covers exactly the bytes of the file as read.
            if (m_hash)
                m_hash->add(QByteArrayView(m_buffer).sliced(m_start, feed + 1 - m_start));
            const qsizetype length = feed - m_start;
            tooLong = tooLong || skipped + length > maxJournalLineBytes;
            line = tooLong ? QByteArrayView() : QByteArrayView(m_buffer).sliced(m_start, length);
            // A 10-byte line read at position 100 moves the position to 111.
            m_position += skipped + length + 1;
            m_start = feed + 1;
            return true;
        }
        // Once the unread bytes exceed the limit, they are hashed and dropped, which keeps the
        // buffer bounded however long the line runs.
        if (m_buffer.size() - m_start > maxJournalLineBytes) {
            // Too long to be ours: only its end is looked for, the bytes are not kept.
            tooLong = true;
            if (m_hash)
                m_hash->add(QByteArrayView(m_buffer).sliced(m_start));
            skipped += m_buffer.size() - m_start;
            m_start = m_buffer.size();
        }
        // Filling moves the unread bytes to the buffer's start: the search goes on from where
        // it stood among them.
        const qsizetype unsearched = m_buffer.size() - m_start;
        if (!fill()) {
            const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_start);
            // At the end with no newline, the remaining bytes are the unfinished last line, and
            // their count includes bytes already dropped.
            m_tailBytes = skipped + rest.size();
            m_tail = tooLong ? QByteArray() : rest.toByteArray();
            if (tooLong)
                m_tailBytes = std::max<qint64>(m_tailBytes, maxJournalLineBytes + 1);
            // The buffer is marked fully consumed, so a further call finds no line.
            m_start = m_buffer.size();
            return false;
        }
        // Example: 40 unread bytes with no newline are moved to the buffer's start by fill, so the
        // search resumes at offset 40 among the new bytes.
        searched = m_start + unsearched;
    }
}

Status truncateFile(const QString& path, qint64 size)
{
    const auto failed = [&](int error) {
        return Status::fail(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                                .arg(path, systemErrorText(error, FileAccess::Write)));
    };
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? linkRefused(path) : failed(errno);
    int error = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(path);
    } else if (::ftruncate(fd, off_t(size)) != 0 || ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error ? failed(error) : Status::ok();
}

namespace {

// Hands `bytes` bytes of the open file `fd` (all of it when negative) to `take`, a chunk at a
// time; 0 or the error.
int readChunks(int fd, qint64 bytes, const std::function<void(QByteArrayView)>& take)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 left = bytes;
    // With a negative count it reads until end of file; with a positive one it needs exactly that
    // many bytes.
    while (bytes < 0 || left > 0) {
        const size_t want = size_t(bytes < 0 ? kChunk : std::min<qint64>(kChunk, left));
        const ssize_t got = ::read(fd, chunk.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return bytes < 0 ? 0 : EIO; // shorter than it should be
        take(QByteArrayView(chunk).first(got));
        left -= got;
    }
    return 0;
}

// The file opened for reading as a regular file reached without a link; -1 with `status` set.
int openRegular(const QString& path, Status& status)
{
    status = refuseLinksAndDevices(path);
    if (!status)
        return -1;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        status = errno == ELOOP ? linkRefused(path) : cannotRead(path, errno);
    return fd;
}

} // namespace

Status keepFileTail(const QString& path, qint64 from, const QString& keptIn, Sha256* hash)
{
    // The kept file is rebuilt from its old contents plus the new tail, and commit replaces it as
    // a whole.
    AtomicFile kept(keptIn);
    if (!kept.open(QIODevice::WriteOnly))
        return kept.commit();
    Status status = Status::ok();
    // Starts as a newline, so an empty or missing kept file gets no extra separator.
    char last = '\n';
    const auto copy = [&](QByteArrayView bytes) {
        kept.write(bytes.data(), bytes.size());
        last = bytes.back();
    };
    if (fileKindAt(keptIn) != FileKind::Missing) {
        const int fd = openRegular(keptIn, status);
        if (fd < 0)
            return status;
        const int error = readChunks(fd, -1, copy);
        ::close(fd);
        if (error)
            return cannotRead(keptIn, error);
        // A kept file whose last line is unfinished gets a newline, so the tail starts on its own
        // line.
        if (last != '\n')
            kept.write("\n", 1);
    }
    const int fd = openRegular(path, status);
    if (fd < 0)
        return status;
    const auto copyTail = [&](QByteArrayView bytes) {
        copy(bytes);
        if (hash)
            hash->add(bytes);
    };
    // Only the tail's bytes reach the hash, not the kept file's earlier contents.
    const int error =
        ::lseek(fd, off_t(from), SEEK_SET) == off_t(from) ? readChunks(fd, -1, copyTail) : errno;
    ::close(fd);
    if (error)
        return cannotRead(path, error);
    // A newline always follows the tail, so the next tail kept begins on a new line.
    kept.write("\n", 1);
    return kept.commit();
}

Status hashFileStart(const QString& path, qint64 bytes, Sha256& hash)
{
    Status status = Status::ok();
    const int fd = openRegular(path, status);
    if (fd < 0)
        return status;
    // If the file is shorter than `bytes`, readChunks gives EIO, which is reported as a read
    // failure.
    const int error = readChunks(fd, bytes, [&](QByteArrayView chunk) { hash.add(chunk); });
    ::close(fd);
    return error ? cannotRead(path, error) : Status::ok();
}

} // namespace zelvora
