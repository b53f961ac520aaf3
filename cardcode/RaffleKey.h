#pragma once

#include <QByteArray>
#include <QString>

namespace zelvora {

// The raffle key: 32 random bytes in the working folder, known only to the programs that read
// it there. The cards' check codes are made with it, so it is never shown, printed or logged,
// and a key that cannot be read is never replaced: the cards already printed depend on it.
inline QString raffleKeyFileName()
{
    return QStringLiteral("Chave.key");
}
inline constexpr int raffleKeyBytes = 32;

struct RaffleKey {
    // Reading the key for use may make a key others could read the owner's alone; a check from
    // outside only reads it.
    enum class Access { MayRestrict, ReadOnly };
    enum class State {
        Missing,  // no key in the folder yet
        Ready,    // `bytes` holds it
        Unusable, // it is there but cannot be used: `problem` says why
    };
    State state = State::Missing;
    QByteArray bytes;
    QString problem; // Portuguese, naming the file and the fault
    QString notice;  // Ready: what the user should know (it could be read by others)

    bool ready() const { return state == State::Ready; }
};

// Reads the key, never through a link. A key others could read is made the owner's alone
// first, and said so; one that stays readable by others is not used.
RaffleKey readRaffleKey(const QString& fileName = raffleKeyFileName(),
                        RaffleKey::Access access = RaffleKey::Access::MayRestrict);

// The folder's key; when there is none, a new one from the operating system's secure source,
// written whole and readable by its owner alone. A link in the key's place is refused, never
// followed: the key is never made outside the folder.
RaffleKey openOrCreateRaffleKey(const QString& fileName = raffleKeyFileName());

} // namespace zelvora
