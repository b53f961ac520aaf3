#pragma once

#include <QFrame>

#include <vector>

class QPushButton;
class QRadioButton;

namespace zelvora {

struct RaffleModel;

// The panel where the organiser picks the raffle's model on the first start: one button per
// model of the catalogue, in columns by number space, and the button that confirms the choice.
class ModelChooser : public QFrame {
    Q_OBJECT
public:
    explicit ModelChooser(QWidget* parent);

    // In catalogue order.
    const std::vector<QRadioButton*>& modelButtons() const { return m_modelButtons; }

signals:
    void chosen(const zelvora::RaffleModel& model);

private:
    void confirmChoice(); // sends the model marked, if any

    std::vector<QRadioButton*> m_modelButtons;
    QPushButton* confirmButton = nullptr;
};

} // namespace zelvora
