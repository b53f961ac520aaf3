// The card text editor: files, printing, drops and the ruler's markers.
#include "remain.h"

#include "AtomicFile.h"
#include "EditorBars.h"
#include "PdfExport.h"
#include "ReadFile.h"
#include "FileNames.h"
#include "Rtf.h"
#include "RulerScale.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QTextEdit>
#include <QUrl>

namespace zelvora {

namespace {

const QString caption = QStringLiteral("Zelvora");
// Far more than any card text; a bigger file is not one, and reading it would only exhaust memory.
constexpr qint64 largestFile = 256 * 1024 * 1024;

QList<QUrl> droppedFiles(const QMimeData* mime)
{
    QList<QUrl> files;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files << url;
    return files;
}

} // namespace

void TFormEdit::SetFileName(const QString& name)
{
    FFileName = name;
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(name).fileName(), caption));
}

bool TFormEdit::CheckFileSave(bool stopUnlessSaved)
{
    QTextDocument* document = Editor->document();
    if (!document->isModified())
        return true;
    switch (m_services.dialogs.askYesNoCancel(caption,
                                              QStringLiteral("Save changes to %1?").arg(FFileName))) {
    case Answer::Yes:
        FileSave();
        // Replacing the text when it could not be saved would lose it.
        return !stopUnlessSaved || !document->isModified();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void TFormEdit::FileNew()
{
    SetFileName(untitled());
    Editor->clear();
    Editor->document()->setModified(false);
    SelectionChange();
}

void TFormEdit::FileOpen()
{
    if (!CheckFileSave(true))
        return;
    const QString folder =
        FFileName == untitled() ? m_startFolder : QFileInfo(FFileName).absolutePath();
    const std::optional<QString> chosen = m_services.dialogs.openFile(
        QStringLiteral("Abrir"), QStringLiteral("Rich Text Files (*.RTF)"), folder);
    if (chosen && loadFrom(*chosen))
        Editor->setFocus();
}

void TFormEdit::FileSave()
{
    if (FFileName == untitled())
        FileSaveAs();
    else
        saveTo(FFileName);
}

void TFormEdit::FileSaveAs()
{
    const QString suggested = FFileName == untitled() ? QDir(m_startFolder).filePath(untitled()) : FFileName;
    const std::optional<QString> chosen = m_services.dialogs.saveFile(
        QStringLiteral("Salvar como"),
        QStringLiteral("Rich Text Files (*.RTF);;Text Files (*.TXT)"), suggested);
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    if (name.right(3).compare(QStringLiteral("RTF"), Qt::CaseInsensitive) != 0)
        name += QStringLiteral(".RTF");
    if (QFileInfo::exists(name) &&
        m_services.dialogs.askYesNoCancel(caption, QStringLiteral("OK to overwrite %1").arg(name)) !=
            Answer::Yes)
        return;
    if (saveTo(name))
        SetFileName(name);
}

bool TFormEdit::saveTo(const QString& name)
{
    const Status written = writeWholeFile(name, writeRtf(*Editor->document()));
    if (!written) {
        m_services.dialogs.warn(caption, written.message());
        return false;
    }
    Editor->document()->setModified(false);
    return true;
}

bool TFormEdit::loadFrom(const QString& name)
{
    if (QFileInfo(name).size() > largestFile) {
        m_services.dialogs.warn(caption, QStringLiteral("O arquivo %1 é grande demais para um "
                                                        "texto de cartela.").arg(name));
        return false;
    }
    QByteArray bytes;
    if (const Status read = readWholeFile(name, bytes); !read) {
        m_services.dialogs.warn(caption, read.message());
        return false;
    }
    const Status read = readRtf(bytes, *Editor->document());
    if (!read) {
        m_services.dialogs.warn(caption, QStringLiteral("Não foi possível abrir o arquivo %1. %2")
                                             .arg(name, read.message()));
        return false;
    }
    SetFileName(name);
    Editor->moveCursor(QTextCursor::Start);
    Editor->document()->setModified(false);
    SelectionChange();
    ActionList2Update();
    return true;
}

void TFormEdit::FilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!m_services.dialogs.setUpPrinter(printer))
        return;
    printer.setDocName(FFileName);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: written whole or not at all, like every file of the program.
        const Status written = report::writePdf(
            printer.outputFileName(), FFileName, printer.pageLayout(), printer.resolution(),
            [this](QPagedPaintDevice& device) {
                Editor->print(&device);
                return true;
            });
        if (!written)
            m_services.dialogs.warn(caption, written.message());
        return;
    }
    Editor->print(&printer);
}

// --- dropped files ---

void TFormEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormEdit::dropEvent(QDropEvent* event)
{
    const QList<QUrl> files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    FilesDropped(files);
}

void TFormEdit::FilesDropped(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || !CheckFileSave(true))
        return;
    loadFrom(urls.first().toLocalFile());
}

// --- events: dropped files over the text, the ruler's markers, hints ---

bool TFormEdit::eventFilter(QObject* watched, QEvent* event)
{
    // This filter sees every event of the program, so it looks at the type before anything else.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == Editor->viewport() && dropOnText(static_cast<QDropEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched == Ruler->FirstInd || watched == Ruler->LeftInd || watched == Ruler->RightInd) {
            markerMouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            return true;
        }
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->toolTip().isEmpty())
            ShowHint(event->type() == QEvent::Enter ? widget->toolTip() : QString());
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Files dropped on the text open; any other drop is the control's own (dragged text).
bool TFormEdit::dropOnText(QDropEvent* event)
{
    const QList<QUrl> files = droppedFiles(event->mimeData());
    if (!acceptDrops() || files.isEmpty())
        return false;
    event->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        FilesDropped(files);
    return true;
}

void TFormEdit::markerMouse(QWidget* marker, QMouseEvent* event)
{
    const int x = qRound(event->position().x());
    if (event->type() == QEvent::MouseButtonPress)
        RulerItemMouseDown(marker, x);
    else if (event->type() == QEvent::MouseMove)
        RulerItemMouseMove(marker, x);
    else if (marker == Ruler->FirstInd)
        FirstIndMouseUp();
    else if (marker == Ruler->LeftInd)
        LeftIndMouseUp();
    else
        RightIndMouseUp();
}

void TFormEdit::RulerItemMouseDown(QWidget* marker, int x)
{
    FDragOfs = marker->width() / 2;
    marker->move(marker->x() + x - FDragOfs, marker->y());
    FDragging = true;
}

void TFormEdit::RulerItemMouseMove(QWidget* marker, int x)
{
    if (FDragging)
        marker->move(marker->x() + x - FDragOfs, marker->y());
}

void TFormEdit::FirstIndMouseUp()
{
    RulerIndents indents = indentsOf(Editor->textCursor().blockFormat());
    indents.first = firstIndentAt(Ruler->FirstInd->x(), FDragOfs);
    applyIndents(indents);
    LeftIndMouseUp();
}

void TFormEdit::LeftIndMouseUp()
{
    FDragging = false;
    RulerIndents indents = indentsOf(Editor->textCursor().blockFormat());
    indents.left = leftIndentAt(Ruler->LeftInd->x(), FDragOfs, indents.first);
    applyIndents(indents);
    SelectionChange();
}

void TFormEdit::RightIndMouseUp()
{
    FDragging = false;
    RulerIndents indents = indentsOf(Editor->textCursor().blockFormat());
    indents.right = rightIndentAt(Ruler->width(), Ruler->RightInd->x(), FDragOfs);
    applyIndents(indents);
    SelectionChange();
}

void TFormEdit::applyIndents(const RulerIndents& indents)
{
    Editor->textCursor().mergeBlockFormat(withIndents(indents));
}

} // namespace zelvora
