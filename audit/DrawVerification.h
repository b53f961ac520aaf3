#pragma once

#include "CardNumbers.h"
#include "JournalEvents.h"

#include <QDir>
#include <QStringList>

#include <map>
#include <optional>

namespace zelvora {

// What re-checking draws takes from the raffle folder, read once: the mixing tables and the
// raffle key.
class DrawCheckFolder {
public:
    explicit DrawCheckFolder(const QDir& folder);
    ~DrawCheckFolder();
    DrawCheckFolder(const DrawCheckFolder&) = delete;
    DrawCheckFolder& operator=(const DrawCheckFolder&) = delete;

    // The rows of the mixing table of the space of `spaceSize` numbers; nothing, with `why`
    // set, when it is not in the folder or cannot be read.
    const MixingRows* mixingRows(int spaceSize, QString& why);
    // The raffle key; empty when the folder has none that can be read.
    const QByteArray& key() const { return m_key; }

private:
    QDir m_folder;
    std::map<int, std::optional<MixingRows>> m_tables;
    std::map<int, QString> m_problems;
    QByteArray m_key;
};

// A draw re-checked from its line alone (the cards that took part, how it was drawn, the card
// and its numbers) with the folder's mixing table and key.
struct DrawCheck {
    enum Result { Holds, Fails, CannotCheck };
    Result result = Holds;
    QStringList lines; // Portuguese, for the check's report
};

DrawCheck recheckDraw(DrawCheckFolder& folder, const RecordedDraw& draw);

} // namespace zelvora
