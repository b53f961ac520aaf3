#pragma once

#include "CardIssuer.h"
#include "Dataset.h"
#include "IssuingJob.h"
#include "MixingTables.h"
#include "Report.h"
#include "Services.h"

#include <QWidget>

#include <QImage>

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
class LayoutEditor;
class NumberListReport;
class NumberSearchPanel;
class StackPanel;

// The windows created after the main window, which it drives.
struct EmissarWindows {
    CardTextEditor* cardTextEditor = nullptr;
    NumberListReport* numberList = nullptr;
    LayoutEditor* layoutEditor = nullptr;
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
    // boxes as last placed, without opening the layout editor.
    void issueCardsAsPlaced();
    void openPrinterCalibration();

    // The issuing the controls describe now, the cards as the model's whole interval: what the
    // sheets would print (the cards themselves are read from the boxes at issuing).
    IssuingJob currentJob() const;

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
    CardIssuer& issuer() { return m_issuer; }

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
    void applyNumberColour(const QColor& color);
    void loadCardPicture(const QString& fileName);
    // The cards to issue as the boxes and choices hold them: the chosen cards when typed, else
    // the interval; nothing, after telling the user what is wrong, when the boxes are not valid.
    std::optional<IssuedCards> typedCards(const RaffleModel& model);
    // The numbers of two boxes holding an interval, each from low to high and the first not
    // after the last; nothing, after telling the user what the boxes allow, otherwise.
    std::optional<std::pair<int, int>> typedInterval(const QString& boxes, QLineEdit* firstBox,
                                                     QLineEdit* lastBox, int low, int high);
    Status readListNumbers(const RaffleModel& model, int first, int last,
                           std::vector<ListedNumber>& numbers);
    // The job of the typed cards, completed and checked against the folder, their numbers
    // lines written; nothing, after telling the user why, when they cannot be issued.
    std::optional<IssuingJob> beginIssuing();
    void openLayoutEditor(const IssuingJob& job);
    void prepareLayoutEditor(const IssuingJob& job); // the boxes these cards print
    void fail(const QString& text);
    void openVideo(const QUrl& address);

    Services m_services;
    MixingTables m_tables;
    CardIssuer m_issuer{m_services.dialogs, m_services.viewer, m_tables};
    bool m_ready = false;
    EmissarWindows m_windows;
    QString m_pictureFile; // the open dialog keeps the last chosen name
    QImage m_picture;
    QColor m_numberColour = Qt::black;
    // The card's filling and footer as last chosen: the footer box is copied as the focus
    // leaves it or the last boxes, and Rodape.txt replaces it at each issuing.
    CardFilling m_filling = CardFilling::Designed;
    QString m_footer;
    report::PrintOffset m_printOffset;
};

} // namespace zelvora
