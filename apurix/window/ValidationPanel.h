#pragma once

#include "RaffleKey.h"
#include "Services.h"

#include <QFrame>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelvora {

class ValidationGridModel;
struct RaffleModel;
struct RaffleTables;
struct EntryRange;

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
    enum class EntryEnd { Finished, Stopped };
    // What one entry changed: recorded in the journal, or undone when the journal cannot take
    // it.
    struct EntryChanges {
        std::vector<int> recorded;
        std::vector<int> codeChecked; // recorded after their check code was checked
        QByteArray codeMac;           // the HMAC of the code confirmed (one card per entry)
        int takenOutCard = 0;
        std::vector<std::pair<QString, QVariant>> takenOutRecord; // its fields, to put it back
        int batch = 0;
        int entry = 0;
        bool written = false; // ValRifa.cds was written during the entry (a full batch)
        bool any() const { return !recorded.empty() || takenOutCard > 0; }
    };
    bool takeScannedCard();
    bool codeCanBeChecked(const EntryRange& cards);
    bool codeConfirmed(int card, const QString& typed);
    bool codeMatches(int card, const QString& code);
    void keepForRetyping();
    EntryEnd validateCards(int first, int last, bool group, int& lastValidatedCard,
                           EntryChanges& changes);
    void chooseCodeRequirement(bool required);
    void refuseWithoutCode(int card);
    bool recordCard(int card, bool group, int batch, int entry);
    void askToExclude(EntryChanges& changes);
    bool recordEntry(const EntryChanges& changes);
    void undo(const EntryChanges& changes);
    void flushValidations();

    Services m_services;
    RaffleTables& m_tables;
    const RaffleModel* m_model = nullptr; // the open model in the catalogue
    RaffleKey m_key;                      // read when the panel opens

    QLabel *validatedCount = nullptr, *lastValidated = nullptr;
    QLineEdit *batchBox = nullptr, *entryBox = nullptr, *cardBox = nullptr, *codeBox = nullptr;
    QCheckBox* codeRequiredBox = nullptr;
    QTableView* grid = nullptr;
    ValidationGridModel* m_gridModel = nullptr;
};

} // namespace zelvora
