/*
 * Loads the 32-byte raffle key from its file or, when there is no file, creates one from getrandom
 * and writes it with owner-only permissions. Reading checks the path with lstat and then opens it
 * with O_NOFOLLOW, so a symbolic link is refused both before and during the open. When access
 * allows, group and other permission bits are cleared through the open descriptor. Every failure
 * becomes an Unusable key whose problem text names the file, the fault and a remedy.
 * openOrCreateRaffleKey writes a new key only when the read found no file at all.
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

// These are all the group and others permission bits. The owner's bits and the special bits are
// left alone.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// What the organiser can do about a key that cannot be used.
enum class Remedy { PutCopyBack, AskItsOwner, PutTheFileItself };

RaffleKey unusable(const QString& fileName, const QString& fault,
                   Remedy remedy = Remedy::PutCopyBack)
{
    // The array is indexed by int(Remedy), so its order must follow the enum's.
    static const QString remedies[] = {
        QStringLiteral("recoloque na pasta de trabalho a cópia guardada do arquivo"),
        QStringLiteral("abra o programa com o usuário deste computador a quem o arquivo pertence "
                       "(o que imprimiu as cartelas), ou peça a ele que lhe dê o arquivo"),
        QStringLiteral("coloque na pasta de trabalho o próprio arquivo da chave, no lugar do "
                       "atalho"),
    };
    RaffleKey key;
    key.state = RaffleKey::State::Unusable;
    key.problem =
        QStringLiteral("A chave da rifa (%1) não pode ser usada: %2.\n\nEla não foi "
                       "substituída, porque os códigos de verificação das cartelas já impressas "
                       "dependem dela: %3. Enquanto isso, os códigos de verificação não podem ser "
                       "impressos nem conferidos.")
            .arg(fileName, fault, remedies[int(remedy)]);
    return key;
}

// 0, or the error the system gave.
int fillFromSecureSource(QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Short reads are normal, so the loop asks again for the rest and retries on EINTR. A
        // return of 0 is treated as EIO so the loop cannot spin forever.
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
int readAtMost(int fd, qsizetype most, QByteArray& bytes)
{
    // The buffer is sized to `most` and then truncated to what arrived. End of file or an error
    // stops the loop, and EINTR retries the read.
    bytes.resize(most);
    qsizetype done = 0;
    int error = 0;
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
    bytes.truncate(done);
    return error;
}

const QString kLinkFault = QStringLiteral("no lugar dela há um atalho (link simbólico) para outro "
                                          "lugar, e a chave nunca é lida nem criada por um "
                                          "atalho");

RaffleKey cannotOpen(const QString& fileName, int error)
{
    if (error == EACCES || error == EPERM)
        return unusable(fileName,
                        QStringLiteral("o sistema não deu permissão de lê-la: o arquivo pertence "
                                       "a outro usuário deste computador ou só ele pode lê-lo"),
                        Remedy::AskItsOwner);
    // ELOOP is what open with O_NOFOLLOW gives when the last path component is a link.
    if (error == ELOOP)
        return unusable(fileName, kLinkFault, Remedy::PutTheFileItself);
    return unusable(fileName, systemErrorText(error, FileAccess::Read));
}

// A key others could read becomes its owner's alone, through the file already open: never
// another file a link leads to.
RaffleKey restrictReaders(int fd, const QString& fileName, mode_t mode, QString& notice)
{
    // Example: mode 0644 becomes 0600. The 07777 mask keeps only permission and special bits,
    // dropping st_mode's file-type bits.
    if (::fchmod(fd, mode & ~kOthersBits & 07777) != 0) {
        const QString why =
            errno == EPERM || errno == EACCES
                ? QStringLiteral("o arquivo pertence a outro usuário, e só o dono pode mudar suas "
                                 "permissões")
                : systemErrorText(errno, FileAccess::Write);
        return unusable(fileName,
                        QStringLiteral("outros usuários deste computador podem lê-la, e suas "
                                       "permissões não puderam ser restringidas ao dono (%1)")
                            .arg(why),
                        Remedy::AskItsOwner);
    }
    notice = QStringLiteral("A chave da rifa (%1) podia ser lida por outros usuários deste "
                            "computador; agora só o dono do arquivo pode lê-la. Se outras pessoas "
                            "usam este computador, quem a copiou pode fazer códigos de "
                            "verificação.")
                 .arg(fileName);
    // A default key has state Missing, which the caller reads as success. Only Unusable means
    // refusal.
    return {};
}

} // namespace

RaffleKey readRaffleKey(const QString& fileName, RaffleKey::Access access)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info {};
    // A missing file is not a fault: the default Missing key lets openOrCreateRaffleKey make one.
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? RaffleKey() : cannotOpen(fileName, errno);
    if (S_ISLNK(info.st_mode))
        return unusable(fileName, kLinkFault, Remedy::PutTheFileItself);
    if (!S_ISREG(info.st_mode))
        return unusable(fileName, QStringLiteral("não é um arquivo"));
    // O_NOFOLLOW catches a link put in place after the lstat. O_NONBLOCK keeps the open of a FIFO
    // from waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(fileName, errno);
    QString notice;
    QByteArray bytes;
    // The mode comes from the open descriptor, which is the file that will actually be read.
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    // With Access::ReadOnly, permissions are left as they are and no notice is set.
    if (!error && (info.st_mode & kOthersBits) && access == RaffleKey::Access::MayRestrict)
        if (RaffleKey refused = restrictReaders(fd, fileName, info.st_mode, notice);
            refused.state == RaffleKey::State::Unusable) {
            ::close(fd);
            return refused;
        }
    if (!error)
        error = readAtMost(fd, raffleKeyBytes + 1, bytes);
    ::close(fd);
    if (error)
        return cannotOpen(fileName, error);
    // Example: a 10-byte file reports "10 bytes", and any longer file reports "mais de 32".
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
    // Ready and Unusable keys both go back untouched; only Missing leads to creation.
    if (key.state != RaffleKey::State::Missing)
        return key;
    QByteArray bytes(raffleKeyBytes, '\0');
    if (const int error = fillFromSecureSource(bytes))
        return unusable(fileName,
                        QStringLiteral("o sistema não deu os números aleatórios para criá-la (%1)")
                            .arg(systemErrorText(error, FileAccess::Read)));
    // The new key is reported Ready only after the whole file has been written. On failure the
    // bytes are discarded and the message says that codes cannot be printed.
    if (Status s = writeWholeFile(fileName, bytes, AtomicFile::Readers::OwnerOnly); !s) {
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
