#pragma once

#include "ApurixCaption.h"
#include "CardDraw.h"
#include "RaffleSetup.h"
#include "RaffleTables.h"
#include "Services.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zelvora {

class DrawPanel;
class FederalRuleDialog;
class ModelChooser;
class ValidationMarks;
class ValidationPanel;
struct EntryCompletion;
struct RaffleModel;

// Apurix's one window: the model chosen for the raffle and its draw options, the actions, and
// below them the model chooser, the validation panel or the draw panel, one at a time.
class ApurixWindow : public QWidget {
    Q_OBJECT
public:
    explicit ApurixWindow(Services services, QWidget* parent = nullptr);
    ~ApurixWindow() override;

    // --- start-up, model choice and reset ---
    void showRaffle(); // the model and draw options stored in the folder, or the chooser
    void chooseModel(const RaffleModel& model);
    void chooseSystemDraw();
    void chooseCardsTakingPart();
    void chooseFederalDraw(); // ticked: the rule is declared; unticked: it is withdrawn
    void openFederalRule();   // the declaration, to make or to change
    void startOver();
    void leaveProgram();

    // --- validation and draw ---
    void openValidation();
    void openDraw();

    RaffleTables tables;
    CardDraw draw{tables}; // the draw panel shows its draws
    RaffleSetup setup{tables};

    ModelChooser* modelChooser = nullptr;
    ValidationPanel* validationPanel = nullptr;
    DrawPanel* drawPanel = nullptr;
    FederalRuleDialog* federalRuleDialog = nullptr;

signals:
    void closed(); // the window closed: the program ends

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildTop();
    void connectParts();

    void showNoModel();
    bool openModelTable();
    void offerModelChoiceAgain(const Status& problem);
    bool loadModelParameters();
    bool openValidationTable();
    Status openValidations();
    bool fileProblem(const Status& status); // warns naming the file; always false
    bool saveBeforeLeaving();
    bool saveCopyElsewhere(const QString& fileName, const TableData& rows);
    // Of the validations, or else of the draw options.
    bool confirmLeavingWithoutSaving(bool validations);
    int unsavedValidations();
    bool recordOptions();
    void showDrawWay(); // the draw options' boxes as the stored options and the journal say
    std::optional<FederalRule> declaredFederalRule() const;
    Status declareFederalRule(const FederalRule& rule, const QStringList& fairness);
    void withdrawFederalRule();
    bool validationMarks(bool onlyValidated, ValidationMarks& marks);
    void enableActions();
    void afterDraw();
    bool drawRunning() const;

    // --- the audit journal (ApurixWindowJournal.cpp) ---
    void openJournal();
    void tellHeadLost(const JournalHead& kept, const JournalOpening& opening);
    void tellEntriesCompleted(const EntryCompletion& done);

    // --- the order the cards were printed in (ApurixWindowPrintOrder.cpp) ---
    void checkPrintOrder();
    bool askPrintOrder();
    bool printOrderKnown();
    void showPrintOrder();

    Services m_services;
    bool m_settingUp = false;    // the set-up's own changes to the draw options are not stored
    bool m_closePending = false; // the window was closed during the draw's animation

    QLabel* picture = nullptr;
    QFrame* modelBox = nullptr;
    QLabel* modelName = nullptr;
    QLabel* printOrderName = nullptr;
    QPushButton* printOrderButton = nullptr;
    // The draw options: by the system or not, and among which cards.
    QFrame* drawOptions = nullptr;
    QCheckBox* systemDrawBox = nullptr;
    QRadioButton *allCardsButton = nullptr, *validatedOnlyButton = nullptr;
    QCheckBox* federalDrawBox = nullptr;
    QPushButton* federalRuleButton = nullptr;
    QFrame* actions = nullptr;
    QProgressBar* drawListProgress = nullptr;
};

} // namespace zelvora
