/*
 * Builds a preview window around a PageRenderer made from the paginated report and a PageView that
 * shows one page of it. Toolbar buttons, shortcuts and the view's wheel steps all call showPage,
 * which clamps the number and sets the spin box. The spin box's valueChanged then calls
 * pageChanged, which moves the view and enables or disables the navigation buttons. The zoom combo
 * turns its item data into a fit mode or a zoom factor. Printing and saving as PDF run under a
 * progress window and warn only on failures that were not cancelled, and closing emits closed.
 */
#include "PreviewWindow.h"

#include "PageProgress.h"
#include "PageView.h"
#include "PdfExport.h"
#include "PrintReport.h"
#include "Services.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace zelvora::report {

namespace {

// Shared by the dialogs and progress windows of printing and PDF saving, so each pair carries one
// title.
const QString kSaveTitle = QStringLiteral("Salvar PDF");
const QString kPrintTitle = QStringLiteral("Imprimir");

// Zoom choices: 0 = fit the page, -1 = fit the width, otherwise a percentage.
const std::pair<const char*, int> kZooms[] = {
    {"Ajustar à janela", 0}, {"Largura da página", -1}, {"50%", 50},   {"75%", 75},
    {"100%", 100},           {"150%", 150},             {"200%", 200},
};

} // namespace

// m_renderer is declared before m_view, so it is built first and the view receives a ready
// renderer; the view gets its parent when it is added to the layout below.
PreviewWindow::PreviewWindow(Report& report, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_report(report), m_dialogs(dialogs),
      m_renderer(report, paginate(report)), m_view(new PageView(m_renderer))
{
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("Visualizar impressão") : report.title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    buildToolBar(bar);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    addShortcuts();

    // Tall enough for a whole page at a readable size, on any screen.
    const QRect screen = this->screen()->availableGeometry();
    // Example: an available area of 1920 by 1040 gives height 936 and width min(1728, 748) = 748;
    // on 1366 by 728 the width min(1229, 524) = 524 is raised to the 720 floor.
    const int height = screen.height() * 9 / 10;
    resize(std::max(720, std::min(screen.width() * 9 / 10, int(height * 0.8))), height);
    // Called directly because setRange already put the spin box at 1 before valueChanged was
    // connected, so nothing else shows the first page or sets the buttons.
    pageChanged(1);
}

PreviewWindow::~PreviewWindow() = default;

QToolButton* PreviewWindow::addPageButton(QBoxLayout* bar, const char* name, int icon,
                                          const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    bar->addWidget(button);
    return button;
}

void PreviewWindow::buildToolBar(QBoxLayout* bar)
{
    m_first = addPageButton(bar, "firstPageButton", QStyle::SP_MediaSkipBackward,
                            QStringLiteral("Primeira página"));
    m_previous = addPageButton(bar, "previousPageButton", QStyle::SP_MediaSeekBackward,
                               QStringLiteral("Página anterior"));

    auto* pageLabel = new QLabel(QStringLiteral("Página"), this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("pageSpin"));
    m_pageSpin->setAccessibleName(QStringLiteral("Página"));
    m_pageSpin->setRange(1, pageCount());
    m_pageSpin->setKeyboardTracking(false); // typing "125" does not draw pages 1 and 12 first
    pageLabel->setBuddy(m_pageSpin);
    // The total is read once, here.
    auto* countLabel = new QLabel(QStringLiteral(" de %1").arg(pageCount()), this);
    countLabel->setObjectName(QStringLiteral("pageCountLabel"));
    bar->addWidget(pageLabel);
    bar->addWidget(m_pageSpin);
    bar->addWidget(countLabel);

    m_next = addPageButton(bar, "nextPageButton", QStyle::SP_MediaSeekForward,
                           QStringLiteral("Próxima página"));
    m_last = addPageButton(bar, "lastPageButton", QStyle::SP_MediaSkipForward,
                           QStringLiteral("Última página"));

    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("zoomCombo"));
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    for (const auto& [text, value] : kZooms)
        m_zoom->addItem(QString::fromUtf8(text), value);
    bar->addSpacing(12);
    bar->addWidget(m_zoom);
    bar->addStretch(1);

    auto addButton = [&](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        bar->addWidget(button);
        return button;
    };
    QPushButton* printButton = addButton("printButton", QStringLiteral("Imprimir"));
    QPushButton* saveButton = addButton("savePdfButton", QStringLiteral("Salvar PDF"));
    QPushButton* closeButton = addButton("closeButton", QStringLiteral("Fechar"));

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
    // With keyboard tracking off this fires only when a typed number is confirmed, and a value
    // equal to the current one fires nothing.
    connect(m_pageSpin, &QSpinBox::valueChanged, this, &PreviewWindow::pageChanged);
    // Wheel turns past a page's edge step pages through the same clamped path as the buttons.
    connect(m_view, &PageView::pageStepRequested, this,
            [this](int step) { showPage(currentPage() + step); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &PreviewWindow::zoomChosen);
    connect(printButton, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(saveButton, &QPushButton::clicked, this, &PreviewWindow::savePdf);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void PreviewWindow::addShortcuts()
{
    auto add = [this](QKeySequence keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::Key_PageDown), [this] { showPage(currentPage() + 1); });
    add(QKeySequence(Qt::Key_PageUp), [this] { showPage(currentPage() - 1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount()); });
    add(QKeySequence::Print, [this] { print(); });
    add(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

int PreviewWindow::pageCount() const { return m_renderer.pagination().pageCount; }

// PageView counts pages from 0, the window from 1.
int PreviewWindow::currentPage() const { return m_view->page() + 1; }

void PreviewWindow::showPage(int number)
{
    // Example: on page 1, Previous asks for 0, which clamps to 1; the spin box value is unchanged,
    // so no signal fires and nothing is redrawn.
    m_pageSpin->setValue(std::clamp(number, 1, pageCount()));
}

void PreviewWindow::pageChanged(int number)
{
    m_view->setPage(number - 1);
    // The buttons follow the page as read back from the view; with 5 pages, page 5 disables Next
    // and Last, and page 1 disables First and Previous.
    const int page = currentPage();
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < pageCount());
    m_last->setEnabled(page < pageCount());
}

void PreviewWindow::zoomChosen(int index)
{
    // The data comes from kZooms: 0 fits the page, -1 fits the width, and a percentage such as 150
    // becomes setZoom(1.5).
    const int value = m_zoom->itemData(index).toInt();
    if (value == 0)
        m_view->setFit(PageView::Fit::Page);
    else if (value < 0)
        m_view->setFit(PageView::Fit::Width);
    else
        m_view->setZoom(value / 100.0);
}

void PreviewWindow::print()
{
    // A4 portrait and the job name are set before setUpPrinter so its dialog starts from them; a
    // false return from it prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    namePrintJob(printer, fileBaseName(m_report));
    if (!m_dialogs.setUpPrinter(printer))
        return;
    PageProgress progress(this, kPrintTitle, QStringLiteral("Imprimindo"));
    const Status status = printReport(m_report, printer, progress.callback());
    // A run stopped through the progress window is not reported as an error.
    if (!status && !progress.cancelled())
        m_dialogs.warn(kPrintTitle, status.message());
}

std::optional<QString> PreviewWindow::askPdfPath()
{
    // Proposed in the working folder, named for what the report holds.
    const QString suggested = QDir::current().filePath(fileBaseName(m_report) + QStringLiteral(".pdf"));
    std::optional<QString> path =
        m_dialogs.saveFile(kSaveTitle, QStringLiteral("PDF (*.pdf)"), suggested);
    // A cancelled or blank answer means no file.
    if (!path || path->trimmed().isEmpty())
        return std::nullopt;
    if (path->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return path; // the save dialog already asked about replacing it
    *path += QStringLiteral(".pdf");
    // Example: "relatorio" becomes "relatorio.pdf"; the dialog saw only the first name, so an
    // existing file under the new one is asked about here.
    if (QFileInfo::exists(*path)
        && !m_dialogs.askYesNo(kSaveTitle,
                               QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?")
                                   .arg(QDir::toNativeSeparators(*path)),
                               false))
        return std::nullopt;
    return path;
}

void PreviewWindow::savePdf()
{
    const std::optional<QString> path = askPdfPath();
    if (!path)
        return;
    PageProgress progress(this, kSaveTitle, QStringLiteral("Gravando o PDF"));
    const Status status = exportPdf(m_report, *path, progress.callback());
    if (!status && !progress.cancelled())
        m_dialogs.warn(kSaveTitle, status.message());
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // Accepting lets the window close; closed is what ends PreviewViewer's event loop.
    event->accept();
    emit closed();
}

} // namespace zelvora::report
