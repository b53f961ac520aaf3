/*
 * Keeps, for each raffle folder, the journal head Apurix last wrote and the state at that head, in
 * one JSON file in the user's state folder. A folder is known by its canonical path and an id
 * derived from its raffle key by HMAC. readKeptJournal refuses a file whose path differs, whose
 * key id clashes with the folder's, or whose head is malformed. A state that does not parse still
 * leaves the head usable. keepJournal replaces the file as a whole, readable only by its owner.
 */
#include "KeptJournal.h"

#include "AtomicFile.h"
#include "CheckCode.h"
#include "RaffleKey.h"
#include "ReadFile.h"
#include "Sha256.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelvora {

namespace {

// 16 bytes of the HMAC, written as 32 hex characters.
constexpr int kKeyIdBytes = 16;

// One file per folder, named by its path's hash: paths may hold any character.
QString keptFileOf(const QString& folderPath)
{
    // The file name is the first 32 hex digits of the SHA-256 of the path's UTF-8 bytes, plus
    // ".json".
    return QDir(keptJournalsFolder())
        .filePath(QString::fromLatin1(Sha256::hexOf(folderPath.toUtf8()).left(32)) +
                  QStringLiteral(".json"));
}

QJsonObject headJson(const JournalHead& head)
{
    return {{QStringLiteral("lines"), head.lines},
            {QStringLiteral("time"), head.time},
            {QStringLiteral("hash"), QString::fromLatin1(head.hash)}};
}

} // namespace

RaffleFolderId raffleFolderId(const QString& folder)
{
    const QFileInfo info(folder);
    // The canonical path is empty when the folder does not exist, so the absolute path is used
    // instead.
    RaffleFolderId id{info.canonicalFilePath().isEmpty() ? info.absoluteFilePath()
                                                         : info.canonicalFilePath(),
                      {}};
    RaffleKey key =
        readRaffleKey(QDir(folder).filePath(raffleKeyFileName()), RaffleKey::Access::ReadOnly);
    // The key id is an HMAC of a fixed label under the key, cut to 16 bytes. With no ready key it
    // stays empty, and the key bytes are zeroed before returning.
    if (key.ready())
        id.keyId = hmacSha256(key.bytes, "Zelvora: pasta da rifa").left(kKeyIdBytes).toHex();
    key.bytes.fill('\0');
    return id;
}

QString keptJournalsFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME is used only when set to an absolute path; otherwise ~/.local/state.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QStringLiteral("zelvora"));
}

std::optional<KeptJournal> readKeptJournal(const RaffleFolderId& folder)
{
    const QString file = keptFileOf(folder.path);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    QByteArray bytes;
    if (!readWholeFile(file, bytes))
        return std::nullopt;
    // Bytes that are not a JSON object give an empty object, whose empty path fails the check
    // below.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    KeptJournal kept;
    kept.folder = {o.value(QStringLiteral("folder")).toString(),
                   o.value(QStringLiteral("key_id")).toString().toLatin1()};
    // A name clash between two paths whose hashes share 32 hex digits is caught here, since the
    // stored path must match exactly.
    if (kept.folder.path != folder.path)
        return std::nullopt;
    // A key made after the head was kept is the same raffle's; another key is another raffle.
    if (!kept.folder.keyId.isEmpty() && !folder.keyId.isEmpty() &&
        kept.folder.keyId != folder.keyId)
        return std::nullopt;
    const QJsonObject head = o.value(QStringLiteral("head")).toObject();
    JournalCheckpoint& c = kept.checkpoint;
    c.head = {head.value(QStringLiteral("lines")).toInt(),
              head.value(QStringLiteral("time")).toString(),
              head.value(QStringLiteral("hash")).toString().toLatin1()};
    // A head of at least one line with a 64-character hash is required; anything else counts as
    // nothing kept.
    if (c.head.lines <= 0 || c.head.hash.size() != 64)
        return std::nullopt;
    // When the state does not parse, the head is still returned, but lastSeq, bytes and prefixHash
    // keep their defaults.
    if (std::optional<JournalState> state =
            JournalState::fromJson(o.value(QStringLiteral("state")).toObject())) {
        c.state = std::move(*state);
        c.lastSeq = o.value(QStringLiteral("last_seq")).toInt();
        // Bytes are stored as a JSON number, which is a double, and converted back to qint64 here.
        c.bytes = qint64(o.value(QStringLiteral("bytes")).toDouble());
        c.prefixHash = o.value(QStringLiteral("prefix_hash")).toString().toLatin1();
    }
    return kept;
}

Status keepJournal(const RaffleFolderId& folder, const JournalCheckpoint& checkpoint)
{
    // An empty journal's head is not kept, and ok is returned without writing.
    if (checkpoint.head.lines <= 0)
        return Status::ok();
    if (!QDir().mkpath(keptJournalsFolder()))
        return Status::fail(
            QStringLiteral("Não foi possível criar a pasta %1.").arg(keptJournalsFolder()));
    const QJsonObject o{{QStringLiteral("folder"), folder.path},
                        {QStringLiteral("key_id"), QString::fromLatin1(folder.keyId)},
                        {QStringLiteral("head"), headJson(checkpoint.head)},
                        {QStringLiteral("last_seq"), checkpoint.lastSeq},
                        {QStringLiteral("bytes"), double(checkpoint.bytes)},
                        {QStringLiteral("prefix_hash"), QString::fromLatin1(checkpoint.prefixHash)},
                        {QStringLiteral("state"), checkpoint.state.toJson()}};
    // The whole file is replaced through writeWholeFile and made readable only by its owner.
    return writeWholeFile(keptFileOf(folder.path), QJsonDocument(o).toJson(QJsonDocument::Compact),
                          AtomicFile::Readers::OwnerOnly);
}

} // namespace zelvora
