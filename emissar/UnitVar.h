#pragma once

#include "Dataset.h"
#include "Issuing.h"
#include "Services.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

class TFormCar10;
class MainWindow;

// The layout editor of the variable card sheet: one card at full size with twelve boxes the
// user drags where the numbers and card number should print, a miniature A4 sheet showing the
// grid of cards, and "Emite", which previews the sheets. Not modal; closing it hides it and
// stores the layout in Variaveis.cds.
class TFormVar : public QWidget {
    Q_OBJECT
public:
    TFormVar(Services services, MainWindow& mainForm, QWidget* parent = nullptr);

    // The sheet "Emite" lays out; created after this window.
    void setSheet(TFormCar10* sheet) { m_sheet = sheet; }
    // The cards "Emite" prints: those of the issuing that opened this window.
    void setIssuedCards(const IssuedCards& cards) { m_cards = cards; }

    // --- handlers ---
    void FormCreate();
    void FormClose();
    void D1MouseDown(QWidget* box, QPoint at); // `at` in the box's own coordinates
    void D1MouseMove(QWidget* box, QPoint at);
    void D1MouseUp(QWidget* box, QPoint at);
    void EditColunasExit();
    void EditLinhasExit();
    void CheckGradeClick();
    void CheckCanhotoClick();
    void ButtonOKClick();

    // --- editor state ---
    int Linhas = 5;         // rows of cards per sheet, 2 to 7
    int Colunas = 2;        // columns, 1 to 4
    bool SCanhoto = false;  // the stub's numbers are suppressed
    bool Capturing = false; // a box is being dragged
    QPoint MouseDownSpot;   // where the mouse went down, in the dragged box

    Dataset TableVar;

    // --- controls ---
    QLabel* Label3;
    QLabel* Label1;
    QFrame* PanelCartela;
    QWidget* Image1;
    std::array<QPushButton*, 5> BQuadro{};  // BQuadro1 ... BQuadro5
    QPushButton* BCartela;
    std::array<QPushButton*, 5> BCQuadro{}; // BCQuadro1 ... BCQuadro5
    QPushButton* BCCartela;
    QCheckBox* CheckGrade;
    QCheckBox* CheckCanhoto;
    QLabel* Label2;
    QFrame* PanelCPF;
    QLineEdit* EditColunas;
    QLineEdit* EditLinhas;
    QLabel* LabelCPF;
    QWidget* ShapeA4;
    std::array<QWidget*, 6> ShapeH{};       // ShapeH1 ... ShapeH6
    QWidget* ShapeV1;
    QWidget* ShapeV2;
    QWidget* Shapev3;
    QPushButton* ButtonOK;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildCardPanel();
    void buildGridControls();
    void buildMiniature();
    void connectHandlers();
    void placeDefaultBoxes();
    // Boxes still standing where the defaults put them move to the defaults of a card whose
    // inside is `card`; boxes the user placed stay. Every box takes its size for that card.
    void followCard(QSize card);
    void loadSettings();
    Status saveSettings();
    void sizeCardPanel();
    QWidget* panelInside() const;
    std::array<QPushButton*, 12> boxes() const; // in the order of the settings file

    Services m_services;
    MainWindow& m_main;
    std::optional<IssuedCards> m_cards;
    TFormCar10* m_sheet = nullptr;
    QWidget* m_dragged = nullptr;
    QSize m_defaultsCard; // the inside of the card the defaults were last placed for
};

} // namespace zelvora
