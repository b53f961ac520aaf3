#pragma once

#include "FederalOdds.h"
#include "Services.h"
#include "Status.h"

#include <QDialog>

#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zelvora {

// "Sorteio pela Loteria Federal": the rule the winner will follow from, declared before the
// extraction, with every card's chance under it shown as it is chosen. Modal but not blocking.
class FederalRuleDialog : public QDialog {
    Q_OBJECT
public:
    // Records and keeps the declared rule; a failure keeps the dialog open.
    using Declare = std::function<Status(const FederalRule&, const QStringList& fairness)>;

    FederalRuleDialog(Services services, Declare declare, QWidget* parent = nullptr);

    // The rule to show first, the model's numbers by card (every card taking part), whether
    // only the validated cards will take part, and whether a result was already typed, which
    // makes a change worth a question.
    void openFor(const FederalRule& rule, const QString& modelCaption, const NumberHolders& holders,
                 bool onlyValidated, bool resultTyped);

    FederalRule chosenRule() const;
    const QStringList& fairness() const { return m_fairness; }

    QDateEdit* extractionBox;
    QSpinBox* emittedBox;
    QLabel* emittedRange;
    QRadioButton *traditionalButton, *uniformButton;
    QRadioButton *nextPrizeButton, *nextNumberButton;
    QLabel* chances;
    QLabel* printedLine;
    QPushButton* declareButton;
    QPushButton* cancelButton;

    void accept() override;

private:
    void buildControls();
    void followExtractionDate();
    void showChances();

    Services m_services;
    Declare m_declare;
    FederalRule m_rule; // the model's part of it: cards and digits
    QLabel* m_model = nullptr;
    std::unique_ptr<FederalForecast> m_forecast; // of the model's cards, while it is open
    QStringList m_fairness;
    bool m_resultTyped = false;
    bool m_emittedTyped = false; // by the organiser: the extraction's date no longer moves it
    bool m_filling = false;      // openFor's own changes do not recompute the chances each time
};

} // namespace zelvora
