#pragma once

#include "CardValidation.h"
#include "Services.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelvora {

class ValidationGridModel;
struct RaffleTables;

// The validation of the sold cards: the batch, entry, card and check code boxes, the counters
// and the grid of the cards validated. The window opens it with the validation table and the
// model's mixing table ready.
class ValidationPanel : public QFrame {
    Q_OBJECT
public:
    ValidationPanel(Services services, RaffleTables& tables, QWidget* parent);

    void open();
    // The card or group typed in the card box, with its check code when one is typed, as Enter
    // in either box records it.
    void recordTypedCards();
    void leave();
    void refreshGrid();

signals:
    void left(); // the panel was left: the window's actions come back

private:
    bool takeScannedCard();
    bool codeCanBeChecked(const EntryRange& cards);
    void keepForRetyping();
    void showOutcome(const ValidationRequest& request, const ValidationOutcome& outcome);
    void showStop(const ValidationOutcome& outcome);
    void afterSingleCard(const ValidationRequest& request);
    void chooseCodeRequirement(bool required);
    void askToTakeOut(const ValidatedCard& card);
    void warnIfNotWritten(const Status& written);

    Services m_services;
    RaffleTables& m_tables;
    CardValidation m_validation;

    QLabel *validatedCount = nullptr, *lastValidated = nullptr;
    QLineEdit *batchBox = nullptr, *entryBox = nullptr, *cardBox = nullptr, *codeBox = nullptr;
    QCheckBox* codeRequiredBox = nullptr;
    QTableView* grid = nullptr;
    ValidationGridModel* m_gridModel = nullptr;
};

} // namespace zelvora
