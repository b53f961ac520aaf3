/*
 * Lays out the first-start model choice: one column per number space, with a boxed heading above a
 * radio button for each model of that space, and a confirm button below. All the radio buttons
 * share this frame as parent, so Qt's auto-exclusivity lets only one be marked across every
 * column. Confirming finds the marked button, looks its object name up in the catalogue and emits
 * chosen with that model.
 */
#include "ModelChooser.h"

#include "ApurixControls.h"
#include "Catalogue.h"
#include "ControlStyle.h"
#include "Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace zelvora {

ModelChooser::ModelChooser(QWidget* parent) : QFrame(parent)
{
    setUpPanel(this, apurixControl::modelChooser, {13, 225, 1157, 300});
    QLabel* title = makeHeading(
        this, QStringLiteral("Escolha o modelo de rifa para o sorteio com números  misturados"),
        {8, 8, 1141, 24});
    title->setAlignment(Qt::AlignCenter);
    const auto spaces = numberSpaces();
    for (size_t col = 0; col < spaces.size(); ++col) {
        // Columns are 286 pixels apart and buttons 30 apart: the 3rd model of the 2nd column sits
        // at x = 8 + 286 + 12 = 306, y = 76 + 2*30 = 136.
        const int left = 8 + int(col) * 286;
        QLabel* heading = makeLabel(this, spaces[col].columnLabel.toString(), {left, 42, 278, 24});
        heading->setFrameShape(QFrame::Box);
        heading->setAlignment(Qt::AlignCenter);
        int row = 0;
        for (const RaffleModel& model : modelsOfSpace(spaces[col].m)) {
            // The model's control name becomes the button's name; confirmChoice reads it back to
            // find the model.
            const QByteArray name = model.controlName.toLatin1();
            m_modelButtons.push_back(makeButton<QRadioButton>(this, name.constData(),
                                                              model.caption.toString(),
                                                              {left + 12, 76 + row * 30, 262, 26}));
            ++row;
        }
    }
    confirmButton = makeButton<QPushButton>(
        this, apurixControl::chooseModelButton,
        QStringLiteral("Selecionar o tipo marcado para o sorteio"), {378, 240, 400, 40});
    connect(confirmButton, &QPushButton::clicked, this, &ModelChooser::confirmChoice);
}

void ModelChooser::confirmChoice()
{
    for (QRadioButton* button : m_modelButtons) {
        if (button->isChecked()) {
            // The lookup's result is dereferenced: the marked button's object name must name a
            // catalogue model. When no button is marked, the loop ends and nothing is emitted.
            emit chosen(*modelByControlName(button->objectName()));
            return;
        }
    }
}

} // namespace zelvora
