#pragma once

// A real file system that runs out of room, for the tests of writes on a full disk: a small
// tmpfs mounted on a new folder inside a mount namespace of the test process, so it goes when
// the process ends. Root may mount directly; anyone else may where user namespaces are allowed.
// Where neither works the tests say so and are skipped.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_fs {

inline QString& whyNoMount()
{
    static QString why = QStringLiteral("the mount namespace was not prepared");
    return why;
}

inline bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Must run first in main, before any thread starts: a process with threads cannot enter a
// mount namespace of its own.
inline void enterOwnMountNamespace()
{
    const auto failed = [](const char* what) {
        whyNoMount() = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                    QString::fromLocal8Bit(std::strerror(errno)));
    };
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return failed("unshare(CLONE_NEWNS)");
    } else {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return failed("user namespace mapping");
    }
    // Mounts made here stay in this process's namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("mount --make-rprivate /");
    whyNoMount().clear();
}

// A tmpfs of `kilobytes` on a new empty folder.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes)
    {
        if (!whyNoMount().isEmpty() || !m_dir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
        if (!m_mounted)
            m_why = QStringLiteral("mount -t tmpfs: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return whyNoMount().isEmpty() ? m_why : whyNoMount(); }
    QString path() const { return m_dir.path(); }

    // Takes every byte left with a filler file; false when the disk never filled.
    bool fill()
    {
        const int fd =
            ::open(QFile::encodeName(QDir(path()).filePath("enchimento.bin")).constData(),
                   O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'x');
        bool full = false;
        for (qsizetype size = chunk.size(); size > 0 && !full;) {
            if (::write(fd, chunk.constData(), size_t(size)) < 0) {
                if (errno != ENOSPC)
                    break;
                size /= 2; // what is left is smaller than a chunk
                full = size == 0;
            }
        }
        ::close(fd);
        return full;
    }
    void makeRoom() { QFile::remove(QDir(path()).filePath("enchimento.bin")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace testing_fs
