#pragma once

#include "Dataset.h"
#include "Services.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zelvora {

class ValidationGridModel;
class ValidationMarks;

// Caption of the program's own notices (a file that cannot be read or written).
inline QString apurixCaption() { return QStringLiteral("Zelvora - Módulo de Validação e Sorteio"); }

// Apurix's one window: the model chosen for the raffle, the validation of the sold cards and
// the draw. The handlers keep the names the organiser's manual and support use.
class TFormApurix : public QWidget {
    Q_OBJECT
public:
    explicit TFormApurix(Services services, QWidget* parent = nullptr);
    ~TFormApurix() override;

    // --- start-up, model choice and reset ---
    void FormCreate();
    void ButtonModeloClick();
    void CBSortearClick();
    void RBTodasClick();
    void ButtonZerarClick();
    void ButtonSaiClick();

    // --- validation ---
    void ButtonValClick();
    void SaiEnterV(); // Enter in the card box
    void ButtonSaiValidaClick();

    // --- draw ---
    void ButtonSorClick();
    void ButtonGSClick();
    void ButtonProcuraClick();
    void EditS1Exit() { digitBoxLeft(1); }
    void EditS2Exit() { digitBoxLeft(2); }
    void EditS3Exit() { digitBoxLeft(3); }
    void EditS4Exit() { digitBoxLeft(4); }
    void EditS5Exit() { digitBoxLeft(5); }
    void ButtonSaiGirarClick();
    void MostraS();
    void MostraD(int Digito);

    // --- window-wide values ---
    QString wmodelo;
    int wquantmodelo = 0;
    int wmultiplo = 0;
    int wlargura = 0;
    int wcolunas = 0;
    std::array<QString, 5> s; // digits of the number drawn; s[0] is the units digit (s1)

    Dataset TableMod{QStringLiteral("Modelo.cds")};
    Dataset TableVal{QStringLiteral("ValRifa.cds")};
    Dataset TableCart;
    Dataset TableLista{QStringLiteral("Lista.cds")};

    // --- controls ---
    QLabel* Image1 = nullptr;
    QFrame* PanelModelo = nullptr;
    QLabel* LabelMod = nullptr;
    QFrame* PanelSortear = nullptr;
    QCheckBox* CBSortear = nullptr;
    QRadioButton* RBTodas = nullptr;
    QRadioButton* RBSoVal = nullptr;
    QFrame* PanelAcoes = nullptr;
    QPushButton* ButtonZerar = nullptr;
    QPushButton* ButtonVal = nullptr;
    QPushButton* ButtonSor = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonSai = nullptr;

    QFrame* PanelTipos = nullptr;
    std::vector<QRadioButton*> modelButtons; // catalogue order
    QPushButton* ButtonModelo = nullptr;

    QFrame* PanelValida = nullptr;
    QLabel* LabelValidadas = nullptr;
    QLabel* LabelUltval = nullptr;
    QLineEdit* EditLote = nullptr;
    QLineEdit* EditLan = nullptr;
    QLineEdit* EditVal = nullptr;
    QPushButton* ButtonSaiValida = nullptr;
    QTableView* DBGrid1 = nullptr;

    QFrame* PanelSorteio = nullptr;
    QFrame* PanelEle = nullptr;
    QPushButton* ButtonGS = nullptr;
    std::array<QLabel*, 5> PanelS{}; // PanelS1 (units) to PanelS5
    QFrame* PanelMan = nullptr;
    QPushButton* ButtonProcura = nullptr;
    std::array<QLineEdit*, 5> EditS{}; // EditS1 (units) to EditS5
    QFrame* PanelSorteada = nullptr;
    QLabel* LabelCartela = nullptr;
    QLabel* LabelV = nullptr;
    QLabel* LabelTexto = nullptr;
    QLabel* LabelLoteLan = nullptr;
    QPushButton* ButtonSaiGirar = nullptr;

signals:
    void closed(); // the window closed: the program ends

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildTop();
    void buildModelChooser();
    void buildValidation();
    void buildDrawPanel();
    void connectHandlers();

    void showNoModel();
    bool openModelTable();
    void offerModelChoiceAgain(const Status& problem);
    bool modelParameters();
    bool openMixingTable();
    bool openValidationTable();
    Status openValidations();
    bool fileProblem(const Status& status); // warns naming the file; always false
    Status closeTables();
    bool saveBeforeLeaving();
    bool saveCopyElsewhere(const Dataset& table);
    bool confirmLeavingWithoutSaving(const Dataset& table);
    int unsavedValidations();
    void storeSetting(const char* field, bool value);
    Status writeValidations();
    void flushValidations();
    void refreshGrid();
    bool drawRunning() const { return m_drawRunning; }

    enum class EntryEnd { Finished, Stopped };
    EntryEnd validateCards(int first, int last, bool group, int& wultval, bool& changed);
    bool recordCard(int card, bool group, int wlote, int wlan);
    void askToExclude(bool& changed);

    bool validationMarks(bool onlyValidated, ValidationMarks& marks);
    void clearResult();
    void enableActions();
    void digitBoxLeft(int digit);
    std::optional<int> typedNumber();

    Services m_services;
    ValidationGridModel* m_grid = nullptr;
    bool m_settingUp = false; // the set-up's own changes to the draw options are not stored
    int m_unsavedValidations = 0; // cards recorded or taken out since ValRifa.cds was written
    bool m_drawRunning = false;   // a system draw's animation is on
    bool m_closePending = false;  // the window was closed during the animation
};

} // namespace zelvora
