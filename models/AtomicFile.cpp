#include "AtomicFile.h"

#include "SystemErrors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora {

namespace {

constexpr qint64 kBufferSize = 64 * 1024;

struct InjectedFault {
    WriteStep step;
    int error;
    int timesLeft; // -1: every time
};
std::optional<InjectedFault> g_fault;

// The error a test asked for at this step, or 0.
int injected(WriteStep step)
{
    if (!g_fault || g_fault->step != step || g_fault->timesLeft == 0)
        return 0;
    if (g_fault->timesLeft > 0)
        --g_fault->timesLeft;
    return g_fault->error;
}

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.left(slash);
}

// A sync the file system cannot do is no failure of ours: there is nothing more to wait for.
bool syncUnsupported(int error)
{
    return error == EINVAL || error == ENOTSUP || error == ENOSYS;
}

int syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return syncUnsupported(error) ? 0 : error;
}

// ---- the temporaries: ".<key>.<random>.tmp" beside the file they replace

// What a temporary's name says of the file it replaces: the file's own name, or for a long one
// its start and a digest of the whole, so that the temporary's name stays within the file
// systems' 255 bytes whatever the file's.
QByteArray temporaryKey(const QByteArray& name)
{
    constexpr qsizetype kWholeNameBytes = 64;
    constexpr qsizetype kDigestChars = 8;
    if (name.size() <= kWholeNameBytes)
        return name;
    qsizetype cut = kWholeNameBytes - kDigestChars - 1;
    while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
        --cut; // whole UTF-8 characters only
    return name.left(cut) + '~' +
           QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(kDigestChars);
}

QByteArray temporaryPrefix(const QByteArray& target)
{
    return '.' + temporaryKey(target.mid(target.lastIndexOf('/') + 1)) + '.';
}

// Whether `entry` of the folder is a temporary of the target whose temporaries start so.
bool isTemporaryOf(const QByteArray& entry, const QByteArray& prefix)
{
    static const QByteArray suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || !entry.startsWith(prefix) ||
        !entry.endsWith(suffix))
        return false;
    const QByteArrayView random =
        QByteArrayView(entry).sliced(prefix.size(), entry.size() - prefix.size() - suffix.size());
    // A 32-bit number in base 36, as every version of the writer named them.
    return !random.isEmpty() && random.size() <= 7 &&
           std::all_of(random.begin(), random.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A running writer holds a lock on its temporary from its creation to its rename; it belongs to
// the open file description (an OFD lock), so writers of one program exclude each other too.
bool lockWholeFile(int fd, short type, int command)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &lock) == 0 && (command != F_OFD_GETLK || lock.l_type == F_UNLCK);
}

// Removes the temporary `entry` of the folder when no running writer holds it: one a killed
// write left behind. One that cannot be told (another owner, a file system without locks)
// stays.
void removeIfAbandoned(int folder, const char* entry)
{
    const int fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    const bool ours =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    if (ours && lockWholeFile(fd, F_WRLCK, F_OFD_GETLK))
        (void)::unlinkat(folder, entry, 0);
    ::close(fd);
}

// Our temporaries of `target` that killed writes left behind go before a new one is made.
void removeAbandonedTemporaries(const QByteArray& target)
{
    DIR* folder = ::opendir(folderOf(target).constData());
    if (!folder)
        return;
    const QByteArray prefix = temporaryPrefix(target);
    while (const dirent* entry = ::readdir(folder)) {
        if (isTemporaryOf(QByteArray(entry->d_name), prefix))
            removeIfAbandoned(::dirfd(folder), entry->d_name);
    }
    ::closedir(folder);
}

} // namespace

AtomicFile::AtomicFile(QString path, Readers readers) : m_path(std::move(path)), m_readers(readers)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || m_path.isEmpty())
        return fail(WriteStep::Open, EINVAL);
    const QFileInfo info(m_path);
    // A link is followed, so the file it points to is replaced and the link stays.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    m_target = QFile::encodeName(target);
    m_buffer.clear();
    m_failedStep.reset();
    if (!createTemporary())
        return false;
    return QIODevice::open(mode | Unbuffered);
}

// Runs one step unless an earlier one failed; `call` gives 0 or the error it met. The test
// seam answers in its place when it is set for this step.
template <class Call> bool AtomicFile::runStep(WriteStep step, Call&& call)
{
    if (m_failedStep)
        return false;
    int error = injected(step);
    if (!error)
        error = call();
    return error ? fail(step, error) : true;
}

// The new file is hidden, in the target's folder (a rename cannot cross file systems), and
// takes the target's permissions, or the owner's alone.
bool AtomicFile::createTemporary()
{
    struct stat existing {};
    m_targetExisted = ::stat(m_target.constData(), &existing) == 0;
    return runStep(WriteStep::Open, [&] {
        removeAbandonedTemporaries(m_target);
        const QByteArray start = folderOf(m_target) + '/' + temporaryPrefix(m_target);
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temporary =
                start + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
            m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          m_readers == Readers::OwnerOnly ? 0600 : 0666);
            error = m_fd < 0 ? errno : 0;
            if (m_fd < 0 && error != EEXIST)
                break;
            if (m_fd >= 0 && !holdTemporary()) {
                ::close(m_fd); // another writer removed it before the lock: another name
                m_fd = -1;
            }
        }
        if (m_fd < 0) {
            m_temporary.clear();
            return error;
        }
        if (m_readers == Readers::OwnerOnly)
            return ::fchmod(m_fd, 0600) == 0 ? 0 : errno; // whatever the umask
        if (m_targetExisted)
            (void)::fchmod(m_fd, existing.st_mode & 07777);
        return 0;
    });
}

// Locks the new file for the whole write, so that no other writer takes it for one a killed
// write left behind; the lock lives on a second descriptor, past the new file's close and up to
// its rename. False when another writer removed the file before the lock was taken. Where the
// file system has no locks the write goes on unprotected.
bool AtomicFile::holdTemporary()
{
    if (!lockWholeFile(m_fd, F_WRLCK, F_OFD_SETLKW))
        return true;
    struct stat info {};
    if (::fstat(m_fd, &info) == 0 && info.st_nlink == 0)
        return false;
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    return true;
}

qint64 AtomicFile::readData(char*, qint64) { return -1; }

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    const bool written = runStep(WriteStep::Write, [&] {
        if (m_buffer.size() + size < kBufferSize) {
            m_buffer.append(data, size);
            return 0;
        }
        if (const int error = writeAll(m_buffer.constData(), m_buffer.size()))
            return error;
        m_buffer.clear();
        if (size < kBufferSize) {
            m_buffer.append(data, size);
            return 0;
        }
        return writeAll(data, size);
    });
    return written ? size : -1;
}

// 0, or the error that stopped the bytes reaching the new file.
int AtomicFile::writeAll(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        size -= written;
    }
    return 0;
}

Status AtomicFile::commit()
{
    if (!m_failedStep && m_fd < 0)
        fail(WriteStep::Open, EBADF); // never opened, or committed already
    runStep(WriteStep::Flush, [this] { return writeAll(m_buffer.constData(), m_buffer.size()); });
    runStep(WriteStep::Sync, [this] {
        int error = ::fsync(m_fd) == 0 || syncUnsupported(errno) ? 0 : errno;
        // close() reports late write errors of network file systems.
        if (::close(m_fd) != 0 && !error && errno != EINTR)
            error = errno;
        m_fd = -1;
        return error;
    });
    if (runStep(WriteStep::Rename, [this] {
            return ::rename(m_temporary.constData(), m_target.constData()) == 0 ? 0 : errno;
        }))
        m_temporary.clear();
    runStep(WriteStep::SyncFolder, [this] { return syncFolder(folderOf(m_target)); });
    const Status result = failure();
    discard();
    return result;
}

void AtomicFile::cancel()
{
    discard();
}

void AtomicFile::close()
{
    discard();
}

// Removes the new file, if any, and closes the device; the target is never touched here.
void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the lock goes once the new file is in place or gone
    m_lockFd = -1;
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

bool AtomicFile::fail(WriteStep step, int error)
{
    if (!m_failedStep) {
        m_failedStep = step;
        m_error = error;
        setErrorString(failure().message());
    }
    return false;
}

Status AtomicFile::failure() const
{
    if (!m_failedStep)
        return Status::ok();
    const QString reason = systemErrorText(m_error, FileAccess::Write);
    if (*m_failedStep == WriteStep::SyncFolder)
        return Status::fail(QStringLiteral("O arquivo %1 foi gravado, mas o sistema não confirmou "
                                           "a gravação no disco: %2.")
                                .arg(m_path, reason));
    QString text = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(m_path, reason);
    if (m_targetExisted)
        text += QStringLiteral(" O arquivo que já existia ficou como estava.");
    return Status::fail(text);
}

Status writeWholeFile(const QString& path, QByteArrayView bytes, AtomicFile::Readers readers)
{
    AtomicFile file(path, readers);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), bytes.size());
    return file.commit();
}

Status appendToFile(const QString& path, QByteArrayView bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [&](int error, bool existed) {
        QString text = QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                           .arg(path, systemErrorText(error, FileAccess::Write));
        if (existed)
            text += QStringLiteral(" O arquivo que já existia ficou como estava.");
        return Status::fail(text);
    };
    struct stat before {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    int error = injected(WriteStep::Open);
    // Never through a link, and never into a device or a pipe put in the file's place.
    const int fd =
        error ? -1
              : ::open(name.constData(),
                       O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && !error && errno == ELOOP)
        return Status::fail(QStringLiteral("O arquivo %1 é um atalho (link simbólico) para outro "
                                           "lugar, e o programa não grava por um atalho: nada foi "
                                           "gravado.")
                                .arg(path));
    if (fd < 0)
        return failed(error ? error : errno, existed);
    struct stat opened {};
    const off_t size = ::fstat(fd, &opened) == 0 ? opened.st_size : 0;
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return Status::fail(QStringLiteral("%1 não é um arquivo comum, e o programa não grava "
                                           "nele: nada foi gravado.")
                                .arg(path));
    }
    error = injected(WriteStep::Write);
    for (qsizetype done = 0; !error && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += n;
    }
    if (!error)
        error = injected(WriteStep::Sync);
    if (!error && ::fsync(fd) != 0 && !syncUnsupported(errno))
        error = errno;
    if (error)
        (void)::ftruncate(fd, size); // the bytes that went in are taken out again
    ::close(fd);
    if (error && !existed)
        ::unlink(name.constData());
    if (!error && !existed)
        error = syncFolder(folderOf(name)); // the new file's entry reaches the disk too
    return error ? failed(error, existed) : Status::ok();
}

ScopedWriteFault::ScopedWriteFault(WriteStep step, int error, int times)
{
    g_fault = InjectedFault{step, error, times};
}

ScopedWriteFault::~ScopedWriteFault()
{
    g_fault.reset();
}

} // namespace zelvora
