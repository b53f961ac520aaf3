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

// Reads the key. A key others could read is made the owner's alone first, and said so; one
// that stays readable by others is not used.
RaffleKey readRaffleKey(const QString& fileName = raffleKeyFileName());

// The folder's key; when there is none, a new one from the operating system's secure source,
// written whole and readable by its owner alone.
RaffleKey openOrCreateRaffleKey(const QString& fileName = raffleKeyFileName());

} // namespace zelvora
