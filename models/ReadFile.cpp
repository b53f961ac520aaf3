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
    bytes.clear();
    bytes.reserve(qsizetype(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        bytes.append(chunk, got);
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
