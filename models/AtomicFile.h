#pragma once

#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cerrno>
#include <optional>

namespace zelvora {

// The steps of writing a whole file, in the order they happen.
enum class WriteStep {
    Open,       // the new file is created beside the target
    Write,      // the bytes are handed over
    Flush,      // what is still buffered goes to the new file
    Sync,       // the new file reaches the disk and is closed
    Rename,     // the new file takes the target's place
    SyncFolder, // the folder's new entry reaches the disk
};

// Writes a file whole or not at all. The bytes go to a new file in the target's folder, which
// is synced and renamed over the target only when every step before succeeded; the folder is
// synced after the rename. Until the rename the target stays byte for byte as it was, also
// when the program is killed; after it, the new file is complete. Every file the programs
// write goes through here.
//
// The new file is hidden, named from the target (shortened for a long name, so that any name
// the file system takes can be written) and locked while it is written: the new files a killed
// write left behind are removed at the target's next write, never one a running write holds.
//
// A device, so that writers that stream (the PDF writer) can use it; writes are buffered and
// the first failure is kept: later writes are refused and commit() reports it.
class AtomicFile : public QIODevice {
public:
    // Who may read the file: as the target was (as the user's settings give for a new one), or
    // its owner alone, for secrets, which then never exist on the disk readable by others.
    enum class Readers { AsBefore, OwnerOnly };

    explicit AtomicFile(QString path, Readers readers = Readers::AsBefore);
    ~AtomicFile() override; // a write that was not committed is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open(OpenMode mode) override; // write only
    bool isSequential() const override { return true; }
    // Ends the write: the new file replaces the target, or nothing changes. The failure names
    // the file and says why, in Portuguese.
    Status commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // Same as cancel(): only commit() replaces the target.
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    template <class Call> bool runStep(WriteStep step, Call&& call);
    bool fail(WriteStep step, int error);
    int writeAll(const char* data, qint64 size);
    bool createTemporary();
    bool holdTemporary();
    Status failure() const;
    void discard();

    QString m_path; // as the caller named it, for messages
    Readers m_readers;
    QByteArray m_target; // the file replaced (a link's target), in the system's encoding
    QByteArray m_temporary;
    bool m_targetExisted = false;
    int m_fd = -1;
    int m_lockFd = -1; // holds the lock on the new file until it is renamed
    QByteArray m_buffer;
    std::optional<WriteStep> m_failedStep;
    int m_error = 0;
};

// Writes `bytes` as the whole file at exactly `path`, through AtomicFile.
Status writeWholeFile(const QString& path, QByteArrayView bytes,
                      AtomicFile::Readers readers = AtomicFile::Readers::AsBefore);

// Adds `bytes` at the end of the file at `path` (created if missing) and waits until they are
// on the disk. All or nothing as well: a write or sync that fails cuts the file back to its
// size before, so no half line is left; a kill during the write may leave one, which the
// file's reader must expect. Open, Write and Sync are the steps the test seam can fail. A link
// or anything but a regular file at `path` is refused.
Status appendToFile(const QString& path, QByteArrayView bytes);

// Test seam: while one lives, the writer fails at `step` as if the system had answered
// `error` (no space left, by default): every time, or the next `times` times the step is
// reached. Only tests create it.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(WriteStep step, int error = ENOSPC, int times = -1);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

} // namespace zelvora
