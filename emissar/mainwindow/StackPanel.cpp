#include "StackPanel.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "EmissarControls.h"
#include "FileNames.h"
#include "FocusLeaving.h"
#include "MergeFiles.h"
#include "Notices.h"
#include "StackFile.h"
#include "WholeNumber.h"
#include "Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace zelvora {

namespace {

// Cards per sheet as typed; nothing outside 2 to 50 or when the text is not a number.
std::optional<int> cardsPerSheet(const QString& text)
{
    const int k = wholeNumber(text).value_or(0);
    return k >= kMinCardsPerSheet && k <= kMaxCardsPerSheet ? std::optional<int>(k) : std::nullopt;
}

QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n),
                                       QString::fromUtf8(n == 1 ? one : many));
}

// "RIFA200P4.CSV gravado: 200 cartelas em 50 folhas."
QString stackFileWritten(const QString& file, int cards, int perSheet)
{
    const int sheets = (cards + perSheet - 1) / perSheet;
    return QStringLiteral("%1 gravado: %2 em %3.")
        .arg(file, counted(cards, "cartela", "cartelas"), counted(sheets, "folha", "folhas"));
}

} // namespace

StackPanel::StackPanel(QWidget* parent, Services services,
                       std::function<Dataset&(int m)> mixingTable)
    : QFrame(parent), m_services(services), m_mixingTable(std::move(mixingTable))
{
    // Between the last row of model buttons and the footer box, whose top edge it covers while
    // it is open; opaque, so the box does not show through.
    setUpPanel(this, emissarControl::stackPanel, {8, 190, 462, 96});
    setAutoFillBackground(true);
    makeHeading(this, QStringLiteral("Geração do arquivo para impressão em pilha"),
                {8, 2, 446, 18});
    makeLabel(this, QStringLiteral("Arquivo selecionado:"), {8, 21, 180, 18});
    // The file labels have no fixed accessible name, so screen readers read their text; the
    // description says what the text is.
    m_sourceLabel = makeLabel(this, QString(), {190, 21, 140, 18}, emissarControl::stackSourceFile);
    m_sourceLabel->setAccessibleDescription(QStringLiteral("Arquivo selecionado"));
    makeLabel(this, QStringLiteral("Número de cartelas por folha"), {8, 40, 180, 18});
    m_cardsPerSheetBox = makeEdit(this, emissarControl::stackCardsPerSheetBox,
                                  QStringLiteral("Cartelas por folha"), {190, 39, 60, 20});
    makeLabel(this, QStringLiteral("Arquivo a gerar:"), {8, 59, 180, 18});
    m_targetLabel = makeLabel(this, QString(), {190, 59, 140, 18}, emissarControl::stackTargetFile);
    m_targetLabel->setAccessibleDescription(QStringLiteral("Arquivo a gerar"));
    m_result = makeLabel(this, QString(), {8, 77, 446, 17}, emissarControl::stackResult);
    m_result->setAccessibleDescription(QStringLiteral("Arquivo gerado"));
    auto* makeFileButton =
        makeButton<QPushButton>(this, emissarControl::makeStackFileButton,
                                QStringLiteral("Gera o arquivo"), {340, 21, 114, 26});
    auto* closeButton = makeButton<QPushButton>(this, emissarControl::leaveStackButton,
                                                QStringLiteral("Sai"), {340, 51, 114, 26});
    hide();

    whenFocusLeaves(m_cardsPerSheetBox, [this] { showTarget(); });
    connect(makeFileButton, &QPushButton::clicked, this, &StackPanel::makeFile);
    connect(m_cardsPerSheetBox, &QLineEdit::returnPressed, this, &StackPanel::makeFileFromBox);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void StackPanel::open(const RaffleModel& model)
{
    m_sourceFile = model.mergeFile.toString();
    m_sourceLabel->setText(m_sourceFile);
    m_targetLabel->clear();
    m_result->clear();
    m_cardsPerSheetBox->clear();
    show();
    raise();
    m_cardsPerSheetBox->setFocus();
}

// The file a count in the box makes; a count that is not one leaves the last name shown.
void StackPanel::showTarget()
{
    if (const auto k = cardsPerSheet(m_cardsPerSheetBox->text())) {
        m_targetFile = stackFileName(m_sourceFile, *k);
        m_targetLabel->setText(m_targetFile);
    }
}

// Enter in the box: the count is taken as when leaving the box, then the file made as the
// button does.
void StackPanel::makeFileFromBox()
{
    showTarget();
    makeFile();
}

void StackPanel::makeFile()
{
    if (m_targetLabel->text().isEmpty())
        return;
    m_result->clear();
    // The name and the order both follow the box as it is now, so they always agree.
    const auto k = cardsPerSheet(m_cardsPerSheetBox->text());
    if (!k) {
        m_services.dialogs.warn(emissarCaption(),
                                QStringLiteral("Informe de 2 a 50 cartelas por folha."));
        return;
    }
    m_targetFile = stackFileName(m_sourceFile, *k);
    m_targetLabel->setText(m_targetFile);
    Status s = ensureMergeFile(m_sourceFile);
    int cards = 0;
    if (s)
        s = writeStackFile(m_sourceFile, m_targetFile, *k, &cards);
    if (!s) {
        m_services.dialogs.warn(emissarCaption(), s.message());
        return;
    }
    // The panel stays open to say what was written; "Sai" closes it.
    m_result->setText(stackFileWritten(m_targetFile, cards, *k));
}

// The 50- and 100-card models have no merge file while their table is the built-in one; any
// missing merge file is written from the mixing table in use, as its build would have.
Status StackPanel::ensureMergeFile(const QString& name)
{
    if (fileExistsAnyCase(name))
        return Status::ok();
    for (const MergeFile& file : mergeFiles()) {
        if (file.fileName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        Dataset& table = m_mixingTable(file.m);
        const bool wasOpen = table.isOpen();
        Status s = table.open();
        if (s)
            s = writeMergeFile(file, mixingRowsOf(table.data()));
        if (!wasOpen) {
            const Status closed = table.close();
            if (s)
                s = closed;
        }
        return s;
    }
    return Status::fail(QStringLiteral("Arquivo não encontrado: %1").arg(name));
}

} // namespace zelvora
