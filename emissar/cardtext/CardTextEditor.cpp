/*
 * Builds the card text editor window and keeps its controls in step with the text. The window is a
 * ruler stacked on a rich-text box, with a status bar of panels below. The editing commands are
 * QActions that own the shortcuts and handlers. Menu items only forward to them and copy their
 * caption, shortcut text, status tip and enabled state, so the commands must exist before the
 * menus are built. Signals from the text, its document and the clipboard refresh the commands, the
 * caret panel and the modified panel. An event filter on the whole application does two jobs: it
 * shows widget hints in the status bar, and it catches files dropped on the text.
 */
#include "CardTextEditor.h"

#include "CardTextBox.h"
#include "CardTextFile.h"
#include "EmissarControls.h"
#include "Ruler.h"
#include "RulerMarker.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

namespace zelvora {

// The parts are built in a fixed order: widgets first, then commands, menus, toolbar and status
// bar, then the signal wiring, and `startUntitled` last, because it fills and refreshes controls
// those steps create.
CardTextEditor::CardTextEditor(Services services, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_arguments(std::move(arguments))
{
    setObjectName(emissarControl::cardTextEditor);
    textBox = new CardTextBox(this);
    textBox->setObjectName(emissarControl::textBox);
    textBox->setAccessibleName(QStringLiteral("Texto da cartela"));
    textBox->setAcceptRichText(true);
    ruler = new Ruler(this);
    auto* client = new QWidget(this);
    // No margins or spacing, so the ruler sits directly on top of the text box.
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ruler);
    layout->addWidget(textBox);
    setCentralWidget(client);

    createCommands();
    createMenus();
    createToolBar();
    createStatusBar();

    // Moving the caret or the selection refreshes the format controls. Changes to the selection,
    // to undo availability and to the clipboard re-enable the commands. Text edits and the
    // document's modified flag update the modified panel.
    connect(textBox, &QTextEdit::cursorPositionChanged, this, &CardTextEditor::showSelectionFormat);
    connect(textBox, &QTextEdit::selectionChanged, this, &CardTextEditor::showSelectionFormat);
    connect(textBox, &QTextEdit::selectionChanged, this, &CardTextEditor::updateCommands);
    connect(textBox, &QTextEdit::textChanged, this, &CardTextEditor::showModified);
    connect(textBox->document(), &QTextDocument::modificationChanged, this,
            &CardTextEditor::showModified);
    connect(textBox->document(), &QTextDocument::undoAvailable, this,
            &CardTextEditor::updateCommands);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CardTextEditor::updateCommands);
    // Dragged files arrive at the viewport, not at the text box itself, so the filter watches the
    // viewport; `eventFilter` checks `watched` against it.
    textBox->viewport()->installEventFilter(this);
    // A ruler resize repositions the indent markers, and releasing a marker applies its indent to
    // the paragraph at the caret.
    connect(ruler, &Ruler::resized, this, &CardTextEditor::placeRulerMarkers);
    connect(ruler, &Ruler::markerReleased, this, &CardTextEditor::takeIndentFromMarker);

    move(224, 53);
    resize(663, 370);
    startUntitled();
}

CardTextEditor::~CardTextEditor()
{
    qApp->removeEventFilter(this); // before the parts it looks at go
}

// The start folder is remembered for the open and save dialogs. The text gets the untitled name,
// the font box is filled with the installed families in case-insensitive order, and the default
// font is applied before the controls and commands are first refreshed.
void CardTextEditor::startUntitled()
{
    // Every hint of the program shows in this window's status bar.
    qApp->installEventFilter(this);
    m_startFolder = QDir::currentPath();
    setFileName(untitled());
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    fontBox->addItems(families);
    // The ruler's ticks use the text box's tab stop distance, so each tick falls where a tab would
    // land.
    ruler->setTickDistance(textBox->tabStopDistance());
    setDefaultFont(defaultCardTextFont());
    showSelectionFormat();
    updateCommands();
}

void CardTextEditor::createCommands()
{
    // Builds one command. An empty key sequence gives no shortcut, and an empty hint leaves both
    // the tooltip and the status tip unset, so hovering that command shows nothing. `handler` is a
    // member function run on each trigger.
    const auto command = [this](const char* name, const QString& text, const QKeySequence& keys,
                                const QString& hint, void (CardTextEditor::*handler)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (!hint.isEmpty()) {
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        addAction(action); // the shortcut works wherever the focus is in the window
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Commands passed `{}` for keys (Save as, Fonts, text colour) can only be reached through
    // their items or buttons.
    newCommand = command(emissarControl::newCommand, QStringLiteral("&Novo"),
                         QKeySequence(QStringLiteral("Ctrl+N")),
                         QStringLiteral("Criar um novo arquivo"), &CardTextEditor::newText);
    openCommand = command(emissarControl::openCommand, QStringLiteral("Abri&r"),
                          QKeySequence(QStringLiteral("Ctrl+O")),
                          QStringLiteral("Abrir um arquivo existente"), &CardTextEditor::openText);
    saveCommand = command(emissarControl::saveCommand, QStringLiteral("&Salvar"),
                          QKeySequence(QStringLiteral("Ctrl+S")),
                          QStringLiteral("Salvar o arquivo"), &CardTextEditor::saveText);
    saveAsCommand = command(emissarControl::saveAsCommand, QStringLiteral("Salvar &como..."), {},
                            {}, &CardTextEditor::saveTextAs);
    printCommand = command(emissarControl::printCommand, QStringLiteral("&Imprimir"),
                           QKeySequence(QStringLiteral("Ctrl+P")), QStringLiteral("Imprimir"),
                           &CardTextEditor::printText);
    closeCommand = command(emissarControl::closeCommand, QStringLiteral("S&air"),
                           QKeySequence(QStringLiteral("Alt+X")), {}, &CardTextEditor::closeWindow);
    undoCommand = command(emissarControl::undoCommand, QStringLiteral("&Desfazer"),
                          QKeySequence(QStringLiteral("Ctrl+Z")), QStringLiteral("Esfazer"),
                          &CardTextEditor::undo);
    cutCommand = command(emissarControl::cutCommand, QStringLiteral("&Recortar"),
                         QKeySequence(QStringLiteral("Ctrl+X")), {}, &CardTextEditor::cut);
    copyCommand = command(emissarControl::copyCommand, QStringLiteral("&Copiar"),
                          QKeySequence(QStringLiteral("Ctrl+C")), {}, &CardTextEditor::copy);
    pasteCommand = command(emissarControl::pasteCommand, QStringLiteral("Co&lar"),
                           QKeySequence(QStringLiteral("Ctrl+V")), {}, &CardTextEditor::paste);
    fontCommand = command(emissarControl::fontCommand, QStringLiteral("&Fontes"), {}, {},
                          &CardTextEditor::chooseFont);
    textColourCommand =
        command(emissarControl::textColourCommand, QStringLiteral("Cor do texto…"), {},
                QStringLiteral("Cor do texto"), &CardTextEditor::chooseTextColour);
}

// A menu item runs its command. The command holds the shortcut; the item only shows it, so two
// items of the same command do not make the shortcut ambiguous.
QAction* CardTextEditor::commandItem(QMenu* menu, const char* name, const QString& caption,
                                     QAction* command)
{
    // Example: caption "&Salvar" with the command's Ctrl+S becomes "&Salvar\tCtrl+S". The tab
    // makes the menu right-align the key text, in the platform's native wording.
    QString text = caption;
    if (!command->shortcut().isEmpty())
        text += QLatin1Char('\t') + command->shortcut().toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(command->statusTip());
    // The item starts with the command's enabled state and follows it through `changed`.
    // Triggering the item triggers the command, so the handler runs once, through the command.
    action->setEnabled(command->isEnabled());
    connect(action, &QAction::triggered, command, &QAction::trigger);
    // The lambda's context is the item, so the connection ends when the item's menu is deleted.
    // This matters for context menus, which are rebuilt on every request.
    connect(command, &QAction::changed, action,
            [action, command] { action->setEnabled(command->isEnabled()); });
    return action;
}

void CardTextEditor::createMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    file->setObjectName(emissarControl::fileMenu);
    commandItem(file, emissarControl::newItem, QStringLiteral("&Copy"), copyCommand);
    commandItem(file, emissarControl::openItem, QStringLiteral("Abri&r"), openCommand);
    commandItem(file, emissarControl::saveItem, QStringLiteral("&Salvar"), saveCommand);
    commandItem(file, emissarControl::saveAsItem, QStringLiteral("Salvar &como..."), saveAsCommand);
    file->addSeparator();
    commandItem(file, emissarControl::printItem, QStringLiteral("&Imprimir"), printCommand);
    file->addSeparator();
    commandItem(file, emissarControl::closeItem, QStringLiteral("S&air"), closeCommand);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Editar"));
    edit->setObjectName(emissarControl::editMenu);
    commandItem(edit, emissarControl::undoItem, QStringLiteral("&Undo"), undoCommand);
    edit->addSeparator();
    commandItem(edit, emissarControl::cutItem, QStringLiteral("&Recortar"), cutCommand);
    commandItem(edit, emissarControl::copyItem, QStringLiteral("&Copiar"), copyCommand);
    commandItem(edit, emissarControl::pasteItem, QStringLiteral("Co&lar"), pasteCommand);
    edit->addSeparator();
    commandItem(edit, emissarControl::fontItem, QStringLiteral("&Fontes"), fontCommand);

    QMenu* format = menuBar()->addMenu(QStringLiteral("&Formatar"));
    format->setObjectName(emissarControl::formatMenu);
    commandItem(format, emissarControl::textColourItem, textColourCommand->text(),
                textColourCommand);

    // A bare action on the menu bar, not a command: it has no shortcut, no status tip, and is not
    // covered by the hover loop below.
    QAction* dim = menuBar()->addAction(QStringLiteral("Dimensionar para o tamanho da cartela"));
    dim->setObjectName(emissarControl::fitToCardItem);
    connect(dim, &QAction::triggered, this, &CardTextEditor::fitWindowToCard);
    // Hovering any item shows its status tip. An item without one clears the status message
    // through `showHint`.
    for (QMenu* menu : {file, edit, format})
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { showHint(a->statusTip()); });

    // A custom context menu is used so the text colour item can be added to the control's standard
    // one.
    textBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(textBox, &QTextEdit::customContextMenuRequested, this, &CardTextEditor::showTextMenu);
}

// The text control's own menu (undo, cut, copy, paste, select all) and the text colour.
void CardTextEditor::showTextMenu(const QPoint& position)
{
    // A fresh standard menu is made for each request. `WA_DeleteOnClose` frees it once it closes,
    // and `popup` returns without waiting. The position arrives in viewport coordinates and is
    // mapped to the screen.
    QMenu* menu = textBox->createStandardContextMenu(position);
    menu->setObjectName(emissarControl::textMenu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    commandItem(menu, emissarControl::textColourPopupItem, textColourCommand->text(),
                textColourCommand);
    menu->popup(textBox->viewport()->mapToGlobal(position));
}

void CardTextEditor::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(emissarControl::statusBar);
    // Each panel is a fixed-width label added left to right in call order; vertical centring is
    // added to whatever alignment is given.
    const auto panel = [bar](const char* name, int width, Qt::Alignment alignment) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        label->setFixedWidth(width);
        label->setAlignment(alignment | Qt::AlignVCenter);
        bar->addWidget(label);
        return label;
    };
    caretPanel = panel(emissarControl::caretPanel, 120, Qt::AlignLeft);
    modifiedPanel = panel(emissarControl::modifiedPanel, 60, Qt::AlignHCenter);
    sparePanel = panel(emissarControl::sparePanel, 50, Qt::AlignLeft);
}

// --- showing, sizing, closing ---

void CardTextEditor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    showCaretPosition();
    // Drops are enabled here rather than in the constructor. `dropOnText` checks `acceptDrops`, so
    // files dropped on the text are not opened before the first showing.
    setAcceptDrops(true);
    showModified();
    textBox->setFocus();
    updateCommands();
    // Only the first showing: later ones would throw away what the user wrote since.
    if (!m_argumentLoaded) {
        m_argumentLoaded = true;
        // A first argument that is not an existing file is ignored without a message.
        if (!m_arguments.isEmpty() && QFileInfo(m_arguments.first()).isFile())
            loadFrom(m_arguments.first());
    }
}

void CardTextEditor::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The side margins are reapplied on resize and on paint. `setSideMargins` only calls
    // `setViewportMargins` when the margins differ, so repeated calls cost nothing.
    applyFormattingRect();
    showSelectionFormat();
}

void CardTextEditor::paintEvent(QPaintEvent* event)
{
    applyFormattingRect();
    QMainWindow::paintEvent(event);
}

void CardTextEditor::applyFormattingRect()
{
    // The cast holds because the constructor creates `textBox` as a `CardTextBox`.
    static_cast<CardTextBox*>(textBox)->setSideMargins(6);
}

void CardTextEditor::closeEvent(QCloseEvent* event)
{
    if (askToSaveChanges(false))
        event->accept(); // the window hides; the document stays for the card sheets
    else
        event->ignore();
}

bool CardTextEditor::closeForProgramEnd()
{
    // With `true`, choosing Yes but then cancelling or failing the save leaves the text modified,
    // so this returns false and the program does not end.
    if (!askToSaveChanges(true))
        return false;
    hide();
    return true;
}

void CardTextEditor::closeWindow()
{
    close();
}

void CardTextEditor::fitWindowToCard()
{
    // Without a callback, the command does nothing.
    if (!m_cardsPerSheet)
        return;
    QSize outer;
    // The sizes are the whole window's outer size in pixels, frame included, for one card of a 4-,
    // 5- or 6-card sheet.
    switch (m_cardsPerSheet()) {
    case 4:
        outer = QSize(568, 343);
        break;
    case 5:
        outer = QSize(568, 290);
        break;
    case 6:
        outer = QSize(568, 258);
        break;
    default:
        return; // the variable layout has no one card size
    }
    // The frame is the difference between the outer and inner sizes. Example: outer 680x400 and
    // inner 663x370 give a frame of 17x30. For 4 cards, `resize(551, 313)` then makes the outer
    // size 568x343.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(outer - frame);
}

void CardTextEditor::showHint(const QString& hint)
{
    // Clearing the message lets the panels show again.
    if (hint.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(hint); // hides the panels while it shows
}

void CardTextEditor::showModified()
{
    modifiedPanel->setText(textBox->document()->isModified() ? QStringLiteral("Modified")
                                                             : QString());
}

void CardTextEditor::showCaretPosition()
{
    // Lines as the user sees them: a wrapped paragraph counts one line per row.
    const QTextCursor cursor = textBox->textCursor();
    const QTextBlock current = cursor.block();
    int line = 0;
    // Counts the rows of every paragraph above the caret's. A paragraph without a layout, or with
    // no lines laid out, still counts as one row.
    for (QTextBlock b = textBox->document()->begin(); b.isValid() && b != current; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    int column = cursor.positionInBlock();
    if (current.layout()) {
        const QTextLine row = current.layout()->lineForTextPosition(column);
        if (row.isValid()) {
            line += row.lineNumber();
            column -= row.textStart();
        }
    }
    // `%3d` pads each number to three places so the panel text does not shift as the numbers grow.
    caretPanel->setText(QString::asprintf("Line: %3d   Col: %3d", line + 1, column + 1));
}

void CardTextEditor::updateCommands()
{
    // Cut and copy need a selection. Undo follows the document, and paste follows whether the
    // control can take what the clipboard holds now.
    const bool selected = textBox->textCursor().hasSelection();
    cutCommand->setEnabled(selected);
    copyCommand->setEnabled(selected);
    undoCommand->setEnabled(textBox->document()->isUndoAvailable());
    pasteCommand->setEnabled(textBox->canPaste());
}

void CardTextEditor::undo()
{
    // The edit commands forward to the text control, which works on its own selection and the
    // system clipboard.
    textBox->undo();
}

void CardTextEditor::cut()
{
    textBox->cut();
}

void CardTextEditor::copy()
{
    textBox->copy();
}

void CardTextEditor::paste()
{
    textBox->paste();
}

// --- events: dropped files over the text, hints ---

bool CardTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    // This filter sees every event of the program, so it looks at the type before anything else.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Returning true only for local files consumes the event, so the control does not insert a
        // dropped file as text. Other drags, such as moved text, fall through to the control.
        if (watched == textBox->viewport() && dropOnText(static_cast<QDropEvent*>(event)))
            return true;
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        // Any widget with a tooltip shows it in the status bar on Enter and clears it on Leave.
        // Widgets without a tooltip leave the message as it is.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->toolTip().isEmpty())
            showHint(event->type() == QEvent::Enter ? widget->toolTip() : QString());
        break;
    default:
        break;
    }
    // Events not consumed above continue to their targets.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zelvora
