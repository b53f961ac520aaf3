#pragma once

#include "RtfUnits.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// What the RTF reader gathers before it builds the document: paragraphs in RTF terms (font and
// colour numbers, twips) and the tables those numbers refer to.
namespace zelvora::rtf {

struct CharProps {
    int font = -1; // font table number; -1 stands for the \deff font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is the automatic colour
    int background = 0;

    bool operator==(const CharProps&) const = default;
};

enum class ListKind { None, Bullet, Decimal };
enum class Alignment { Left, Centre, Right, Justify };

struct ParaProps {
    Alignment alignment = Alignment::Left;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    int listNumber = 0; // \ls; 0 when none
    int listLevel = 0;  // \ilvl
    ListKind oldStyleList = ListKind::None; // from a {\*\pn …} group
};

struct Run {
    CharProps props;
    QString text;
};

struct Paragraph {
    ParaProps props;
    CharProps mark; // the format in force at the paragraph's end
    QList<Run> runs;
};

struct RtfContent {
    int defaultFont = 0;
    QHash<int, QString> fonts;
    QList<std::optional<QColor>> colours; // nullopt: an automatic entry
    QHash<int, QList<int>> listLevelFormats; // \listid → \levelnfc of each level
    QHash<int, int> listOverrides;           // \ls number → \listid
    QList<Paragraph> paragraphs;
    qsizetype characters = 0; // of the text read, each paragraph's end counted as one
};

} // namespace zelvora::rtf
