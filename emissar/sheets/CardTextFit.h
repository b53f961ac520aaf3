#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace zelvora {

namespace report {
struct Element;
}

// A choice of sheet the user can make instead, and the card text's box on it.
struct TextBoxChoice {
    QString name; // as the advice says it: "4 cartelas por folha"
    QSize box;    // report pixels
};

// What a card sheet says at issuing when its card text (`text`, as the sheet is set up now for
// `cardsPerSheet` cards a sheet) does not fit its box, which cuts it: how many of its lines
// print, and the first of `choices` (those with most cards first) whose box holds it whole.
// None when the whole text prints.
std::optional<QString> cardTextWarning(const report::Element& text, int cardsPerSheet,
                                       const std::vector<TextBoxChoice>& choices);

} // namespace zelvora
