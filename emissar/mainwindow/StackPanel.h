#pragma once

#include "Services.h"
#include "Status.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

class Dataset;
struct RaffleModel;

// Stack printing: a model's merge file reordered for sheets that are stacked and cut. Opened by
// a double click on a model button, over the lower part of the models panel.
class StackPanel : public QFrame {
    Q_OBJECT
public:
    // `mixingTable` gives the working folder's mixing table of m numbers, from which a missing
    // merge file is written.
    StackPanel(QWidget* parent, Services services, std::function<Dataset&(int m)> mixingTable);

    void open(const RaffleModel& model);
    void showTarget(); // the file the count in the box makes
    void makeFile();   // the model's merge file, reordered

    const QString& sourceFile() const { return m_sourceFile; }
    const QString& targetFile() const { return m_targetFile; }

private:
    void makeFileFromBox();
    Status ensureMergeFile(const QString& name);

    Services m_services;
    std::function<Dataset&(int m)> m_mixingTable;
    QString m_sourceFile;
    QString m_targetFile;
    QLabel* m_sourceLabel;
    QLineEdit* m_cardsPerSheetBox;
    QLabel* m_targetLabel;
    QLabel* m_result; // what "Gera o arquivo" wrote
};

} // namespace zelvora
