#pragma once

#include <QMainWindow>

class QTextEdit;

namespace zelvora {

// The card text editor. Its document is the card text both card sheets print.
class TFormEdit : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormEdit(QWidget* parent = nullptr);

    QTextEdit* Editor;
};

} // namespace zelvora
