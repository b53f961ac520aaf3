#pragma once

#include "QtPrintTo.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <ostream>

// What a reader of the document sees, independent of how Qt splits text into fragments:
// each block's alignment, margins and list, and its text in runs of equal resolved format.
struct RunView {
    QString text;
    QString family;
    qreal pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor foreground; // invalid: not set
    QColor background;

    bool operator==(const RunView&) const = default;
};

struct BlockView {
    Qt::Alignment alignment;
    qreal leftMargin = 0;
    qreal rightMargin = 0;
    qreal textIndent = 0;
    qreal topMargin = 0;
    qreal bottomMargin = 0;
    int listStyle = 0;   // QTextListFormat::Style; 0 when not in a list
    int listNumber = -1; // which of the document's lists, in order of appearance
    QList<RunView> runs;

    QString text() const;
    bool operator==(const BlockView&) const = default;
};

QList<BlockView> viewOf(const QTextDocument& document);

void PrintTo(const RunView& run, std::ostream* os);
void PrintTo(const BlockView& block, std::ostream* os);

// A fixture from tests/data/rtf.
QByteArray rtfFixture(const char* name);

// The document read from `rtf`; a failed read fails the calling test.
std::unique_ptr<QTextDocument> readDocument(QByteArrayView rtf);

// Documents that exercise every property the writer carries, for round trips.
struct SampleDocument {
    const char* name;
    std::function<void(QTextDocument&)> build;
};
const QList<SampleDocument>& sampleDocuments();
