#pragma once

#include "IssuingJob.h"
#include "Services.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

class CardIssuer;
class SampleCard;
class SheetMiniature;

// The layout editor of the variable card sheet: one card at full size with the boxes the user
// drags where the numbers, card number, check codes and QR code should print, a miniature A4 sheet
// showing the grid of cards, and "Emite", which previews the sheets of the issuing that opened it,
// its boxes placed as they stand. Not modal; closing it hides it and stores the layout in
// Variaveis.cds.
class LayoutEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr size_t boxCount = 15; // numbers, card numbers, codes, QR code

    LayoutEditor(Services services, CardIssuer& issuer, QWidget* parent = nullptr);
    ~LayoutEditor() override;

    // The issuing "Emite" prints: the one that opened this window, prepared.
    void setJob(const IssuingJob& job) { m_job = job; }
    // The layout as the boxes and choices stand now.
    CardLayout layout() const;

    // --- what the user does ---
    void startUp();
    void finishEditing();
    void grabBox(QWidget* box, QPoint at); // `at` in the box's own coordinates
    void dragBox(QWidget* box, QPoint at);
    void dropBox(QWidget* box, QPoint at);
    void applyColumns();
    void applyRows();
    void applyStubChoice();
    // The boxes of the numbers a card of the model has (1 to 5), on the card and the stub.
    void showNumberBoxes(int numbersPerCard);
    // The boxes of the check codes and the QR code, shown when the main window prints them.
    void showCheckCodeBoxes(bool codes, bool qrCodes);
    void previewCards();

    // --- editor state ---
    int rowCount = 5;            // rows of cards per sheet, 2 to 7
    int columnCount = 2;         // columns, 1 to 4
    bool stubSuppressed = false; // the stub's numbers are suppressed
    bool dragging = false;       // a box is being dragged
    QPoint grabSpot;             // where the mouse went down, in the dragged box

    // --- controls ---
    QLabel* cardHeading;
    QLabel* dragHint;
    QFrame* cardPanel;
    SampleCard* sampleCard;
    std::array<QPushButton*, 5> numberBoxes{}; // "BQuadro1" ... "BQuadro5"
    QPushButton* cardNumberBox;
    std::array<QPushButton*, 5> stubNumberBoxes{}; // "BCQuadro1" ... "BCQuadro5"
    QPushButton* stubCardNumberBox;
    QPushButton* checkCodeBox;     // "BCodigo"
    QPushButton* stubCheckCodeBox; // "BCCodigo"
    QPushButton* qrCodeBox;        // "BQRCode"
    QCheckBox* noFramesChoice;
    QCheckBox* noStubChoice;
    QLabel* gridHeading;
    QFrame* gridPanel;
    QLineEdit* columnsBox;
    QLineEdit* rowsBox;
    QLabel* cardsPerSheetLabel;
    QPushButton* issueButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildCardPanel();
    void buildGridControls();
    void connectControls();
    void placeBoxes(const CardBoxPlaces& places);
    // Boxes still standing where the defaults put them (or where the earlier versions did) move
    // to the defaults of a card whose inside is `card`; boxes the user placed stay. Every box takes
    // its size for that card.
    void followCard(QSize card);
    // Shows the boxes that print with the model's numbers, the stub choice and the codes.
    void showPrintedBoxes();
    void sizeCardPanel();
    QWidget* panelInside() const;
    std::array<QPushButton*, boxCount> boxes() const; // in the order of the settings file

    Services m_services;
    CardIssuer& m_issuer;
    std::optional<IssuingJob> m_job;
    QWidget* m_dragged = nullptr;
    std::unique_ptr<SheetMiniature> m_miniature;
    std::optional<QSize> m_defaultsCard; // the inside of the card the defaults were last placed for
    // What the cards of the issuing print, besides the stub choice.
    int m_numbersPerCard = 5;
    bool m_checkCodes = false;
    bool m_qrCodes = false;
};

} // namespace zelvora
