#include "AtomicFile.h"

#include "SystemErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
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
        const QByteArray folder = folderOf(m_target);
        const QByteArray name = m_target.mid(m_target.lastIndexOf('/') + 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temporary = folder + "/." + name + '.' +
                          QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
            m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          m_readers == Readers::OwnerOnly ? 0600 : 0666);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            const int error = errno;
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

qint64 AtomicFile::readData(char*, qint64)
{
    return -1;
}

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
