/*
 * Runs the main window. The model radio buttons fill the card and number ranges, and the other
 * controls keep the footer, picture, number colour, code choices and print offset in members.
 * currentJob gathers all of these, with the layout editor's layout, into an IssuingJob. Issuing
 * goes through beginIssuing, which checks the model, the typed cards and the issuer's prepare; a
 * fixed sheet then prints at once, while a variable sheet goes to the layout editor, whose Emite
 * button prints. The helper windows arrive later through setWindows and may be null, which most
 * uses check first. The print offset is read at start-up, replaced by calibration and passed on to
 * the number list.
 */
#include "MainWindow.h"

#include "CalibrationDialog.h"
#include "CardList.h"
#include "CardTextEditor.h"
#include "Catalogue.h"
#include "EmissarControls.h"
#include "FixedCardSheet.h"
#include "FocusLeaving.h"
#include "Footer.h"
#include "LayoutEditor.h"
#include "Links.h"
#include "Notices.h"
#include "NumberListReport.h"
#include "NumberSearchPanel.h"
#include "PrinterCalibration.h"
#include "StackPanel.h"
#include "VariableCardSheet.h"
#include "WholeNumber.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>

namespace zelvora {

MainWindow::MainWindow(Services services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(emissarControl::mainWindow);
    // m_footer starts as the designed text; startUp puts the footer file's text only in the box.
    m_footer = designedFooterText();
    buildControls();
    connectControls();
    startUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectControls()
{
    // Toggled, not clicked: the keyboard and accessibility tools choose them too.
    for (QRadioButton* button : modelButtons) {
        // Each button's model is looked up once, by object name, and captured by the lambda; only
        // a button turning on chooses its model.
        const RaffleModel* model = modelByControlName(button->objectName());
        connect(button, &QRadioButton::toggled, this, [this, model](bool on) {
            if (on)
                chooseModel(*model);
        });
    }
    connect(textChoice, &QRadioButton::toggled, this, &MainWindow::showTextOrPicture);
    connect(textButton, &QPushButton::clicked, this, &MainWindow::openCardTextEditor);
    connect(pictureButton, &QPushButton::clicked, this, &MainWindow::chooseCardPicture);
    connect(numberColourButton, &QPushButton::clicked, this, &MainWindow::chooseNumberColour);
    connect(checkCodeChoice, &QCheckBox::toggled, this, &MainWindow::applyCheckCodeChoice);
    connect(qrCodeChoice, &QCheckBox::toggled, this, &MainWindow::applyCheckCodeChoice);
    // The footer is copied when focus leaves the footer box or either of the two range-end boxes.
    for (QWidget* box : {static_cast<QWidget*>(footerBox), static_cast<QWidget*>(lastCardBox),
                         static_cast<QWidget*>(lastNumberBox)})
        whenFocusLeaves(box, [this] { applyFooter(); });
    const std::pair<QPushButton*, QUrl> videos[] = {
        {howItWorksButton, links::howItWorksVideo()},
        {corelVideoButton, links::corelVideo()},
        {apurixVideoButton, links::apurixVideo()},
    };
    for (const auto& [button, address] : videos)
        connect(button, &QPushButton::clicked, this, [this, address] { openVideo(address); });
    connect(numberSearchButton, &QPushButton::clicked, this, &MainWindow::openNumberSearch);
    connect(numberListButton, &QPushButton::clicked, this, &MainWindow::previewNumberList);
    // The model buttons are filtered so that eventFilter sees their double-clicks.
    for (QRadioButton* b : modelButtons)
        b->installEventFilter(this);
    connect(issueButton, &QPushButton::clicked, this, &MainWindow::issueCards);
    connect(calibrationButton, &QPushButton::clicked, this, &MainWindow::openPrinterCalibration);
}

void MainWindow::setWindows(const EmissarWindows& windows)
{
    // startUp read the offset while no windows were set, so it is pushed to the number list here,
    // once the windows are known.
    m_windows = windows;
    applyPrintOffset();
}

// ---------------------------------------------------------------- start-up

void MainWindow::startUp()
{
    // Checking this button emits toggled, which runs chooseModel, so connectControls must already
    // have run.
    findChild<QRadioButton*>(QStringLiteral("RB20005"))->setChecked(true); // fills the ranges
    setWindowTitle(emissarCaption() + QStringLiteral(" Versão 3.21"));
    // A failure to open the tables has already been warned about through fail; m_ready keeps the
    // result.
    m_ready = openMixingTables();
    footerBox->setText(readFooterFile().value_or(designedFooterText()));
    readPrintOffset();
}

bool MainWindow::openMixingTables()
{
    // Notices are shown one by one even when the tables open; the problem is shown only on
    // failure.
    QStringList notices;
    QString problem;
    const bool opened = m_tables.open(notices, problem);
    for (const QString& notice : notices)
        m_services.dialogs.inform(emissarCaption(), notice);
    if (!opened)
        fail(problem);
    return opened;
}

void MainWindow::readPrintOffset()
{
    const CalibrationReading reading = readCalibrationFile();
    if (!reading.notice.isEmpty())
        m_services.dialogs.inform(emissarCaption(), reading.notice);
    usePrintOffset(reading.offset);
}

int MainWindow::fixedCardsPerSheet() const
{
    if (fourPerSheet->isChecked())
        return 4;
    if (fivePerSheet->isChecked())
        return 5;
    if (sixPerSheet->isChecked())
        return 6;
    // Zero means none of the three fixed counts is chosen, which openPrinterCalibration takes as
    // the variable grid.
    return 0;
}

bool MainWindow::builtMixingTable(int m) const
{
    return m_tables.built(m);
}

Dataset& MainWindow::mixingTable(int m)
{
    return m_tables.of(m);
}

// ---------------------------------------------------------------- model buttons

const RaffleModel* MainWindow::currentModel() const
{
    // The first checked button gives the model; the result is null when none is checked.
    for (QRadioButton* b : modelButtons) {
        if (b->isChecked())
            return modelByControlName(b->objectName());
    }
    return nullptr;
}

void MainWindow::chooseModel(const RaffleModel& model)
{
    // Choosing a model resets the card range to 1 through the model's n, and the number range to 0
    // through its listRangeEnd.
    firstCardBox->setText(QStringLiteral("1"));
    lastCardBox->setText(QString::number(model.n));
    firstNumberBox->setText(QStringLiteral("0"));
    lastNumberBox->setText(QString::number(model.listRangeEnd));
}

// ---------------------------------------------------------------- card definitions

IssuingJob MainWindow::currentJob() const
{
    IssuingJob job;
    // With no typed selection yet, the job holds every card of the model, 1 to n, ascending;
    // beginIssuing replaces these cards with what was typed.
    if (const RaffleModel* model = currentModel())
        job.cards = IssuedCards{model, 1, model->n, NumberOrder::Ascending, SheetOrder::Normal, {}};
    job.cardsPerSheet = fixedCardsPerSheet();
    job.footer = m_footer;
    job.checkCodes = checkCodeChoice->isChecked();
    // QR codes go along only with check codes.
    job.qrCodes = job.checkCodes && qrCodeChoice->isChecked();
    job.federalRule = federalRuleChoice->isChecked();
    job.filling = m_filling;
    // The card text comes from the editor's document and the layout from the layout editor, each
    // only when that window exists.
    if (m_windows.cardTextEditor)
        job.cardText = m_windows.cardTextEditor->textBox->document();
    job.picture = m_picture;
    job.numberColour = m_numberColour;
    job.printOffset = m_printOffset;
    if (m_windows.layoutEditor)
        job.layout = m_windows.layoutEditor->layout();
    return job;
}

void MainWindow::showTextOrPicture()
{
    const bool text = textChoice->isChecked();
    m_filling = text ? CardFilling::Text : CardFilling::Picture;
    textButton->setEnabled(text);
    pictureButton->setEnabled(!text);
}

void MainWindow::openCardTextEditor()
{
    if (!m_windows.cardTextEditor)
        return;
    m_windows.cardTextEditor->show();
    m_windows.cardTextEditor->raise();
    m_windows.cardTextEditor->activateWindow();
}

void MainWindow::chooseCardPicture()
{
    // A cancelled dialog still holds the name chosen last, and that picture is loaded again.
    if (auto chosen = m_services.dialogs.openFile(QStringLiteral("Imagem  JPG de fundo"),
                                                  QStringLiteral("jpg (*.jpg *.JPG *.jpeg *.JPEG)"),
                                                  QDir::currentPath()))
        m_pictureFile = *chosen;
    loadCardPicture(m_pictureFile);
}

void MainWindow::loadCardPicture(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    QImage picture;
    if (!picture.load(fileName))
        return; // the current picture stays
    m_picture = picture;
}

void MainWindow::chooseNumberColour()
{
    // Cancelling the colour dialog returns nothing, and the current colour is applied again
    // unchanged.
    const QColor current = numberColourButton->palette().color(QPalette::ButtonText);
    applyNumberColour(m_services.dialogs.chooseColor(current).value_or(current));
}

void MainWindow::applyNumberColour(const QColor& color)
{
    // The button's text colour shows the chosen colour, and chooseNumberColour also reads the
    // current colour from it.
    QPalette palette = numberColourButton->palette();
    palette.setColor(QPalette::ButtonText, color);
    numberColourButton->setPalette(palette);
    m_numberColour = color;
}

void MainWindow::applyFooter()
{
    m_footer = footerBox->text();
}

// ---------------------------------------------------------------- check codes

void MainWindow::applyCheckCodeChoice()
{
    // The QR code holds the check code: no code, no QR code.
    qrCodeChoice->setEnabled(checkCodeChoice->isChecked());
    const bool codes = checkCodeChoice->isChecked();
    if (m_windows.layoutEditor)
        m_windows.layoutEditor->showCheckCodeBoxes(codes, codes && qrCodeChoice->isChecked());
}

// ---------------------------------------------------------------- printer calibration

void MainWindow::applyPrintOffset()
{
    if (m_windows.numberList)
        m_windows.numberList->printout.printOffset = m_printOffset;
}

Status MainWindow::keepPrintOffset(const report::PrintOffset& offset)
{
    // The offset is saved first and used only when saving succeeded; on failure the status returns
    // to the caller, and the old offset stays.
    if (Status s = saveCalibrationFile(offset); !s)
        return s;
    usePrintOffset(offset);
    return Status::ok();
}

void MainWindow::usePrintOffset(const report::PrintOffset& offset)
{
    m_printOffset = offset;
    applyPrintOffset();
}

void MainWindow::openPrinterCalibration()
{
    // The dialog is made once, as a child of this window, and reused; its saving goes through
    // keepPrintOffset.
    if (!calibrationDialog) {
        calibrationDialog = new CalibrationDialog(
            m_services, [this](const report::PrintOffset& o) { return keepPrintOffset(o); }, this);
    }
    // The crosses mark the sheet chosen now, set up as issuing would set it.
    const IssuingJob job = currentJob();
    // A positive count means a fixed sheet. Otherwise the grid comes from the job's layout, so 2
    // columns by 5 rows read "2 colunas por 5 linhas (10 cartelas por folha)".
    if (const int perSheet = job.cardsPerSheet; perSheet > 0) {
        FixedCardSheet sheet(job);
        calibrationDialog->openFor(
            m_printOffset, sheetCutLines(sheet.printout),
            QStringLiteral("%1 cartelas por folha, com canhoto").arg(perSheet));
    } else {
        const CardLayout& grid = job.layout;
        VariableCardSheet sheet(job);
        calibrationDialog->openFor(
            m_printOffset, sheetCutLines(sheet.printout),
            QStringLiteral("%1 colunas por %2 linhas (%3 cartelas por folha)")
                .arg(grid.columns)
                .arg(grid.rows)
                .arg(grid.columns * grid.rows));
    }
}

// ---------------------------------------------------------------- videos and panels

// Without a browser the address is all the user can take elsewhere: the message shows it whole.
void MainWindow::openVideo(const QUrl& address)
{
    if (m_services.browser.openUrl(address))
        return;
    m_services.dialogs.inform(
        emissarCaption(), QStringLiteral("Não foi possível abrir um navegador de internet neste "
                                         "computador. Para ver o vídeo, abra este endereço em um "
                                         "navegador:\n\n%1")
                              .arg(address.toString()));
}

void MainWindow::openNumberSearch()
{
    searchPanel->open();
}

void MainWindow::openStackPanel()
{
    // Nothing opens without a checked model.
    if (const RaffleModel* model = currentModel())
        stackPanel->open(*model);
}

// ---------------------------------------------------------------- issuing

void MainWindow::fail(const QString& text)
{
    m_services.dialogs.warn(emissarCaption(), text);
}

void MainWindow::issueCards()
{
    const std::optional<IssuingJob> job = beginIssuing();
    if (!job)
        return;
    // A variable sheet first opens the layout editor, where Emite prints; a fixed sheet prints at
    // once. The print result is not used.
    if (job->variableSheet())
        openLayoutEditor(*job);
    else
        (void)m_issuer.print(*job);
}

void MainWindow::issueCardsAsPlaced()
{
    const std::optional<IssuingJob> job = beginIssuing();
    if (!job)
        return;
    // Prints without showing the editor: a variable sheet is previewed with the boxes as they
    // stand, and nothing happens when no layout editor exists.
    if (!job->variableSheet()) {
        (void)m_issuer.print(*job);
    } else if (LayoutEditor* editor = m_windows.layoutEditor) {
        prepareLayoutEditor(*job);
        editor->previewCards();
    }
}

std::optional<IssuingJob> MainWindow::beginIssuing()
{
    const RaffleModel* model = currentModel();
    // Each step may stop the issuing: no model, refused typed cards, or prepare refusing the job.
    if (!model)
        return std::nullopt;
    std::optional<IssuedCards> typed = typedCards(*model);
    if (!typed)
        return std::nullopt;
    IssuingJob job = currentJob();
    job.cards = std::move(*typed);
    if (!m_issuer.prepare(job))
        return std::nullopt;
    m_footer = job.footer; // Rodape.txt's footer stays until the box is copied again
    return job;
}

std::optional<IssuedCards> MainWindow::typedCards(const RaffleModel& model)
{
    const NumberOrder order =
        mixedChoice->isChecked() ? NumberOrder::Mixed : NumberOrder::Ascending;
    const SheetOrder sheetOrder =
        stackSheetOrder->isChecked() ? SheetOrder::CutAndStack : SheetOrder::Normal;
    // A non-blank list of chosen cards takes precedence over the interval boxes. It is read
    // against the model's n cards and refused as a whole when reading fails.
    if (!chosenCardsBox->text().trimmed().isEmpty()) {
        std::vector<int> chosen;
        if (Status s = readCardList(chosenCardsBox->text(), model.n, chosen); !s) {
            refuseBox(m_services.dialogs, chosenCardsBox,
                      QStringLiteral("Cartelas avulsas: %1\n\nNada foi emitido.").arg(s.message()));
            return std::nullopt;
        }
        return chosenCards(model, std::move(chosen), order, sheetOrder);
    }
    const auto interval = typedInterval(QStringLiteral("Intervalo das cartelas"), firstCardBox,
                                        lastCardBox, 1, model.n);
    if (!interval)
        return std::nullopt;
    return IssuedCards{&model, interval->first, interval->second, order, sheetOrder, {}};
}

std::optional<std::pair<int, int>> MainWindow::typedInterval(const QString& boxes,
                                                             QLineEdit* firstBox,
                                                             QLineEdit* lastBox, int low, int high)
{
    std::pair<int, int> interval;
    const std::pair<QLineEdit*, int*> boxValues[] = {{firstBox, &interval.first},
                                                     {lastBox, &interval.second}};
    // Both boxes are checked in order against low and high; the first one that fails is refused,
    // and no interval is returned.
    for (auto [box, value] : boxValues) {
        const std::optional<int> typed = wholeNumberIn(box->text(), low, high);
        if (!typed) {
            refuseBox(m_services.dialogs, box,
                      QStringLiteral("%1: digite números inteiros de %2 a %3.")
                          .arg(boxes)
                          .arg(low)
                          .arg(high));
            return std::nullopt;
        }
        *value = *typed;
    }
    // With both boxes valid, the order is checked last: a first of 50 and a last of 20 refuse the
    // first box, naming both numbers.
    if (interval.first > interval.second) {
        refuseBox(m_services.dialogs, firstBox,
                  QStringLiteral("%1: o primeiro número (%2) é maior que o último (%3).")
                      .arg(boxes)
                      .arg(interval.first)
                      .arg(interval.second));
        return std::nullopt;
    }
    return interval;
}

void MainWindow::openLayoutEditor(const IssuingJob& job)
{
    LayoutEditor* editor = m_windows.layoutEditor;
    if (!editor)
        return;
    // The job and the box visibility are set before the window shows, so it opens with the right
    // boxes.
    prepareLayoutEditor(job);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void MainWindow::prepareLayoutEditor(const IssuingJob& job)
{
    LayoutEditor* editor = m_windows.layoutEditor;
    // Callers check for a null editor first. The model's k sets the number boxes, and
    // applyCheckCodeChoice brings the code boxes in line with the current checkboxes.
    editor->setJob(job);
    editor->showNumberBoxes(job.cards.model->k);
    applyCheckCodeChoice();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The press that comes first has already made the model current.
    if (event->type() == QEvent::MouseButtonDblClick &&
        std::find(modelButtons.begin(), modelButtons.end(), watched) != modelButtons.end())
        openStackPanel();
    // The event always goes on, so the button still receives its double-click.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The card text lives only in the editor, hidden or not.
    if (m_windows.cardTextEditor && !m_windows.cardTextEditor->closeForProgramEnd()) {
        // closeForProgramEnd returning false cancels the program's close.
        event->ignore();
        return;
    }
    event->accept();
    // main connects closed to the application's quit.
    emit closed();
}

} // namespace zelvora
