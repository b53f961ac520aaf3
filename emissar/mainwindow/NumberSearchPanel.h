#pragma once

#include "Services.h"
#include "Status.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;

namespace zelvora {

class Dataset;
struct RaffleModel;

// The number search: which card of the chosen model holds a number, in the mixed order of the
// model's mixing table, whatever the main window is set to print.
class NumberSearchPanel : public QFrame {
    Q_OBJECT
public:
    // `chosenModel` gives the model whose cards are searched (none when no model is chosen);
    // `mixingTable` the working folder's mixing table of m numbers.
    NumberSearchPanel(QWidget* parent, Services services,
                      std::function<const RaffleModel*()> chosenModel,
                      std::function<Dataset&(int m)> mixingTable);

    void open();
    void search(); // the card of the typed number, shown in the panel

private:
    Status findCard(const RaffleModel& model, int stored, int& card);

    Services m_services;
    std::function<const RaffleModel*()> m_chosenModel;
    std::function<Dataset&(int m)> m_mixingTable;
    QLineEdit* m_numberBox;
    QLabel* m_answer;
};

} // namespace zelvora
