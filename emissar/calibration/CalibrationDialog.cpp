/*
 * Builds the "Calibrar impressora" dialog and links its three buttons. openFor fills the boxes
 * from the offset in use and hands the chosen sheet's cut lines to the calibration page before
 * opening the dialog. The page button and OK both read the boxes through typedOffset. That call
 * refuses a bad box and puts back the value in use, so neither button acts on invalid text. The
 * page is previewed with the typed offset. OK passes the offset to the Save function and closes
 * only when saving succeeds.
 */
#include "CalibrationDialog.h"

#include "EmissarControls.h"
#include "Notices.h"
#include "PrinterCalibration.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvora {

CalibrationDialog::CalibrationDialog(Services services, Save save, QWidget* parent)
    : QDialog(parent), m_services(services), m_save(std::move(save))
{
    setObjectName(emissarControl::calibrationDialog);
    setWindowTitle(QStringLiteral("Calibrar impressora"));
    buildControls();
    // OK is tied straight to the overridden accept, so every close by OK goes through reading the
    // boxes and saving.
    connect(pageButton, &QPushButton::clicked, this, &CalibrationDialog::showCalibrationPage);
    connect(okButton, &QPushButton::clicked, this, &CalibrationDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &CalibrationDialog::reject);
}

void CalibrationDialog::buildControls()
{
    auto* explanation = new QLabel(
        QStringLiteral("A impressora pode deslocar a página alguns milímetros, tirando as "
                       "linhas de corte das marcas da guilhotina. Imprima a página de "
                       "calibração, meça onde caíram as marcas de 20 mm das réguas e informe "
                       "aqui o deslocamento que corrige a impressão."),
        this);
    explanation->setWordWrap(true);

    // Each offset box gets a fixed object name, an accessible name and a narrow width; the two
    // boxes differ only in these names.
    const auto box = [this](const char* name, const QString& accessibleName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(accessibleName);
        edit->setMaximumWidth(90);
        return edit;
    };
    horizontalBox =
        box(emissarControl::horizontalOffsetBox, QStringLiteral("Deslocamento horizontal"));
    verticalBox = box(emissarControl::verticalOffsetBox, QStringLiteral("Deslocamento vertical"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Deslocamento horizontal (mm, + para a direita):"), horizontalBox);
    form->addRow(QStringLiteral("Deslocamento vertical (mm, + para baixo):"), verticalBox);
    auto* range = new QLabel(QStringLiteral("De -10,0 a 10,0 mm, em passos de 0,1 mm."), this);

    pdfChoice = new QCheckBox(QStringLiteral("aplicar também ao PDF"), this);
    pdfChoice->setObjectName(emissarControl::pdfOffsetChoice);
    pdfChoice->setToolTip(QStringLiteral("Sem esta opção, só o que vai para a impressora é "
                                         "deslocado; os PDF saem como a página foi desenhada."));

    pageButton = new QPushButton(QStringLiteral("Imprimir página de calibração…"), this);
    pageButton->setObjectName(emissarControl::calibrationPageButton);
    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(emissarControl::keepCalibrationButton);
    okButton->setDefault(true);
    cancelButton = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(emissarControl::cancelCalibrationButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(range);
    layout->addWidget(pdfChoice);
    layout->addWidget(pageButton);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

void CalibrationDialog::openFor(const report::PrintOffset& inUse, const CutLines& cuts,
                                const QString& sheetName)
{
    // Kept so that a refused box can be put back to the offset in use, and so the refusal message
    // can name it.
    m_inUse = inUse;
    horizontalBox->setText(offsetText(inUse.rightMm));
    verticalBox->setText(offsetText(inUse.downMm));
    pdfChoice->setChecked(inUse.inPdf);
    page.setSheet(cuts, sheetName);
    // QDialog::open shows the dialog window-modal and returns at once, without blocking the
    // caller.
    open();
}

bool CalibrationDialog::readBox(QLineEdit* box, const QString& what, double inUse, double& mm)
{
    const Status s = readOffsetMm(box->text(), mm);
    if (s)
        return true;
    // The box is reset before the refusal is shown, so it never keeps text that failed to read.
    box->setText(offsetText(inUse));
    refuseBox(m_services.dialogs, box,
              QStringLiteral("%1: %2\n\nFica o valor em uso, %3 mm.")
                  .arg(what, s.message(), offsetText(inUse)));
    return false;
}

std::optional<report::PrintOffset> CalibrationDialog::typedOffset()
{
    report::PrintOffset typed;
    typed.inPdf = pdfChoice->isChecked();
    // Short-circuit: the vertical box is read only after the horizontal one passes, so one click
    // gives at most one refusal.
    if (!readBox(horizontalBox, QStringLiteral("Deslocamento horizontal"), m_inUse.rightMm,
                 typed.rightMm) ||
        !readBox(verticalBox, QStringLiteral("Deslocamento vertical"), m_inUse.downMm,
                 typed.downMm))
        return std::nullopt;
    return typed;
}

void CalibrationDialog::showCalibrationPage()
{
    // The page is printed with the offsets typed, so they can be checked before they are kept.
    const auto typed = typedOffset();
    if (!typed)
        return;
    // The page carries the typed offset, not the one in use, so the printed rulers show the effect
    // of the offset before it is kept.
    page.setOffset(*typed);
    m_services.viewer.preview(page.printout);
}

void CalibrationDialog::accept()
{
    const auto typed = typedOffset();
    if (!typed)
        return;
    // On failure the dialog stays open and m_inUse is unchanged, so a later refused box still goes
    // back to the last saved offset.
    if (Status s = m_save(*typed); !s) {
        m_services.dialogs.warn(windowTitle(),
                                QStringLiteral("A calibração não pôde ser gravada e a anterior "
                                               "continua em uso.\n\n%1")
                                    .arg(s.message()));
        return;
    }
    // The offset in use changes only after the save succeeded.
    m_inUse = *typed;
    QDialog::accept();
}

} // namespace zelvora
