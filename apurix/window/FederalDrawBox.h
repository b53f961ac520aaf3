#pragma once

#include "FederalRule.h"

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

// The draw panel's box for a draw by the Loteria Federal: the declared rule, the five prizes
// as the organiser types them from the result, and the steps that led to the winner.
class FederalDrawBox : public QFrame {
    Q_OBJECT
public:
    explicit FederalDrawBox(QWidget* parent);

    void prepare(const FederalRule& rule); // the rule shown, the prizes and steps cleared
    // The chances of the cards taking part, where the steps come once the result is typed.
    void showChances(const QStringList& paragraphs);
    QStringList typedPrizes() const;
    void clearSteps();
    void addStep(const QString& text);

    std::array<QLineEdit*, federalPrizeCount> prizeBoxes{}; // 1st prize first
    QPushButton* applyButton = nullptr;
    QLabel* title = nullptr; // with the extraction's date
    QLabel* ruleLine = nullptr;
    QLabel* steps = nullptr;
    QLabel* chances = nullptr;
};

} // namespace zelvora
