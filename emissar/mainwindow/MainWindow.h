#pragma once

#include "CheckCodeParts.h"
#include "Dataset.h"
#include "Issuing.h"
#include "Report.h"
#include "Services.h"

#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelvora {

class CalibrationDialog;
struct ListedNumber;
struct RaffleModel;
class CardTextEditor;
class FixedCardSheet;
class LayoutEditor;
class NumberListReport;
class NumberSearchPanel;
class StackPanel;
class VariableCardSheet;

// The windows created after the main window, which it drives.
struct EmissarWindows {
    FixedCardSheet* fixedSheet = nullptr;
    CardTextEditor* cardTextEditor = nullptr;
    NumberListReport* numberList = nullptr;
    LayoutEditor* layoutEditor = nullptr;
    VariableCardSheet* variableSheet = nullptr;
};

// Emissar's main window: the model buttons, the card definitions, issuing, the number list.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setWindows(const EmissarWindows& windows);

    // --- what the user does ---
    void chooseModel(const RaffleModel& model); // fills the card and number ranges
    void showTextOrPicture();
    void openCardTextEditor();
    void chooseCardPicture();
    void chooseNumberColour();
    void applyFooter();
    void openNumberSearch();
    void openStackPanel(); // a double click on any model button
    void previewNumberList();
    void issueCards();
    // Issues as issueCards() does, but the "4 a 28" sheet goes straight to the viewer with its
    // boxes as last placed, without opening the layout editor: for runs without windows.
    void issueCardsAsPlaced();
    void openPrinterCalibration();

    // Writes the numbers lines of the cards and selects them in `sheetCards`, for the card sheets
    // to print; the previews of the sheets close first, since they show other cards. Nothing is
    // rewritten while `sheetCards` still holds these cards. On failure `sheetCards` ends closed.
    Status selectIssuedCards(const IssuedCards& cards);
    // Closes `sheetCards` when it still holds these cards.
    void releaseIssuedCards(const IssuedCards& cards);
    // Sets the order the selected cards print in on `sheet` (one of the card sheets, set up for
    // printing): the chosen cards' order, stacked for the guillotine when asked.
    Status arrangeCards(report::Report& sheet);

    // From now until stopCheckCodes(), the card sheets print each card's check code (and QR
    // code) when the user asks for them, made with the raffle key, which this creates when the
    // folder has none. Fails, saying why, when codes are asked for and the key cannot be used.
    Status startCheckCodes(const RaffleModel& model);
    void stopCheckCodes();

    // Keeps the printer's calibration in the working folder and moves every printed page by it.
    Status keepPrintOffset(const report::PrintOffset& offset);
    // Moves every printed page by `offset` from now on, leaving the folder's calibration as it is.
    void usePrintOffset(const report::PrintOffset& offset);
    const report::PrintOffset& printOffset() const { return m_printOffset; }

    // False when the start could not open the mixing tables (the user was told why): the
    // program ends without issuing anything.
    bool isReady() const { return m_ready; }
    // Whether the start built the mixing table of m numbers, the folder having none.
    bool builtMixingTable(int m) const;

    const RaffleModel* currentModel() const; // the checked model button
    int fixedCardsPerSheet() const;          // 4, 5 or 6; 0 when the variable sheet is chosen
    Dataset& mixingTable(int m);             // of m numbers: 100, 1000, 10000 or 100000

    // --- state shared with the card sheets ---
    bool variableCardFilling = false;
    std::array<bool, 4> cardHasNumber{}; // numbers 2 to 5 are on the model's cards

    Dataset sheetCards; // what the card sheets print

    // How messages name the choice of printing the Federal draw rule, and how they say to
    // issue without it: the tick, in the window; the batch names its option instead.
    QString federalRuleChoiceName;
    QString federalRuleLeaveOut;

    // --- controls ---
    QLabel* logo;
    QPushButton* howItWorksButton;
    QPushButton* corelVideoButton;
    QPushButton* apurixVideoButton;
    QRadioButton* textChoice;
    QRadioButton* pictureChoice;
    QPushButton* pictureButton;
    QPushButton* textButton;
    QPushButton* numberColourButton;
    QCheckBox* checkCodeChoice;
    QCheckBox* qrCodeChoice;
    QWidget* modelsPanel;
    std::vector<QRadioButton*> modelButtons; // catalogue order
    QWidget* footerPanel;
    QLineEdit* footerBox;
    QCheckBox* federalRuleChoice; // prints the Federal draw rule declared in Apurix
    NumberSearchPanel* searchPanel;
    StackPanel* stackPanel;
    QPushButton* issueButton;
    QLineEdit* firstCardBox;
    QLineEdit* lastCardBox;
    QRadioButton* fourPerSheet;
    QRadioButton* fivePerSheet;
    QRadioButton* sixPerSheet;
    QRadioButton* variableSheetChoice;
    QRadioButton* ascendingChoice;
    QRadioButton* mixedChoice;
    QRadioButton* normalSheetOrder;
    QRadioButton* stackSheetOrder;
    QLineEdit* chosenCardsBox;
    QPushButton* calibrationButton;
    CalibrationDialog* calibrationDialog = nullptr; // made when first asked for
    QPushButton* numberListButton;
    QLineEdit* firstNumberBox;
    QLineEdit* lastNumberBox;
    QPushButton* numberSearchButton;

signals:
    void closed(); // closing the main window ends the program

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the controls (MainWindowControls.cpp).
    void buildControls();
    QWidget* buildVideosPanel();
    QWidget* buildCardPanel();
    QWidget* buildModelsPanel();
    QWidget* buildIssuingPanel();
    void buildPrintShopControls(QWidget* panel);
    QWidget* buildListPanel();
    void connectControls();

    void startUp();
    bool openMixingTables();
    void readPrintOffset();
    void applyPrintOffset();
    void applyCheckCodeChoice();
    // Sets the fixed sheet's line of the declared Federal draw rule as the tick asks, read from
    // the folder now; fails, saying why, when the tick asks for a line the folder cannot give.
    Status applyFederalRuleChoice(const RaffleModel& model);
    void applyNumberColour(const QColor& color);
    // Fails, saying why, when the card text printed is far longer than a card shows.
    Status checkCardText() const;
    void loadCardPicture(const QString& fileName);
    void previewFixedSheets(const IssuedCards& cards);
    // Adds the cards of the selected issuing that were printed, as records of `sheetCards`, to
    // the folder's record of the order they print in.
    void recordPrintOrder(const std::vector<int>& records);
    // While the variable sheet prints, its labels show the card at the current row.
    void fillVariableCard(Dataset& table);
    // The numbers of two boxes holding an interval, each from low to high and the first not
    // after the last; nothing, after telling the user what the boxes allow, otherwise.
    // The cards to issue as the boxes and choices hold them: the chosen cards when typed, else
    // the interval; nothing, after telling the user what is wrong, when the boxes are not valid.
    std::optional<IssuedCards> typedCards(const RaffleModel& model);
    std::optional<std::pair<int, int>> typedInterval(const QString& boxes, QLineEdit* firstBox,
                                                     QLineEdit* lastBox, int low, int high);
    Status readListNumbers(const RaffleModel& model, int first, int last,
                           std::vector<ListedNumber>& numbers);
    Status walkMixingTable(const RaffleModel& model, int first, int last,
                           std::vector<ListedNumber>& numbers);
    // Checks the typed cards and selects them for the sheets, with their footer, sheet and
    // check codes set up; nothing, after telling the user why, when they cannot be issued.
    std::optional<IssuedCards> beginIssuing();
    void openLayoutEditor(const IssuedCards& cards);
    void prepareLayoutEditor(const IssuedCards& cards); // the boxes these cards print
    std::vector<report::Report*> sheets() const; // both card sheets: fixed and variable
    void fail(const QString& text);
    void openVideo(const QUrl& address);

    Services m_services;
    std::array<Dataset, 4> m_mixingTables; // of 100, 1000, 10000 and 100000 numbers
    bool m_ready = false;
    std::vector<int> m_builtTables; // sizes of the spaces whose table the start built
    EmissarWindows m_windows;
    QString m_pictureFile;                 // the open dialog keeps the last chosen name
    std::optional<IssuedCards> m_selected; // what `sheetCards` holds while it is open
    report::PrintOffset m_printOffset;
    CheckCodeParts m_checkCodes;
};

} // namespace zelvora
