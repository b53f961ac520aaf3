// The card text editor: files, printing and drops.
#include "CardTextEditor.h"

#include "AtomicFile.h"
#include "CardTextFile.h"
#include "CardTextSize.h"
#include "FileNames.h"
#include "PdfExport.h"
#include "ReadFile.h"
#include "Rtf.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QTextEdit>
#include <QUrl>

namespace zelvora {

namespace {

// Used as the suffix of the window title and as the title of each dialog.
const QString caption = QStringLiteral("Zelvora");

QList<QUrl> droppedFiles(const QMimeData* mime)
{
    // Keeps only local-file URLs. A null MIME object, or one without URLs, gives an empty list,
    // which callers read as "not a file drop".
    QList<QUrl> files;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files << url;
    return files;
}

} // namespace

void CardTextEditor::setFileName(const QString& name)
{
    m_fileName = name;
    // Only the file's own name shows: "/cartas/natal.rtf" gives "natal.rtf - Zelvora", and the
    // untitled text gives "Untitled - Zelvora".
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(name).fileName(), caption));
}

bool CardTextEditor::askToSaveChanges(bool stopUnlessSaved)
{
    QTextDocument* document = textBox->document();
    // An unmodified text never asks.
    if (!document->isModified())
        return true;
    switch (m_services.dialogs.askYesNoCancel(
        caption, QStringLiteral("Save changes to %1?").arg(m_fileName))) {
    case Answer::Yes:
        // `saveText` may open Save As. Cancelling it, or a failed write, leaves the document
        // modified.
        saveText();
        // Replacing the text when it could not be saved would lose it.
        return !stopUnlessSaved || !document->isModified();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    // Cancel, or an answer not handled above, stops the calling command.
    return false;
}

void CardTextEditor::newText()
{
    setFileName(untitled());
    textBox->clear();
    // Marked unmodified so the next check does not ask about an empty text.
    textBox->document()->setModified(false);
    showSelectionFormat();
}

void CardTextEditor::openText()
{
    if (!askToSaveChanges(true))
        return;
    // An untitled text starts in the start folder; a loaded or saved one starts in its own folder.
    const QString folder =
        m_fileName == untitled() ? m_startFolder : QFileInfo(m_fileName).absolutePath();
    const std::optional<QString> chosen = m_services.dialogs.openFile(
        QStringLiteral("Abrir"), QStringLiteral("Rich Text Files (*.RTF)"), folder);
    // `loadFrom` warns by itself on failure, so only success needs handling here.
    if (chosen && loadFrom(*chosen))
        textBox->setFocus();
}

void CardTextEditor::saveText()
{
    if (m_fileName == untitled())
        saveTextAs();
    else
        saveTo(m_fileName);
}

void CardTextEditor::saveTextAs()
{
    const QString suggested =
        m_fileName == untitled() ? QDir(m_startFolder).filePath(untitled()) : m_fileName;
    const std::optional<QString> chosen = m_services.dialogs.saveFile(
        QStringLiteral("Salvar como"),
        QStringLiteral("Rich Text Files (*.RTF);;Text Files (*.TXT)"), suggested);
    // A cancelled dialog or an empty name writes nothing.
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    // Only the last three characters are compared, ignoring case: "cartas" becomes "cartas.RTF",
    // while "cartas.rtf" is kept.
    if (name.right(3).compare(QStringLiteral("RTF"), Qt::CaseInsensitive) != 0)
        name += QStringLiteral(".RTF");
    // Any answer but Yes to overwriting an existing file stops the save.
    if (QFileInfo::exists(name) &&
        m_services.dialogs.askYesNoCancel(
            caption, QStringLiteral("OK to overwrite %1").arg(name)) != Answer::Yes)
        return;
    // The name changes only after a successful write.
    if (saveTo(name))
        setFileName(name);
}

bool CardTextEditor::saveTo(const QString& name)
{
    // The whole document is written as RTF. On failure the modified flag stays set, so later
    // checks still ask.
    const Status written = writeWholeFile(name, writeRtf(*textBox->document()));
    if (!written) {
        m_services.dialogs.warn(caption, written.message());
        return false;
    }
    textBox->document()->setModified(false);
    return true;
}

bool CardTextEditor::loadFrom(const QString& name)
{
    // On failure the user is warned, and the file name is left as it was.
    if (Status read = readCardTextFile(name, *textBox->document()); !read) {
        m_services.dialogs.warn(caption, read.message());
        return false;
    }
    setFileName(name);
    // The caret goes to the start, and the text counts as unmodified because it matches the file.
    textBox->moveCursor(QTextCursor::Start);
    textBox->document()->setModified(false);
    showSelectionFormat();
    updateCommands();
    return true;
}

void CardTextEditor::printText()
{
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled printer setup prints nothing.
    if (!m_services.dialogs.setUpPrinter(printer))
        return;
    printer.setDocName(m_fileName);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: written whole or not at all, like every file of the program.
        const Status written =
            report::writePdf(printer.outputFileName(), m_fileName, printer.pageLayout(),
                             printer.resolution(), [this](QPagedPaintDevice& device) {
                                 textBox->print(&device);
                                 return true;
                             });
        if (!written)
            m_services.dialogs.warn(caption, written.message());
        return;
    }
    textBox->print(&printer);
}

// --- dropped files ---

void CardTextEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted only when it carries at least one local file.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CardTextEditor::dropEvent(QDropEvent* event)
{
    const QList<QUrl> files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedFiles(files);
}

void CardTextEditor::openDroppedFiles(const QList<QUrl>& urls)
{
    // Only the first URL is loaded, and only after the unsaved-changes check lets it go ahead.
    if (urls.isEmpty() || !askToSaveChanges(true))
        return;
    loadFrom(urls.first().toLocalFile());
}

// Files dropped on the text open; any other drop is the control's own (dragged text).
bool CardTextEditor::dropOnText(QDropEvent* event)
{
    const QList<QUrl> files = droppedFiles(event->mimeData());
    // Before the first showing, `acceptDrops` is false, so the control handles every drop itself.
    if (!acceptDrops() || files.isEmpty())
        return false;
    // Drag enter and move are accepted so the pointer shows a drop is allowed. Only the drop
    // itself opens the file.
    event->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        openDroppedFiles(files);
    return true;
}

} // namespace zelvora
