#pragma once

#include "Dataset.h"
#include "Issuing.h"
#include "Services.h"

#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelvora {

namespace report {
class Report;
}

struct ListedNumber;
struct RaffleModel;
class TFormCar10;
class TFormCart;
class CardTextEditor;
class TFormLista;
class TFormVar;

// The windows created after the main window, which its handlers drive.
struct EmissarForms {
    TFormCart* cart = nullptr;
    CardTextEditor* edit = nullptr;
    TFormLista* lista = nullptr;
    TFormVar* var = nullptr;
    TFormCar10* car10 = nullptr;
};

// Every model button has its own click handler, named after the button.
#define ZELVORA_MODEL_BUTTONS(X)                                                               \
    X(RB502) X(RB1001) X(RB2005) X(RB2504) X(RB3333) X(RB5002) X(RB10001) X(RB20005)           \
    X(RB25004) X(RB33333) X(RB50002) X(RB100001) X(RB200005) X(RB250004) X(RB333333)           \
    X(RB500002) X(RB1000001)

// Emissar's main window: the model buttons, the card definitions, issuing, the number list.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setForms(const EmissarForms& forms) { m_forms = forms; }

    // --- handlers ---
    void FormCreate();
#define ZELVORA_DECLARE_CLICK(name) void name##Click();
    ZELVORA_MODEL_BUTTONS(ZELVORA_DECLARE_CLICK)
#undef ZELVORA_DECLARE_CLICK
    void RBTextoClick();
    void ButtonTextoClick();
    void ButtonImagemClick();
    void ButtonCorClick();
    void EditRodExit();
    void ButtonPesClick();
    void ButtonSaiPesClick();
    void EditNumeroExit();
    void ButtonOKPesClick();
    void ButtonListaClick();
    void RB502DblClick(); // a double click on any model button
    void EditNCFExit();
    void ButtonOKGeraClick();
    void ButtonSaiPIlhaClick();
    void ButtonEmiteClick();
    void TableCartAfterScroll(Dataset& table);

    // Writes the numbers lines of the cards and selects them in `TableCart`, for the card sheets
    // to print; the previews of the sheets close first, since they show other cards. Nothing is
    // rewritten while `TableCart` still holds these cards. On failure `TableCart` ends closed.
    Status selectIssuedCards(const IssuedCards& cards);
    // Closes `TableCart` when it still holds these cards.
    void releaseIssuedCards(const IssuedCards& cards);

    const RaffleModel* currentModel() const; // the checked model button
    int fixedCardsPerSheet() const;           // 4, 5 or 6; 0 when the variable sheet is chosen
    Dataset& mixingTable(int m);             // TableCart100 ... TableCart100000

    // --- state shared with the card sheets ---
    bool labelFillingOn = false;
    std::array<bool, 4> presence{}; // numbers 2 to 5 are on the model's cards
    QString StackSourceFile;
    QString StackTargetFile;

    Dataset TableCart100;
    Dataset TableCart1000;
    Dataset TableCart10000;
    Dataset TableCart100000;
    Dataset TableCart; // what the card sheets print

    // --- controls ---
    QLabel* Image1;
    QPushButton* ButtonComoFunciona;
    QPushButton* ButtonCorel;
    QPushButton* ButtonApurix;
    QRadioButton* RBTexto;
    QRadioButton* RBImagem;
    QPushButton* ButtonImagem;
    QPushButton* ButtonTexto;
    QPushButton* ButtonCor;
    QWidget* PanelTipos;
    std::vector<QRadioButton*> modelButtons; // catalogue order
    QWidget* PanelRod;
    QLineEdit* EditRod;
    QWidget* PanelPes;
    QLineEdit* EditNumero;
    QLabel* LabelCartela;
    QPushButton* ButtonOKPes;
    QPushButton* ButtonSaiPes;
    QWidget* PanelPilha;
    QLabel* LabelOrigem;
    QLineEdit* EditNCF;
    QLabel* LabelDestino;
    QLabel* stackResult; // what "Gera o arquivo" wrote
    QPushButton* ButtonOKGera;
    QPushButton* ButtonSaiPIlha;
    QPushButton* ButtonEmite;
    QLineEdit* EditIn;
    QLineEdit* EditFim;
    QRadioButton* RButton4;
    QRadioButton* RButton5;
    QRadioButton* RButton6;
    QRadioButton* RButton10;
    QRadioButton* RBNaOrdem;
    QRadioButton* RBAlea;
    QPushButton* ButtonLista;
    QLineEdit* EditNIn;
    QLineEdit* EditNFim;
    QPushButton* ButtonPes;

signals:
    void closed(); // closing the main window ends the program

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the controls (UnitMenuControls.cpp).
    void buildControls();
    QWidget* buildVideosPanel();
    QWidget* buildCardPanel();
    QWidget* buildModelsPanel();
    void buildSearchPanel(QWidget* parent);
    void buildStackPanel(QWidget* parent);
    QWidget* buildIssuingPanel();
    QWidget* buildListPanel();
    void connectHandlers();

    void modelClicked(QStringView controlName);
    void openMixingTables();
    void applyNumberColor(const QColor& color);
    void loadCardPicture(const QString& fileName);
    void previewFixedSheets(const IssuedCards& cards);
    // The numbers of two boxes holding an interval, each from low to high and the first not
    // after the last; nothing, after telling the user what the boxes allow, otherwise.
    std::optional<std::pair<int, int>> typedInterval(const QString& boxes, QLineEdit* firstBox,
                                                     QLineEdit* lastBox, int low, int high);
    void refuseBox(QLineEdit* box, const QString& text); // says why and puts the cursor there
    Status readListNumbers(const RaffleModel& model, int first, int last,
                           std::vector<ListedNumber>& numbers);
    Status walkMixingTable(const RaffleModel& model, int first, int last,
                           std::vector<ListedNumber>& numbers);
    Status searchCard(const RaffleModel& model, int stored, int& card);
    Status ensureMergeFile(const QString& name);
    void showStackTarget();
    void makeStackFile(); // from the panel: the chosen model's merge file, reordered
    void makeStackFileFromBox();
    void openLayoutEditor(const IssuedCards& cards);
    std::vector<report::Report*> sheets() const; // both card sheets: fixed and variable
    void fail(const QString& text);
    void openVideo(const QUrl& address);

    Services m_services;
    EmissarForms m_forms;
    QString m_pictureFile; // the open dialog keeps the last chosen name
    std::optional<IssuedCards> m_selected; // what `TableCart` holds while it is open
};

} // namespace zelvora
