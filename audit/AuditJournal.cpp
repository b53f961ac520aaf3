#include "AuditJournal.h"

#include "AtomicFile.h"
#include "FileNames.h"
#include "ReadFile.h"
#include "Sha256.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvora {

namespace {

constexpr QByteArrayView kHashMember = ",\"hash\":\"";
constexpr qsizetype kHashDigits = 64;
constexpr qsizetype kHashTail = kHashMember.size() + kHashDigits + 2; // ,"hash":"<64>"}

bool isHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QByteArray jsonText(const QString& text)
{
    // Qt's writer escapes a string exactly as it escapes one inside an object.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// One complete line, checked against the one before it.
struct LineCheck {
    QByteArray hash; // the line's own `hash` member, or the line's hash when it has none
    int seq = 0;
    bool ownHashHolds = false;
    QString fault; // empty when the line holds
    // A line that reads is taken into the state even when it does not hold: the break is
    // reported once, not again as every file that differs from a state without it.
    std::optional<JournalEvent> event;
    QString time;
    QJsonObject data;
};

LineCheck checkLine(QByteArrayView line, int previousSeq, const QByteArray& previousHash)
{
    LineCheck c;
    c.seq = previousSeq + 1;
    const qsizetype cut = line.size() - kHashTail;
    if (cut < 1 || !line.startsWith('{') || line.sliced(cut, kHashMember.size()) != kHashMember ||
        !line.endsWith("\"}") || !isHex(line.sliced(cut + kHashMember.size(), kHashDigits))) {
        c.hash = Sha256::hexOf(line);
        c.fault = line.isEmpty() ? QStringLiteral("linha vazia")
                                 : QStringLiteral("a linha não está no formato do registro");
        return c;
    }
    c.hash = line.sliced(cut + kHashMember.size(), kHashDigits).toByteArray();
    const QByteArray canonical = line.first(cut).toByteArray() + '}';
    c.ownHashHolds = Sha256::hexOf(canonical) == c.hash;
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(canonical, &error).object();
    const QJsonValue seq = object.value(QStringLiteral("seq"));
    c.event = eventNamed(object.value(QStringLiteral("event")).toString());
    c.time = object.value(QStringLiteral("time")).toString();
    c.data = object.value(QStringLiteral("data")).toObject();
    const double seqValue = seq.toDouble();
    if (error.error != QJsonParseError::NoError || !seq.isDouble() || seqValue < 1 ||
        seqValue >= std::numeric_limits<int>::max() || seqValue != std::floor(seqValue) ||
        !c.event || !object.value(QStringLiteral("data")).isObject() ||
        !object.value(QStringLiteral("prev")).isString()) {
        c.event.reset();
        c.fault = QStringLiteral("a linha não está no formato do registro");
        return c;
    }
    c.seq = seq.toInt();
    const QByteArray prev = object.value(QStringLiteral("prev")).toString().toLatin1();
    if (!c.ownHashHolds)
        c.fault = QStringLiteral("o conteúdo da linha foi alterado (o hash não confere)");
    else if (c.seq != previousSeq + 1 || prev != previousHash)
        c.fault = QStringLiteral("a linha não continua a anterior (linha apagada, acrescentada ou "
                                 "fora de ordem)");
    return c;
}

} // namespace

JournalReading readJournal(QByteArrayView bytes)
{
    JournalReading r;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break;
        ++r.lines;
        const LineCheck c = checkLine(bytes.sliced(start, end - start), r.lastSeq, r.lastHash);
        if (!c.fault.isEmpty())
            r.badLines.push_back({r.lines, c.fault});
        if (c.event)
            r.state.apply(r.lines, c.time, c.hash, *c.event, c.data);
        r.lastSeq = c.seq;
        r.lastHash = c.hash;
        r.lastTime = c.time;
        start = end + 1;
    }
    r.completeBytes = start;
    r.partialTail = bytes.sliced(start);
    return r;
}

QByteArray journalLine(int seq, const QString& time, JournalEvent event, const QJsonObject& data,
                       const QByteArray& prev, QByteArray* hash)
{
    QByteArray line = "{\"seq\":" + QByteArray::number(seq) + ",\"time\":" + jsonText(time) +
                      ",\"event\":" + jsonText(eventName(event)) +
                      ",\"data\":" + QJsonDocument(data).toJson(QJsonDocument::Compact) +
                      ",\"prev\":" + jsonText(QString::fromLatin1(prev)) + '}';
    const QByteArray lineHash = Sha256::hexOf(line);
    line.chop(1);
    line += kHashMember.toByteArray() + lineHash + "\"}\n";
    if (hash)
        *hash = lineHash;
    return line;
}

AuditJournal::AuditJournal(QString fileName)
    : m_fileName(std::move(fileName)), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

JournalOpening AuditJournal::open()
{
    JournalOpening opening;
    m_open = false;
    m_state = JournalState();
    m_lines = m_lastSeq = 0;
    m_lastHash.clear();
    m_lastTime.clear();
    const QString path = resolveFileName(m_fileName);
    opening.existed = QFileInfo::exists(path);
    QByteArray bytes;
    if (opening.existed) {
        if (Status read = readWholeFile(path, bytes); !read) {
            opening.status = read;
            return opening;
        }
        m_fileName = path;
    }
    const JournalReading reading = readJournal(bytes);
    m_state = reading.state;
    m_lines = reading.lines;
    m_lastSeq = reading.lastSeq;
    m_lastHash = reading.lastHash;
    m_lastTime = reading.lastTime;
    m_open = true;
    if (!reading.partialTail.isEmpty()) {
        opening.status = setPartialLineAside(bytes, reading, opening);
        if (!opening.status) {
            // A line appended now would run on from the unfinished one.
            m_open = opening.partialBytes > 0;
            return opening;
        }
    }
    for (const BadLine& bad : reading.badLines)
        if (bad.line > m_state.breaksRecordedUpTo)
            opening.newBreaks.push_back(bad);
    if (!opening.newBreaks.empty())
        opening.status = append(JournalEvent::Break,
                                journalData::journalBreak(opening.newBreaks.front().line, m_lines,
                                                          opening.newBreaks.front().reason));
    return opening;
}

// The unfinished line goes to the side file first, so it is never lost even if the cut fails.
Status AuditJournal::setPartialLineAside(const QByteArray& bytes, const JournalReading& reading,
                                         JournalOpening& opening)
{
    const QByteArray partial = reading.partialTail.toByteArray();
    opening.partialKeptIn = m_fileName + QStringLiteral(".partial");
    QByteArray kept;
    if (QFileInfo::exists(opening.partialKeptIn)) {
        if (Status read = readWholeFile(opening.partialKeptIn, kept); !read)
            return read;
        if (!kept.isEmpty() && !kept.endsWith('\n'))
            kept += '\n';
    }
    if (Status s = writeWholeFile(opening.partialKeptIn, kept + partial + '\n'); !s)
        return s;
    if (Status s = writeWholeFile(m_fileName, QByteArrayView(bytes).first(reading.completeBytes));
        !s)
        return s;
    opening.partialBytes = int(partial.size());
    return append(JournalEvent::PartialLine,
                  journalData::partialLine(opening.partialBytes, Sha256::hexOf(partial),
                                           QFileInfo(opening.partialKeptIn).fileName()));
}

Status AuditJournal::append(JournalEvent event, const QJsonObject& data)
{
    if (!m_open)
        return Status::fail(QStringLiteral("O registro de auditoria %1 não pôde ser aberto quando "
                                           "o programa começou, e nada pode ser registrado nele. "
                                           "Feche o programa, veja se o arquivo pode ser lido e "
                                           "abra o programa de novo.")
                                .arg(m_fileName));
    const QString time = m_clock().toUTC().toString(Qt::ISODate);
    QByteArray hash;
    const QByteArray line = journalLine(m_lastSeq + 1, time, event, data, m_lastHash, &hash);
    if (Status written = appendToFile(m_fileName, line); !written)
        return written;
    ++m_lines;
    ++m_lastSeq;
    m_lastHash = hash;
    m_lastTime = time;
    m_state.apply(m_lines, time, hash, event, data);
    return Status::ok();
}

} // namespace zelvora
