#pragma once

#include "CalibrationPage.h"
#include "Report.h"
#include "Services.h"
#include "Status.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zelvora {

// "Calibrar impressora": the offsets that make up for where the printer puts the page, and the
// page to measure them on. Modal but not blocking: it returns to the main window when closed.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    // Keeps the offsets the user confirms; a failure keeps the dialog open and says why.
    using Save = std::function<Status(const report::PrintOffset&)>;

    CalibrationDialog(Services services, Save save, QWidget* parent = nullptr);

    // Shows the offset in use, and the sheet whose cut lines the calibration page marks.
    void openFor(const report::PrintOffset& inUse, const CutLines& cuts, const QString& sheetName);

    QLineEdit* horizontalBox;
    QLineEdit* verticalBox;
    QCheckBox* pdfChoice;
    QPushButton* pageButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

    CalibrationPage page;

    void accept() override;

private:
    void buildControls();
    // The offset the boxes hold; nothing, after saying why and putting back the value in use,
    // when a box holds no valid offset.
    std::optional<report::PrintOffset> typedOffset();
    bool readBox(QLineEdit* box, const QString& what, double inUse, double& mm);
    void showCalibrationPage();

    Services m_services;
    Save m_save;
    report::PrintOffset m_inUse;
};

} // namespace zelvora
