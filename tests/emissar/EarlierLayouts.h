#pragma once

// Layouts of the variable sheet as the earlier programs left them: their Variaveis.cds holds
// the places of the numbers and card numbers (27 fields), none of the check codes.

#include "CardBoxPlaces.h"
#include "Dataset.h"

#include <gtest/gtest.h>

#include <algorithm>

// The inside of the layout editor's card for a grid, as its card panel is sized.
inline QSize editorCardInside(int columns, int rows)
{
    return {782 / columns - 2, 1055 / rows - 2};
}

// The places the earlier programs' layout editor gave the boxes of a card before the user moved
// them: a column for the stub at 18 and one for the card, moved in from the right edge of a
// narrow card, rows 30 apart from the top and closer on a short card.
inline zelvora::CardBoxPlaces earlierProgramsPlaces(QSize card)
{
    using namespace zelvora;
    const int step = std::min(30, (card.height() - 4 - 19) / 5);
    const int top = std::min(10, (card.height() - 5 * step - 19) / 2);
    const int cardLeft = std::min(218, card.width() - 76 - 18);
    CardBoxPlaces places;
    for (size_t i = 0; i < cardBox::inEveryFile; ++i) {
        const bool number = i % 6 < 5;
        const QSize size = i < 6 ? (number ? QSize(69, 23) : QSize(61, 19))
                                 : (number ? QSize(76, 27) : QSize(61, 19));
        places[i] = QRect(QPoint(i < 6 ? 18 : cardLeft, top + int(i % 6) * step),
                          QSize(size.width(), std::min(size.height(), step - 1)));
    }
    return places;
}

// Writes Variaveis.cds as the earlier programs did for a grid, their boxes where they placed
// them on its card.
inline void writeEarlierLayoutFile(int columns, int rows)
{
    const zelvora::CardBoxPlaces places = earlierProgramsPlaces(editorCardInside(columns, rows));
    const char* const prefixes[] = {"CQ1", "CQ2", "CQ3", "CQ4", "CQ5", "CCart",
                                    "Q1",  "Q2",  "Q3",  "Q4",  "Q5",  "Cart"};
    QList<zelvora::FieldDef> fields;
    for (const char* prefix : prefixes) {
        fields.append({QString::fromLatin1(prefix) + "Top", zelvora::FieldType::Integer});
        fields.append({QString::fromLatin1(prefix) + "Left", zelvora::FieldType::Integer});
    }
    fields.append({QStringLiteral("Linhas"), zelvora::FieldType::Integer});
    fields.append({QStringLiteral("Colunas"), zelvora::FieldType::Integer});
    fields.append({QStringLiteral("SCanhoto"), zelvora::FieldType::Boolean});
    zelvora::Dataset file(QStringLiteral("Variaveis.cds"));
    ASSERT_TRUE(file.createDataset(fields));
    ASSERT_TRUE(file.append());
    for (size_t i = 0; i < std::size(prefixes); ++i) {
        file.setInt(QString::fromLatin1(prefixes[i]) + "Top", places[i].y());
        file.setInt(QString::fromLatin1(prefixes[i]) + "Left", places[i].x());
    }
    file.setInt(u"Linhas", rows);
    file.setInt(u"Colunas", columns);
    file.setBool(u"SCanhoto", false);
    ASSERT_TRUE(file.post());
    ASSERT_TRUE(file.close());
}
