#include "ModelChooser.h"

#include "Catalogue.h"
#include "ControlStyle.h"
#include "Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace zelvora {

ModelChooser::ModelChooser(QWidget* parent) : QFrame(parent)
{
    setUpPanel(this, "PanelTipos", {13, 225, 1157, 300});
    QLabel* title = makeHeading(
        this, QStringLiteral("Escolha o modelo de rifa para o sorteio com números  misturados"),
        {8, 8, 1141, 24});
    title->setAlignment(Qt::AlignCenter);
    const auto spaces = numberSpaces();
    for (size_t col = 0; col < spaces.size(); ++col) {
        const int left = 8 + int(col) * 286;
        QLabel* heading = makeLabel(this, spaces[col].columnLabel.toString(), {left, 42, 278, 24});
        heading->setFrameShape(QFrame::Box);
        heading->setAlignment(Qt::AlignCenter);
        int row = 0;
        for (const RaffleModel& model : allModels()) {
            if (model.m != spaces[col].m)
                continue;
            const QByteArray name = model.controlName.toLatin1();
            m_modelButtons.push_back(makeButton<QRadioButton>(this, name.constData(),
                                                              model.caption.toString(),
                                                              {left + 12, 76 + row * 30, 262, 26}));
            ++row;
        }
    }
    // Buttons were made column by column; the choice examines them in catalogue order.
    std::vector<QRadioButton*> ordered;
    for (const RaffleModel& model : allModels())
        for (QRadioButton* b : m_modelButtons)
            if (b->objectName() == model.controlName)
                ordered.push_back(b);
    m_modelButtons = ordered;
    confirmButton = makeButton<QPushButton>(
        this, "ButtonModelo", QStringLiteral("Selecionar o tipo marcado para o sorteio"),
        {378, 240, 400, 40});
    connect(confirmButton, &QPushButton::clicked, this, &ModelChooser::confirmChoice);
}

void ModelChooser::confirmChoice()
{
    const RaffleModel* marked = nullptr;
    for (size_t i = 0; i < m_modelButtons.size(); ++i)
        if (m_modelButtons[i]->isChecked())
            marked = &allModels()[i];
    if (marked)
        emit chosen(*marked);
}

} // namespace zelvora
