#pragma once

#include "CardDraw.h"
#include "FederalDraw.h"
#include "Services.h"

#include <QFrame>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

class DrawCertificate;
class FederalDrawBox;
struct DrawResult;
struct RaffleTables;

// The draw: a number drawn by the system with its digit animation, typed in by hand, or formed
// from the Loteria Federal's prizes by the declared rule, and the card that holds it. The
// window opens it with the draw list written and open.
class DrawPanel : public QFrame {
    Q_OBJECT
public:
    DrawPanel(Services services, RaffleTables& tables, CardDraw& draw, QWidget* parent);
    ~DrawPanel() override;

    // Made ready for a draw by the system, by hand or by the Loteria Federal's result under
    // the declared rule, its last result gone.
    void prepare(bool systemDraw, const std::optional<FederalRule>& federalRule = std::nullopt);
    // Shown once the draw list is written and open. A draw by the Loteria Federal first shows
    // the chances of the cards taking part, which it records.
    void open();
    // The hundreds and higher digits only where the model's numbers have them.
    void fitDigitsTo(int digits);

    void drawBySystem();
    void findDrawnCard(); // the card holding the number in the digit boxes
    void drawByFederal(); // the winner from the prizes typed, by the declared rule
    // The certificate of the last draw the journal recorded, in the preview.
    void showCertificate();
    DrawCertificate* certificate() { return m_certificate.get(); } // the last one shown
    void leave();
    bool drawRunning() const { return m_drawRunning; }

signals:
    void drawEnded(); // a system draw's animation ended
    void left();      // the panel was left with no draw running: the window's actions come back

private:
    void clearResult();
    void spinDigits();
    void spinDigit(int digit);
    void keepOneDigit(int digit);
    std::optional<QString> typedDigits();
    void tellNoCards();
    bool tellIfNotDrawn(const CardDraw::Drawn& drawn);
    void showDrawnCard(const DrawResult& result);
    void showFederalSteps(const DrawResult& result);

    Services m_services;
    RaffleTables& m_tables;
    CardDraw& m_draw;
    std::array<QString, 5> m_drawnDigits; // drawn by the system; [0] is the units digit
    bool m_drawRunning = false;           // a system draw's animation is on

    QFrame* systemDrawBox = nullptr;
    QPushButton* drawNumberButton = nullptr;
    std::array<QLabel*, 5> spinningDigits{}; // units first
    QFrame* manualDrawBox = nullptr;
    FederalDrawBox* federalDrawBox = nullptr;
    std::optional<FederalRule> m_federalRule; // when the draw is by the Loteria Federal
    QPushButton* findCardButton = nullptr;
    std::array<QLineEdit*, 5> digitBoxes{}; // units first
    // The drawn card: its number, whether it was validated, its numbers, its batch and entry.
    QFrame* drawnCardBox = nullptr;
    QLabel *drawnCard = nullptr, *validatedMark = nullptr, *cardNumbers = nullptr,
           *batchAndEntry = nullptr;
    QPushButton* certificateButton = nullptr;
    std::unique_ptr<DrawCertificate> m_certificate; // the one in the preview
};

} // namespace zelvora
