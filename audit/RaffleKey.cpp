/*
 * Loads the raffle key from its file, or makes one when there is none. readRaffleKey stats the
 * file, takes away any group and other permission bits (saying so in `notice`), then reads at most
 * one byte more than a key and accepts only exactly `raffleKeyBytes`. openOrCreateRaffleKey
 * creates a key only when that read finds no file: it fills fresh bytes from getrandom and writes
 * them readable by the owner alone. Most failures come back as an Unusable key whose `problem`
 * asks for the saved copy to be put back.
 */
#include "RaffleKey.h"

#include "AtomicFile.h"
#include "SystemErrors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora {

namespace {

// Every group and other permission bit; the owner's bits are left alone.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

RaffleKey unusable(const QString& fileName, const QString& fault)
{
    RaffleKey key;
    key.state = RaffleKey::State::Unusable;
    key.problem =
        QStringLiteral("A chave da rifa (%1) não pode ser usada: %2.\n\nEla não foi "
                       "substituída, porque os códigos de verificação das cartelas já impressas "
                       "dependem dela: recoloque na pasta de trabalho a cópia guardada do "
                       "arquivo. Enquanto isso, os códigos de verificação não podem ser "
                       "impressos nem conferidos.")
            .arg(fileName, fault);
    return key;
}

// 0, or the error the system gave.
int fillFromSecureSource(QByteArray& bytes)
{
    // getrandom may fill fewer bytes than asked, or be interrupted, so it is called again for the
    // rest.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + done, size_t(bytes.size() - done), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        done += got;
    }
    return 0;
}

// 0, or the error the system gave. One byte more than a key tells a longer file from a key.
int readAtMost(const QByteArray& name, qsizetype most, QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    bytes.resize(most);
    qsizetype done = 0;
    int error = 0;
    // A read of 0 bytes is the end of the file and stops the loop with no error; a failed read
    // keeps what was already read.
    while (done < most) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(most - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    // The size left is the file's length, up to `most`.
    bytes.truncate(done);
    return error;
}

} // namespace

RaffleKey readRaffleKey(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        // A missing file is the default key, state Missing, which lets openOrCreateRaffleKey make
        // a new one.
        if (errno == ENOENT)
            return {};
        return unusable(fileName, systemErrorText(errno, FileAccess::Read));
    }
    if (!S_ISREG(info.st_mode))
        return unusable(fileName, QStringLiteral("não é um arquivo"));
    QString notice;
    if (info.st_mode & kOthersBits) {
        // For example, 0644 becomes 0600; the 07777 mask drops the file-type bits of `st_mode`,
        // keeping only permission and special bits.
        if (::chmod(name.constData(), info.st_mode & ~kOthersBits & 07777) != 0)
            return unusable(fileName,
                            QStringLiteral("outros usuários deste computador podem lê-la, e suas "
                                           "permissões não puderam ser restringidas ao dono (%1)")
                                .arg(systemErrorText(errno, FileAccess::Write)));
        notice = QStringLiteral("A chave da rifa (%1) podia ser lida por outros usuários deste "
                                "computador; agora só o dono do arquivo pode lê-la. Se outras "
                                "pessoas usam este computador, quem a copiou pode fazer códigos "
                                "de verificação.")
                     .arg(fileName);
    }
    QByteArray bytes;
    // With 32-byte keys, 33 bytes are asked for: a key file gives 32, and any longer file gives
    // 33, reported as "mais de 32".
    if (const int error = readAtMost(name, raffleKeyBytes + 1, bytes))
        return unusable(fileName, systemErrorText(error, FileAccess::Read));
    if (bytes.size() != raffleKeyBytes)
        return unusable(fileName, QStringLiteral("o arquivo tem %1 bytes, e uma chave tem %2")
                                      .arg(bytes.size() > raffleKeyBytes
                                               ? QStringLiteral("mais de %1").arg(raffleKeyBytes)
                                               : QString::number(bytes.size()))
                                      .arg(raffleKeyBytes));
    RaffleKey key;
    key.state = RaffleKey::State::Ready;
    key.bytes = bytes;
    key.notice = notice;
    return key;
}

RaffleKey openOrCreateRaffleKey(const QString& fileName)
{
    RaffleKey key = readRaffleKey(fileName);
    // Only a missing key is replaced; a Ready or Unusable one is returned as it is, so a key that
    // cannot be read is never overwritten.
    if (key.state != RaffleKey::State::Missing)
        return key;
    QByteArray bytes(raffleKeyBytes, '\0');
    if (const int error = fillFromSecureSource(bytes))
        return unusable(fileName,
                        QStringLiteral("o sistema não deu os números aleatórios para criá-la (%1)")
                            .arg(systemErrorText(error, FileAccess::Read)));
    if (Status s = writeWholeFile(fileName, bytes, AtomicFile::Readers::OwnerOnly); !s) {
        // Here `problem` is the write's own message, not the text of unusable().
        key.state = RaffleKey::State::Unusable;
        key.problem = s.message() +
                      QStringLiteral(" Sem a chave da rifa, os códigos de verificação não podem "
                                     "ser impressos.");
        return key;
    }
    key.state = RaffleKey::State::Ready;
    key.bytes = bytes;
    return key;
}

} // namespace zelvora
