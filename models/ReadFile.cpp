#include "ReadFile.h"

#include "SystemErrors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora {

namespace {

// 0, or the error that stopped the file being read whole. The system's own calls, not QFile:
// they give the reason as a number, which is said in Portuguese.
int readAll(int fd, QByteArray& bytes)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // Read straight into the array, sized for the whole file and grown if the file grows.
    bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0) {
            bytes.resize(used);
            return 0;
        }
        used += got;
    }
}

} // namespace

Status readWholeFile(const QString& path, QByteArray& bytes)
{
    int error = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        error = readAll(fd, bytes);
        ::close(fd);
    }
    if (error == 0)
        return Status::ok();
    bytes.clear();
    return Status::fail(QStringLiteral("Não foi possível ler o arquivo %1: %2.")
                            .arg(path, systemErrorText(error, FileAccess::Read)));
}

} // namespace zelvora
