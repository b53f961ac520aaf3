#include "MainWindow.h"

#include "CalibrationDialog.h"
#include "CardList.h"
#include "CardTextEditor.h"
#include "CardTextSize.h"
#include "Catalogue.h"
#include "FederalRule.h"
#include "FederalRuleLine.h"
#include "FixedCardSheet.h"
#include "FocusLeaving.h"
#include "Footer.h"
#include "Issuing.h"
#include "LayoutEditor.h"
#include "Links.h"
#include "MixingTable.h"
#include "Notices.h"
#include "NumberListReport.h"
#include "NumberSearchPanel.h"
#include "PageLayout.h"
#include "PrintOrders.h"
#include "PrinterCalibration.h"
#include "RaffleKey.h"
#include "SheetParts.h"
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

MainWindow::MainWindow(Services services, QWidget* parent)
    : QWidget(parent),
      federalRuleChoiceName(QStringLiteral("\"%1\"").arg(federalRuleChoiceCaption())),
      federalRuleLeaveOut(QStringLiteral("desmarque %1").arg(federalRuleChoiceName)),
      m_services(services)
{
    setObjectName(QStringLiteral("MainForm"));
    for (const NumberSpace& space : numberSpaces())
        mixingTable(space.m).setFileName(space.mixingTable.toString());
    (void)sheetCards.setIndexFieldNames(QStringLiteral("Cartela"));
    sheetCards.setOnRowChange([this] { fillVariableCard(sheetCards); });
    buildControls();
    connectControls();
    startUp();
}

MainWindow::~MainWindow()
{
    // Tables keep the numbers lines of the last issuing; a failed write here loses nothing the
    // next issuing does not write again.
    (void)sheetCards.close();
    for (Dataset& table : m_mixingTables)
        (void)table.close();
}

void MainWindow::connectControls()
{
    // Toggled, not clicked: the keyboard and accessibility tools choose them too.
    for (QRadioButton* button : modelButtons) {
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
    for (QRadioButton* b : modelButtons)
        b->installEventFilter(this);
    connect(issueButton, &QPushButton::clicked, this, &MainWindow::issueCards);
    connect(calibrationButton, &QPushButton::clicked, this, &MainWindow::openPrinterCalibration);
}

void MainWindow::setWindows(const EmissarWindows& windows)
{
    m_windows = windows;
    applyPrintOffset();
    for (report::Report* sheet : sheets()) {
        sheet->beforeDetail = [this, sheet] { m_checkCodes.show(sheet->detail, sheetCards); };
        sheet->afterPrinting = [this](const std::vector<int>& records) {
            recordPrintOrder(records);
        };
    }
}

// ---------------------------------------------------------------- start-up

void MainWindow::startUp()
{
    variableCardFilling = false;
    findChild<QRadioButton*>(QStringLiteral("RB20005"))->setChecked(true); // fills the ranges
    setWindowTitle(emissarCaption() + QStringLiteral(" Versão 3.21"));
    m_ready = openMixingTables();
    footerBox->setText(readFooterFile().value_or(designedFooterText()));
    readPrintOffset();
}

bool MainWindow::openMixingTables()
{
    m_builtTables.clear();
    for (const SpaceStart& started :
         openOrBuildMixingTables([this](int m) -> Dataset& { return mixingTable(m); })) {
        const MixingStartResult& r = started.result;
        const QString name = started.space->mixingTable.toString();
        if (!r.damagedKeptAs.isEmpty()) {
            m_services.dialogs.inform(
                emissarCaption(),
                QStringLiteral("O arquivo %1 está danificado e foi guardado como %2.\n\nUma "
                               "nova tabela de números misturados foi criada. Cartelas já "
                               "impressas em números misturados não correspondem mais à nova "
                               "tabela.")
                    .arg(name, QDir().relativeFilePath(r.damagedKeptAs)));
        } else if (r.what == MixingStart::Built) {
            m_builtTables.push_back(started.space->m);
        }
        if (!started.mergeFiles)
            m_services.dialogs.inform(emissarCaption(), started.mergeFiles.message());
        if (!r.status) {
            fail(r.status.message());
            return false;
        }
    }
    return true;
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
    return 0;
}

bool MainWindow::builtMixingTable(int m) const
{
    return std::find(m_builtTables.begin(), m_builtTables.end(), m) != m_builtTables.end();
}

Dataset& MainWindow::mixingTable(int m)
{
    switch (m) {
    case 100:
        return m_mixingTables[0];
    case 1000:
        return m_mixingTables[1];
    case 10000:
        return m_mixingTables[2];
    default:
        return m_mixingTables[3];
    }
}

// ---------------------------------------------------------------- model buttons

const RaffleModel* MainWindow::currentModel() const
{
    for (QRadioButton* b : modelButtons) {
        if (b->isChecked())
            return modelByControlName(b->objectName());
    }
    return nullptr;
}

void MainWindow::chooseModel(const RaffleModel& model)
{
    firstCardBox->setText(QStringLiteral("1"));
    lastCardBox->setText(QString::number(model.n));
    firstNumberBox->setText(QStringLiteral("0"));
    lastNumberBox->setText(QString::number(model.listRangeEnd));
}

// ---------------------------------------------------------------- card definitions

std::vector<report::Report*> MainWindow::sheets() const
{
    std::vector<report::Report*> all;
    if (m_windows.fixedSheet)
        all.push_back(&m_windows.fixedSheet->printout);
    if (m_windows.variableSheet)
        all.push_back(&m_windows.variableSheet->printout);
    return all;
}

void MainWindow::showTextOrPicture()
{
    const bool text = textChoice->isChecked();
    if (m_windows.fixedSheet)
        m_windows.fixedSheet->showTextOrPicture(text);
    if (VariableCardSheet* sheet = m_windows.variableSheet) {
        sheet->element(sheetPart::cardText).geometry.setWidth(text ? sheetPart::chosenTextWidth : 0);
        sheet->element(sheetPart::cardPicture)
            .geometry.setWidth(text ? 0 : sheetPart::chosenTextWidth);
    }
    textButton->setEnabled(text);
    pictureButton->setEnabled(!text);
}

Status MainWindow::checkCardText() const
{
    if (!textChoice->isChecked() || !m_windows.cardTextEditor)
        return Status::ok();
    return checkCardTextSize(*m_windows.cardTextEditor->textBox->document());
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
    for (report::Report* sheet : sheets())
        sheet->detail.part(sheetPart::cardPicture).picture = picture;
}

void MainWindow::chooseNumberColour()
{
    const QColor current = numberColourButton->palette().color(QPalette::ButtonText);
    applyNumberColour(m_services.dialogs.chooseColor(current).value_or(current));
}

void MainWindow::applyNumberColour(const QColor& color)
{
    QPalette palette = numberColourButton->palette();
    palette.setColor(QPalette::ButtonText, color);
    numberColourButton->setPalette(palette);
    if (m_windows.fixedSheet)
        m_windows.fixedSheet->element(sheetPart::cardNumbers).color = color;
    if (m_windows.variableSheet) {
        for (int j = 1; j <= 5; ++j)
            m_windows.variableSheet->element(VariableCardSheet::numberPart(j)).color = color;
    }
}

void MainWindow::applyFooter()
{
    if (m_windows.fixedSheet)
        m_windows.fixedSheet->element(sheetPart::footer).caption = footerBox->text();
}

// ---------------------------------------------------------------- check codes

void MainWindow::applyCheckCodeChoice()
{
    // The QR code holds the check code: no code, no QR code.
    qrCodeChoice->setEnabled(checkCodeChoice->isChecked());
    const bool codes = checkCodeChoice->isChecked();
    const bool qrCodes = codes && qrCodeChoice->isChecked();
    if (m_windows.fixedSheet)
        m_windows.fixedSheet->setCheckCodes(codes, qrCodes);
    if (m_windows.layoutEditor)
        m_windows.layoutEditor->showCheckCodeBoxes(codes, qrCodes);
}

Status MainWindow::startCheckCodes(const RaffleModel& model)
{
    m_checkCodes.stop();
    // The key is made at the first issuing, codes or not, so that cards printed later with
    // codes share it with the organiser's copies of the folder.
    const RaffleKey key = openOrCreateRaffleKey();
    if (!key.notice.isEmpty())
        m_services.dialogs.inform(emissarCaption(), key.notice);
    if (!checkCodeChoice->isChecked())
        return Status::ok();
    if (!key.ready())
        return Status::fail(key.problem);
    m_checkCodes.start(key.bytes, model, qrCodeChoice->isChecked());
    return Status::ok();
}

void MainWindow::stopCheckCodes()
{
    m_checkCodes.stop();
}

// ---------------------------------------------------------------- the Federal draw rule

Status MainWindow::applyFederalRuleChoice(const RaffleModel& model)
{
    std::optional<QString> line;
    if (federalRuleChoice->isChecked() && fixedCardsPerSheet() == 0) {
        // The "4 a 28" sheet has no footer, nor a row for the rule: the tick is ignored there,
        // as the footer box is.
        m_services.dialogs.inform(
            emissarCaption(),
            QStringLiteral("A folha de 4 a 28 cartelas não tem rodapé nem a linha da regra do "
                           "sorteio: %1 vale só para as folhas de 4, 5 e 6 cartelas com "
                           "canhoto.")
                .arg(federalRuleChoiceName));
    } else if (federalRuleChoice->isChecked()) {
        QString read;
        if (Status s = federalRuleLine(model, federalRuleLeaveOut, read); !s)
            return s;
        line = read;
    }
    if (m_windows.fixedSheet)
        m_windows.fixedSheet->setFederalRuleLine(line);
    return Status::ok();
}

// ---------------------------------------------------------------- printer calibration

void MainWindow::applyPrintOffset()
{
    std::vector<report::Report*> printed = sheets();
    if (m_windows.numberList)
        printed.push_back(&m_windows.numberList->printout);
    for (report::Report* r : printed)
        r->printOffset = m_printOffset;
}

Status MainWindow::keepPrintOffset(const report::PrintOffset& offset)
{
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
    if (!calibrationDialog) {
        calibrationDialog = new CalibrationDialog(
            m_services, [this](const report::PrintOffset& o) { return keepPrintOffset(o); }, this);
    }
    // The crosses mark the sheet chosen now, set up as issuing would set it.
    if (const int perSheet = fixedCardsPerSheet(); perSheet > 0 && m_windows.fixedSheet) {
        m_windows.fixedSheet->setCardsPerSheet(perSheet);
        calibrationDialog->openFor(
            m_printOffset, sheetCutLines(m_windows.fixedSheet->printout),
            QStringLiteral("%1 cartelas por folha, com canhoto").arg(perSheet));
    } else if (m_windows.variableSheet && m_windows.layoutEditor) {
        const LayoutEditor& editor = *m_windows.layoutEditor;
        m_windows.variableSheet->setGrid(editor.columnCount, editor.rowCount,
                                         textChoice->isChecked());
        calibrationDialog->openFor(
            m_printOffset, sheetCutLines(m_windows.variableSheet->printout),
            QStringLiteral("%1 colunas por %2 linhas (%3 cartelas por folha)")
                .arg(editor.columnCount)
                .arg(editor.rowCount)
                .arg(editor.columnCount * editor.rowCount));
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
    const std::optional<IssuedCards> cards = beginIssuing();
    if (!cards)
        return;
    if (variableSheetChoice->isChecked()) {
        stopCheckCodes(); // the editor's "Emite" starts them for its own previews
        openLayoutEditor(*cards);
    } else {
        previewFixedSheets(*cards);
    }
}

void MainWindow::issueCardsAsPlaced()
{
    const std::optional<IssuedCards> cards = beginIssuing();
    if (!cards)
        return;
    if (!variableSheetChoice->isChecked()) {
        previewFixedSheets(*cards);
        return;
    }
    stopCheckCodes(); // the editor's "Emite" starts them for its preview
    if (LayoutEditor* editor = m_windows.layoutEditor) {
        prepareLayoutEditor(*cards);
        editor->previewCards();
    }
    releaseIssuedCards(*cards);
}

std::optional<IssuedCards> MainWindow::beginIssuing()
{
    const RaffleModel* model = currentModel();
    if (!model)
        return std::nullopt;
    const std::optional<IssuedCards> typed = typedCards(*model);
    if (!typed)
        return std::nullopt;
    const IssuedCards& cards = *typed;
    variableCardFilling = false;
    if (m_windows.fixedSheet) {
        if (auto footer = readFooterFile())
            m_windows.fixedSheet->element(sheetPart::footer).caption = *footer;
        if (const int perSheet = fixedCardsPerSheet())
            m_windows.fixedSheet->setCardsPerSheet(perSheet);
    }
    for (int j = 0; j < 4; ++j)
        cardHasNumber[size_t(j)] = model->k >= j + 2;

    if (Status s = checkCardText(); !s) {
        fail(s.message() + QStringLiteral("\n\nNada foi emitido."));
        return std::nullopt;
    }
    // Thousands of pages without the line the organiser asked for are worse than none.
    if (Status s = applyFederalRuleChoice(*model); !s) {
        fail(s.message() + QStringLiteral("\n\nNada foi emitido."));
        return std::nullopt;
    }
    if (Status s = startCheckCodes(*cards.model); !s) {
        fail(s.message() + QStringLiteral("\n\nNada foi emitido."));
        return std::nullopt;
    }
    m_selected.reset(); // the button always writes the numbers lines anew
    if (Status s = selectIssuedCards(cards); !s) {
        stopCheckCodes();
        fail(s.message());
        return std::nullopt;
    }
    return typed;
}

std::optional<IssuedCards> MainWindow::typedCards(const RaffleModel& model)
{
    const NumberOrder order =
        mixedChoice->isChecked() ? NumberOrder::Mixed : NumberOrder::Ascending;
    const SheetOrder sheetOrder =
        stackSheetOrder->isChecked() ? SheetOrder::CutAndStack : SheetOrder::Normal;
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

Status MainWindow::arrangeCards(report::Report& sheet)
{
    sheet.recordOrder.clear();
    if (!m_selected || !sheetCards.isOpen())
        return Status::ok();
    const int perSheet = report::paginate(sheet).recordsPerPage();
    return printingOrder(*m_selected, sheetCards, perSheet, sheet.recordOrder);
}

Status MainWindow::selectIssuedCards(const IssuedCards& cards)
{
    // A preview draws its pages from `sheetCards` whenever they are shown, printed or saved.
    for (report::Report* sheet : sheets())
        m_services.viewer.closePreviews(*sheet);
    if (m_selected == cards && sheetCards.isOpen())
        return Status::ok();
    m_selected.reset();
    const RaffleModel& model = *cards.model;
    Dataset& t = mixingTable(model.m);
    Status s = t.close();
    if (s)
        s = t.open();
    if (s)
        s = t.setFiltered(false);
    if (s)
        s = rewriteNumbersLines(t, model, cards.first, cards.last, cards.order);
    if (s)
        s = t.close();
    if (s)
        s = sheetCards.close();
    if (s) {
        sheetCards.setFileName(t.fileName());
        s = sheetCards.open();
    }
    if (s)
        s = sheetCards.setFilter(
            issuingFilter(model, QString::number(cards.first), QString::number(cards.last)));
    if (s)
        s = sheetCards.setFiltered(true);
    if (!s) {
        (void)sheetCards.setFiltered(false);
        (void)sheetCards.close();
        return s;
    }
    m_selected = cards;
    for (report::Report* sheet : sheets())
        sheet->fileName = cardSheetFileName(cards);
    return Status::ok();
}

void MainWindow::releaseIssuedCards(const IssuedCards& cards)
{
    // Another issuing may have taken `sheetCards` meanwhile; its cards stay selected.
    if (m_selected != cards)
        return;
    m_selected.reset();
    (void)sheetCards.setFiltered(false);
    (void)sheetCards.close(); // only read: nothing to write
}

std::optional<std::pair<int, int>> MainWindow::typedInterval(const QString& boxes,
                                                             QLineEdit* firstBox,
                                                             QLineEdit* lastBox, int low, int high)
{
    std::pair<int, int> interval;
    const std::pair<QLineEdit*, int*> boxValues[] = {{firstBox, &interval.first},
                                                     {lastBox, &interval.second}};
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

void MainWindow::openLayoutEditor(const IssuedCards& cards)
{
    LayoutEditor* editor = m_windows.layoutEditor;
    if (!editor)
        return;
    prepareLayoutEditor(cards);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void MainWindow::prepareLayoutEditor(const IssuedCards& cards)
{
    LayoutEditor* editor = m_windows.layoutEditor;
    editor->setIssuedCards(cards);
    for (size_t j = 1; j < 5; ++j) {
        editor->numberBoxes[j]->setVisible(cardHasNumber[j - 1]);
        editor->stubNumberBoxes[j]->setVisible(cardHasNumber[j - 1]);
    }
    editor->applyStubChoice();
    applyCheckCodeChoice();
}

void MainWindow::fillVariableCard(Dataset& table)
{
    if (!variableCardFilling || !m_windows.variableSheet)
        return;
    m_windows.variableSheet->showCard(numberSlots(table.stringValue(u"Texto")),
                                      table.intValue(u"Cartela"));
}

void MainWindow::previewFixedSheets(const IssuedCards& cards)
{
    if (m_windows.fixedSheet) {
        if (Status s = arrangeCards(m_windows.fixedSheet->printout); !s) {
            fail(s.message());
            stopCheckCodes();
            releaseIssuedCards(cards);
            return;
        }
        for (const QString& warning : m_windows.fixedSheet->fitWarnings())
            m_services.dialogs.inform(emissarCaption(), warning);
        m_services.viewer.preview(m_windows.fixedSheet->printout);
    }
    stopCheckCodes();
    releaseIssuedCards(cards);
}

void MainWindow::recordPrintOrder(const std::vector<int>& records)
{
    if (!m_selected || !sheetCards.isOpen())
        return;
    const PrintRecording recorded = recordPrintedCards(
        m_selected->model->n, cardsOfRecords(sheetCards, records), m_selected->order);
    if (!recorded.notice.isEmpty())
        m_services.dialogs.inform(emissarCaption(), recorded.notice);
    if (!recorded.status)
        fail(recorded.status.message());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The press that comes first has already made the model current.
    if (event->type() == QEvent::MouseButtonDblClick &&
        std::find(modelButtons.begin(), modelButtons.end(), watched) != modelButtons.end())
        openStackPanel();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The card text lives only in the editor, hidden or not.
    if (m_windows.cardTextEditor && !m_windows.cardTextEditor->closeForProgramEnd()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace zelvora
