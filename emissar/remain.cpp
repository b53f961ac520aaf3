/*
 * Provides the card text editor window: a rich text box under a ruler, with QAction commands that
 * hold the shortcuts and handlers. Menu items only forward to these commands. Status bar panels
 * show the caret position and the modified flag. Closing asks through CheckFileSave and then only
 * hides the window, so the document stays in use. On the first showing, the file named by the
 * first program argument is loaded when it exists. Hints from the whole application are routed to
 * this window's status bar by an event filter installed on qApp.
 */
#include "remain.h"

#include "EditorBars.h"
#include "RulerScale.h"
#include "MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

namespace zelvora {

namespace {

// The editor's designed font, or the system's sans serif at the same size where it is missing.
QFont defaultEditorFont()
{
    // When the named family is missing, the system general font is used instead. Either way the
    // size is forced to 8 points.
    const QString designed = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::hasFamily(designed)
                     ? QFont(designed)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8);
    return font;
}

// The rich-text control, with its formatting rectangle settable from the window.
class TRichEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    void setSideMargins(int pixels)
    {
        const QMargins margins(pixels, 0, pixels, 0);
        // FormPaint calls this on every paint, so the margins are set only when they differ.
        // Setting them unconditionally would redo the layout each time.
        if (viewportMargins() != margins)
            setViewportMargins(margins);
    }
};

} // namespace

CardTextEditor::CardTextEditor(Services services, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("FormEdit"));
    // textBox is always made as a TRichEdit, which is what makes the static_cast in
    // applyFormattingRect valid.
    textBox = new TRichEdit(this);
    textBox->setObjectName(QStringLiteral("Editor"));
    textBox->setAccessibleName(QStringLiteral("Texto da cartela"));
    textBox->setAcceptRichText(true);
    Ruler = new TRuler(this);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Ruler);
    layout->addWidget(textBox);
    setCentralWidget(client);

    // The commands must exist before the menus, because commandItem copies each command's
    // shortcut, status tip and enabled state.
    createCommands();
    createMenus();
    createToolBar();
    createStatusBar();

    // The caret position and the formatting shown follow both caret moves and selection changes.
    connect(textBox, &QTextEdit::cursorPositionChanged, this, &CardTextEditor::SelectionChange);
    connect(textBox, &QTextEdit::selectionChanged, this, &CardTextEditor::SelectionChange);
    connect(textBox, &QTextEdit::selectionChanged, this, &CardTextEditor::ActionList2Update);
    connect(textBox, &QTextEdit::textChanged, this, &CardTextEditor::RichEditChange);
    connect(textBox->document(), &QTextDocument::modificationChanged, this,
            &CardTextEditor::showModified);
    connect(textBox->document(), &QTextDocument::undoAvailable, this, &CardTextEditor::ActionList2Update);
    // A clipboard change can enable or disable Paste, so it also refreshes the command states.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CardTextEditor::ActionList2Update);
    // The three indent markers and the text viewport send their events through this window's
    // eventFilter.
    for (QWidget* marker :
         {static_cast<QWidget*>(Ruler->FirstInd), static_cast<QWidget*>(Ruler->LeftInd),
          static_cast<QWidget*>(Ruler->RightInd)})
        marker->installEventFilter(this);
    textBox->viewport()->installEventFilter(this);
    connect(Ruler, &TRuler::resized, this, &CardTextEditor::placeRulerMarkers);

    move(224, 53);
    resize(663, 370);
    // FormCreate runs last, because it calls ActionList2Update and fills FontName, which need the
    // commands and bars built above.
    FormCreate();
}

CardTextEditor::~CardTextEditor()
{
    qApp->removeEventFilter(this); // before the parts it looks at go
}

void CardTextEditor::FormCreate()
{
    // Every hint of the program shows in this window's status bar.
    qApp->installEventFilter(this);
    // The current folder is recorded as it is when the window is made.
    m_startFolder = QDir::currentPath();
    SetFileName(untitled());
    QStringList families = QFontDatabase::families();
    // The family list is sorted ignoring case, so fonts whose names differ only in case sort
    // together.
    families.sort(Qt::CaseInsensitive);
    FontName->addItems(families);
    // The ruler's ticks are spaced at the text box's tab stop distance.
    Ruler->setTickDistance(textBox->tabStopDistance());
    setDefaultFont(defaultEditorFont());
    SelectionChange();
    ActionList2Update();
}

void CardTextEditor::createCommands()
{
    // Each command belongs to this window and is added to it, so the window-wide shortcut context
    // applies. An empty hint leaves both the tooltip and the status tip unset.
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
    FileNewCmd =
        command("FileNewCmd", QStringLiteral("&Novo"), QKeySequence(QStringLiteral("Ctrl+N")),
                QStringLiteral("Criar um novo arquivo"), &CardTextEditor::FileNew);
    FileOpenCmd =
        command("FileOpenCmd", QStringLiteral("Abri&r"), QKeySequence(QStringLiteral("Ctrl+O")),
                QStringLiteral("Abrir um arquivo existente"), &CardTextEditor::FileOpen);
    FileSaveCmd =
        command("FileSaveCmd", QStringLiteral("&Salvar"), QKeySequence(QStringLiteral("Ctrl+S")),
                QStringLiteral("Salvar o arquivo"), &CardTextEditor::FileSave);
    FileSaveAsCmd =
        command("FileSaveAsCmd", QStringLiteral("Salvar &como..."), {}, {}, &CardTextEditor::FileSaveAs);
    FilePrintCmd =
        command("FilePrintCmd", QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")),
                QStringLiteral("Imprimir"), &CardTextEditor::FilePrint);
    FileExitCmd = command("FileExitCmd", QStringLiteral("S&air"),
                          QKeySequence(QStringLiteral("Alt+X")), {}, &CardTextEditor::FileExit);
    EditUndoCmd =
        command("EditUndoCmd", QStringLiteral("&Desfazer"), QKeySequence(QStringLiteral("Ctrl+Z")),
                QStringLiteral("Esfazer"), &CardTextEditor::EditUndo);
    EditCutCmd = command("EditCutCmd", QStringLiteral("&Recortar"),
                         QKeySequence(QStringLiteral("Ctrl+X")), {}, &CardTextEditor::EditCut);
    EditCopyCmd = command("EditCopyCmd", QStringLiteral("&Copiar"),
                          QKeySequence(QStringLiteral("Ctrl+C")), {}, &CardTextEditor::EditCopy);
    EditPasteCmd = command("EditPasteCmd", QStringLiteral("Co&lar"),
                           QKeySequence(QStringLiteral("Ctrl+V")), {}, &CardTextEditor::EditPaste);
    EditFontCmd = command("EditFontCmd", QStringLiteral("&Fontes"), {}, {}, &CardTextEditor::SelectFont);
    TextColourCmd = command("TextColourCmd", QStringLiteral("Cor do texto…"), {},
                            QStringLiteral("Cor do texto"), &CardTextEditor::chooseTextColour);
}

// A menu item runs its command. The command holds the shortcut; the item only shows it, so two
// items of the same command do not make the shortcut ambiguous.
QAction* CardTextEditor::commandItem(QMenu* menu, const char* name, const QString& caption,
                                QAction* command)
{
    QString text = caption;
    // For example, "&Salvar" with Ctrl+S becomes "&Salvar\tCtrl+S", in the platform's own spelling
    // of the keys.
    if (!command->shortcut().isEmpty())
        text += QLatin1Char('\t') + command->shortcut().toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(command->statusTip());
    action->setEnabled(command->isEnabled());
    // Triggering the item triggers the command, so the handler runs once through the command. The
    // changed signal keeps the item's enabled state in step with the command.
    connect(action, &QAction::triggered, command, &QAction::trigger);
    connect(command, &QAction::changed, action,
            [action, command] { action->setEnabled(command->isEnabled()); });
    return action;
}

void CardTextEditor::createMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    file->setObjectName(QStringLiteral("FileMenu"));
    commandItem(file, "FileNewItem", QStringLiteral("&Copy"), EditCopyCmd);
    commandItem(file, "FileOpenItem", QStringLiteral("Abri&r"), FileOpenCmd);
    commandItem(file, "FileSaveItem", QStringLiteral("&Salvar"), FileSaveCmd);
    commandItem(file, "FileSaveAsItem", QStringLiteral("Salvar &como..."), FileSaveAsCmd);
    file->addSeparator();
    commandItem(file, "FilePrintItem", QStringLiteral("&Imprimir"), FilePrintCmd);
    file->addSeparator();
    commandItem(file, "FileExitItem", QStringLiteral("S&air"), FileExitCmd);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Editar"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    commandItem(edit, "EditUndoItem", QStringLiteral("&Undo"), EditUndoCmd);
    edit->addSeparator();
    commandItem(edit, "EditCutItem", QStringLiteral("&Recortar"), EditCutCmd);
    commandItem(edit, "EditCopyItem", QStringLiteral("&Copiar"), EditCopyCmd);
    commandItem(edit, "EditPasteItem", QStringLiteral("Co&lar"), EditPasteCmd);
    edit->addSeparator();
    commandItem(edit, "miEditFont", QStringLiteral("&Fontes"), EditFontCmd);

    QMenu* format = menuBar()->addMenu(QStringLiteral("&Formatar"));
    format->setObjectName(QStringLiteral("FormatMenu"));
    commandItem(format, "TextColourItem", TextColourCmd->text(), TextColourCmd);

    // This item sits directly on the menu bar with no menu under it, and calls MenuDimClick when
    // triggered.
    QAction* dim = menuBar()->addAction(QStringLiteral("Dimensionar para o tamanho da cartela"));
    dim->setObjectName(QStringLiteral("MenuDim"));
    connect(dim, &QAction::triggered, this, &CardTextEditor::MenuDimClick);
    // Hovering an item shows its status tip. Items with no tip clear the message, which brings the
    // panels back.
    for (QMenu* menu : {file, edit, format})
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { ShowHint(a->statusTip()); });

    textBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(textBox, &QTextEdit::customContextMenuRequested, this, &CardTextEditor::showTextMenu);
}

// The text control's own menu (undo, cut, copy, paste, select all) and the text colour.
void CardTextEditor::showTextMenu(const QPoint& position)
{
    QMenu* menu = textBox->createStandardContextMenu(position);
    menu->setObjectName(QStringLiteral("TextMenu"));
    // Each right click builds a new menu, which is freed when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    commandItem(menu, "TextColourPopupItem", TextColourCmd->text(), TextColourCmd);
    menu->popup(textBox->viewport()->mapToGlobal(position));
}

void CardTextEditor::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Each panel has a fixed width and is centred vertically, so its text does not shift the other
    // panels.
    const auto panel = [bar](const char* name, int width, Qt::Alignment alignment) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        label->setFixedWidth(width);
        label->setAlignment(alignment | Qt::AlignVCenter);
        bar->addWidget(label);
        return label;
    };
    StatusPosition = panel("StatusPosition", 120, Qt::AlignLeft);
    StatusModified = panel("StatusModified", 60, Qt::AlignHCenter);
    StatusSpare = panel("StatusSpare", 50, Qt::AlignLeft);
}

// --- showing, sizing, closing ---

void CardTextEditor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void CardTextEditor::FormShow()
{
    showCaretPosition();
    setAcceptDrops(true);
    showModified();
    textBox->setFocus();
    ActionList2Update();
    // Only the first showing: later ones would throw away what the user wrote since.
    if (!m_argumentLoaded) {
        m_argumentLoaded = true;
        // The argument is loaded only when it names an existing file, so a missing path opens the
        // editor empty.
        if (!m_arguments.isEmpty() && QFileInfo(m_arguments.first()).isFile())
            loadFrom(m_arguments.first());
    }
}

void CardTextEditor::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void CardTextEditor::FormResize()
{
    applyFormattingRect();
    SelectionChange();
}

void CardTextEditor::paintEvent(QPaintEvent* event)
{
    // The margins are checked before the base class paints.
    FormPaint();
    QMainWindow::paintEvent(event);
}

void CardTextEditor::FormPaint()
{
    applyFormattingRect();
}

void CardTextEditor::applyFormattingRect()
{
    static_cast<TRichEdit*>(textBox)->setSideMargins(6);
}

void CardTextEditor::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept(); // the window hides; the document stays for the card sheets
    else
        event->ignore();
}

// A close is refused whenever CheckFileSave returns false.
bool CardTextEditor::FormCloseQuery()
{
    return CheckFileSave(false);
}

bool CardTextEditor::closeForProgramEnd()
{
    // hide() sends no close event, so this path asks only once and does not go through
    // FormCloseQuery again.
    if (!CheckFileSave(true))
        return false;
    hide();
    return true;
}

void CardTextEditor::FileExit()
{
    // close() goes through closeEvent, so Exit asks the same question as the window's close
    // button.
    close();
}

void CardTextEditor::MenuDimClick()
{
    if (!m_mainWindow)
        return;
    QSize outer;
    switch (m_mainWindow->fixedCardsPerSheet()) {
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
    // The size given is the outer window size, so the frame is subtracted. For example, with a
    // frame adding 16×39, the 4-card size 568×343 resizes the window to 552×304.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(outer - frame);
}

void CardTextEditor::ShowHint(const QString& hint)
{
    // Clearing the message makes the status bar show the panels again.
    if (hint.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(hint); // hides the panels while it shows
}

void CardTextEditor::RichEditChange()
{
    showModified();
}

void CardTextEditor::showModified()
{
    StatusModified->setText(textBox->document()->isModified() ? QStringLiteral("Modified")
                                                             : QString());
}

void CardTextEditor::showCaretPosition()
{
    // Lines as the user sees them: a wrapped paragraph counts one line per row.
    const QTextCursor cursor = textBox->textCursor();
    const QTextBlock current = cursor.block();
    // Every earlier paragraph adds its wrapped rows. A paragraph without a layout, or with zero
    // lines, still counts as one.
    int line = 0;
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
    StatusPosition->setText(QString::asprintf("Line: %3d   Col: %3d", line + 1, column + 1));
}

void CardTextEditor::ActionList2Update()
{
    // Cut and Copy need a selection, Undo needs the document's undo stack, and Paste needs
    // something the text box can paste.
    const bool selected = textBox->textCursor().hasSelection();
    EditCutCmd->setEnabled(selected);
    EditCopyCmd->setEnabled(selected);
    EditUndoCmd->setEnabled(textBox->document()->isUndoAvailable());
    EditPasteCmd->setEnabled(textBox->canPaste());
}

// The edit commands act directly on the text box. The signals connected in the constructor then
// refresh the command states.
void CardTextEditor::EditUndo()
{
    textBox->undo();
}

void CardTextEditor::EditCut()
{
    textBox->cut();
}

void CardTextEditor::EditCopy()
{
    textBox->copy();
}

void CardTextEditor::EditPaste()
{
    textBox->paste();
}

} // namespace zelvora
