/*
 * Shows a hidden panel in which the user types a number and finds out which card of the chosen
 * raffle model holds it. The constructor lays out the widgets at fixed positions and wires the
 * search button and Enter in the box to search(). open() shows the panel and focuses the box.
 * search() checks the typed text against the model's range and maps it to the stored form. It then
 * calls findCard(), which opens the model's mixing table with the model's filter and scans the
 * number fields in order.
 */
#include "NumberSearchPanel.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "EmissarControls.h"
#include "FileNames.h"
#include "FocusLeaving.h"
#include "Notices.h"
#include "NumberList.h"
#include "WholeNumber.h"
#include "Widgets.h"
#include "MixingTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace zelvora {

NumberSearchPanel::NumberSearchPanel(QWidget* parent, Services services,
                                     std::function<const RaffleModel*()> chosenModel,
                                     std::function<Dataset&(int m)> mixingTable)
    : QFrame(parent), m_services(services), m_chosenModel(std::move(chosenModel)),
      m_mixingTable(std::move(mixingTable))
{
    setUpPanel(this, emissarControl::numberSearchPanel, {478, 196, 451, 82});
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(palette);
    makeHeading(this, QStringLiteral("Pesquisa número"), {8, 4, 200, 18},
                emissarControl::numberSearchHeading);
    makeLabel(this, QStringLiteral("Número"), {8, 30, 56, 18},
              emissarControl::searchedNumberCaption);
    m_numberBox = makeEdit(this, emissarControl::searchedNumberBox, QStringLiteral("Número"),
                           {66, 27, 100, 24});
    // The answer line has no text until a search runs. It is cleared again whenever focus leaves
    // the number box.
    m_answer = makeHeading(this, QString(), {8, 54, 300, 24}, emissarControl::searchAnswer);
    m_answer->setWordWrap(true);
    // No fixed name: screen readers then read the answer itself.
    m_answer->setAccessibleDescription(QStringLiteral("Resultado da pesquisa"));
    QPalette blue = m_answer->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_answer->setPalette(blue);
    auto* searchButton =
        makeButton<QPushButton>(this, emissarControl::findCardButton,
                                QStringLiteral("Procurar cartela"), {314, 8, 128, 30});
    searchButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* closeButton = makeButton<QPushButton>(this, emissarControl::leaveSearchButton,
                                                QStringLiteral("Sai"), {314, 44, 128, 30});
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    hide();

    // A number typed again starts without the answer to the last one.
    whenFocusLeaves(m_numberBox, [this] { m_answer->clear(); });
    connect(searchButton, &QPushButton::clicked, this, &NumberSearchPanel::search);
    connect(m_numberBox, &QLineEdit::returnPressed, this, &NumberSearchPanel::search);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void NumberSearchPanel::open()
{
    show();
    raise();
    m_numberBox->setFocus();
}

void NumberSearchPanel::search()
{
    const RaffleModel* model = m_chosenModel();
    // With no model chosen, a search does nothing and leaves the answer as it was.
    if (!model)
        return;
    // The highest number prints as the model's last, not as the stored form of zero.
    const std::optional<int> typed = wholeNumberIn(m_numberBox->text(), 0, model->m - 1);
    if (!typed) {
        m_answer->clear();
        // The refusal states the allowed range, with both ends formatted by model->d. For m = 100
        // the range is 0 to 99.
        refuseBox(m_services.dialogs, m_numberBox,
                  QStringLiteral("Número: digite um número inteiro de %1 a %2.")
                      .arg(formatNumber(0, model->d), formatNumber(model->m - 1, model->d)));
        return;
    }
    m_answer->setText(QStringLiteral("Pesquisando..."));
    int card = 0;
    // Zero is looked up as m, so in a 100-number model a typed 0 is searched as 100, while a typed
    // 37 is searched as 37.
    if (Status s = findCard(*model, *typed == 0 ? model->m : *typed, card); !s) {
        m_answer->clear();
        m_services.dialogs.warn(emissarCaption(), s.message());
        return;
    }
    // findCard() leaves card at 0 when no field matched, so any value below 1 means not found.
    m_answer->setText(card < 1 ? QStringLiteral("Número não encontrado em nenhuma cartela")
                               : QStringLiteral("Cartela :") + QString::number(card));
}

// The card of the model whose number fields hold `stored`, looked for field by field in order;
// 0 when none. Leaves the model's table closed and unfiltered.
Status NumberSearchPanel::findCard(const RaffleModel& model, int stored, int& card)
{
    // The table is shared, so it is closed first. The filter changes below then take effect on the
    // next open.
    Dataset& table = m_mixingTable(model.m);
    Status s = table.close();
    if (s)
        s = table.setFiltered(false);
    // An empty search filter leaves the table unfiltered, so every card is searched.
    if (s && !model.searchFilter.isEmpty()) {
        s = table.setFilter(model.searchFilter.toString());
        if (s)
            s = table.setFiltered(true);
    }
    if (s)
        s = table.open();
    // card is reset before the loop so that a failed open also reports 0. The loop does not run
    // when s has failed.
    card = 0;
    // The fields are tried from the first to the k-th, and the first field whose locate() finds
    // the number decides the card.
    for (int j = 0; s && j < model.k; ++j) {
        if (table.locate(numberFieldName(j), stored)) {
            card = table.intValue(mixingCardField());
            break;
        }
    }
    // The table is closed and its filter cleared on every path, including after a failure.
    const Status closed = table.close();
    (void)table.setFiltered(false);
    (void)table.setFilter(QString());
    // The first error wins: a failure before or during the search is returned over any error from
    // closing.
    return s ? closed : s;
}

} // namespace zelvora
