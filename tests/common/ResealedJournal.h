#pragma once

#include "AuditJournal.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

// The journal with `edit` applied to the data of its lines, every hash recomputed so the chain
// holds: what someone who rewrites the journal by hand can do.
inline QByteArray resealed(const QByteArray& journal,
                           const std::function<void(int line, QJsonObject& data)>& edit)
{
    using namespace zelvora;
    QByteArray out, prev;
    int line = 0;
    for (const QByteArray& text : journal.split('\n')) {
        if (text.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        QJsonObject data = object.value("data").toObject();
        edit(++line, data);
        out += journalLine(line, object.value("time").toString(),
                           *eventNamed(object.value("event").toString()), data, prev, &prev);
    }
    return out;
}
