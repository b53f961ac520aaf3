#include "remain.h"

#include "EditorBars.h"
#include "RulerScale.h"
#include "UnitMenu.h"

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
        if (viewportMargins() != margins)
            setViewportMargins(margins);
    }
};

} // namespace

TFormEdit::TFormEdit(Services services, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("FormEdit"));
    Editor = new TRichEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(QStringLiteral("Texto da cartela"));
    Editor->setAcceptRichText(true);
    Ruler = new TRuler(this);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Ruler);
    layout->addWidget(Editor);
    setCentralWidget(client);

    createCommands();
    createMenus();
    createToolBar();
    createStatusBar();

    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TFormEdit::SelectionChange);
    connect(Editor, &QTextEdit::selectionChanged, this, &TFormEdit::SelectionChange);
    connect(Editor, &QTextEdit::selectionChanged, this, &TFormEdit::ActionList2Update);
    connect(Editor, &QTextEdit::textChanged, this, &TFormEdit::RichEditChange);
    connect(Editor->document(), &QTextDocument::modificationChanged, this,
            &TFormEdit::showModified);
    connect(Editor->document(), &QTextDocument::undoAvailable, this, &TFormEdit::ActionList2Update);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TFormEdit::ActionList2Update);
    for (QWidget* marker :
         {static_cast<QWidget*>(Ruler->FirstInd), static_cast<QWidget*>(Ruler->LeftInd),
          static_cast<QWidget*>(Ruler->RightInd)})
        marker->installEventFilter(this);
    Editor->viewport()->installEventFilter(this);
    connect(Ruler, &TRuler::resized, this, &TFormEdit::placeRulerMarkers);

    move(224, 53);
    resize(663, 370);
    FormCreate();
}

TFormEdit::~TFormEdit()
{
    qApp->removeEventFilter(this); // before the parts it looks at go
}

void TFormEdit::FormCreate()
{
    // Every hint of the program shows in this window's status bar.
    qApp->installEventFilter(this);
    m_startFolder = QDir::currentPath();
    SetFileName(untitled());
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    FontName->addItems(families);
    Ruler->setTickDistance(Editor->tabStopDistance());
    setDefaultFont(defaultEditorFont());
    SelectionChange();
    ActionList2Update();
}

void TFormEdit::createCommands()
{
    const auto command = [this](const char* name, const QString& text, const QKeySequence& keys,
                                const QString& hint, void (TFormEdit::*handler)()) {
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
                QStringLiteral("Criar um novo arquivo"), &TFormEdit::FileNew);
    FileOpenCmd =
        command("FileOpenCmd", QStringLiteral("Abri&r"), QKeySequence(QStringLiteral("Ctrl+O")),
                QStringLiteral("Abrir um arquivo existente"), &TFormEdit::FileOpen);
    FileSaveCmd =
        command("FileSaveCmd", QStringLiteral("&Salvar"), QKeySequence(QStringLiteral("Ctrl+S")),
                QStringLiteral("Salvar o arquivo"), &TFormEdit::FileSave);
    FileSaveAsCmd =
        command("FileSaveAsCmd", QStringLiteral("Salvar &como..."), {}, {}, &TFormEdit::FileSaveAs);
    FilePrintCmd =
        command("FilePrintCmd", QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")),
                QStringLiteral("Imprimir"), &TFormEdit::FilePrint);
    FileExitCmd = command("FileExitCmd", QStringLiteral("S&air"),
                          QKeySequence(QStringLiteral("Alt+X")), {}, &TFormEdit::FileExit);
    EditUndoCmd =
        command("EditUndoCmd", QStringLiteral("&Desfazer"), QKeySequence(QStringLiteral("Ctrl+Z")),
                QStringLiteral("Esfazer"), &TFormEdit::EditUndo);
    EditCutCmd = command("EditCutCmd", QStringLiteral("&Recortar"),
                         QKeySequence(QStringLiteral("Ctrl+X")), {}, &TFormEdit::EditCut);
    EditCopyCmd = command("EditCopyCmd", QStringLiteral("&Copiar"),
                          QKeySequence(QStringLiteral("Ctrl+C")), {}, &TFormEdit::EditCopy);
    EditPasteCmd = command("EditPasteCmd", QStringLiteral("Co&lar"),
                           QKeySequence(QStringLiteral("Ctrl+V")), {}, &TFormEdit::EditPaste);
    EditFontCmd = command("EditFontCmd", QStringLiteral("&Fontes"), {}, {}, &TFormEdit::SelectFont);
    TextColourCmd = command("TextColourCmd", QStringLiteral("Cor do texto…"), {},
                            QStringLiteral("Cor do texto"), &TFormEdit::chooseTextColour);
}

// A menu item runs its command. The command holds the shortcut; the item only shows it, so two
// items of the same command do not make the shortcut ambiguous.
QAction* TFormEdit::commandItem(QMenu* menu, const char* name, const QString& caption,
                                QAction* command)
{
    QString text = caption;
    if (!command->shortcut().isEmpty())
        text += QLatin1Char('\t') + command->shortcut().toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(command->statusTip());
    action->setEnabled(command->isEnabled());
    connect(action, &QAction::triggered, command, &QAction::trigger);
    connect(command, &QAction::changed, action,
            [action, command] { action->setEnabled(command->isEnabled()); });
    return action;
}

void TFormEdit::createMenus()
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

    QAction* dim = menuBar()->addAction(QStringLiteral("Dimensionar para o tamanho da cartela"));
    dim->setObjectName(QStringLiteral("MenuDim"));
    connect(dim, &QAction::triggered, this, &TFormEdit::MenuDimClick);
    for (QMenu* menu : {file, edit, format})
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { ShowHint(a->statusTip()); });

    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QTextEdit::customContextMenuRequested, this, &TFormEdit::showTextMenu);
}

// The text control's own menu (undo, cut, copy, paste, select all) and the text colour.
void TFormEdit::showTextMenu(const QPoint& position)
{
    QMenu* menu = Editor->createStandardContextMenu(position);
    menu->setObjectName(QStringLiteral("TextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    commandItem(menu, "TextColourPopupItem", TextColourCmd->text(), TextColourCmd);
    menu->popup(Editor->viewport()->mapToGlobal(position));
}

void TFormEdit::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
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

void TFormEdit::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TFormEdit::FormShow()
{
    showCaretPosition();
    setAcceptDrops(true);
    showModified();
    Editor->setFocus();
    ActionList2Update();
    // Only the first showing: later ones would throw away what the user wrote since.
    if (!m_argumentLoaded) {
        m_argumentLoaded = true;
        if (!m_arguments.isEmpty() && QFileInfo(m_arguments.first()).isFile())
            loadFrom(m_arguments.first());
    }
}

void TFormEdit::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFormEdit::FormResize()
{
    applyFormattingRect();
    SelectionChange();
}

void TFormEdit::paintEvent(QPaintEvent* event)
{
    FormPaint();
    QMainWindow::paintEvent(event);
}

void TFormEdit::FormPaint()
{
    applyFormattingRect();
}

void TFormEdit::applyFormattingRect()
{
    static_cast<TRichEdit*>(Editor)->setSideMargins(6);
}

void TFormEdit::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept(); // the window hides; the document stays for the card sheets
    else
        event->ignore();
}

bool TFormEdit::FormCloseQuery()
{
    return CheckFileSave(false);
}

bool TFormEdit::closeForProgramEnd()
{
    if (!CheckFileSave(true))
        return false;
    hide();
    return true;
}

void TFormEdit::FileExit()
{
    close();
}

void TFormEdit::MenuDimClick()
{
    if (!m_mainForm)
        return;
    QSize outer;
    switch (m_mainForm->fixedCardsPerSheet()) {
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
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(outer - frame);
}

void TFormEdit::ShowHint(const QString& hint)
{
    if (hint.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(hint); // hides the panels while it shows
}

void TFormEdit::RichEditChange()
{
    showModified();
}

void TFormEdit::showModified()
{
    StatusModified->setText(Editor->document()->isModified() ? QStringLiteral("Modified")
                                                             : QString());
}

void TFormEdit::showCaretPosition()
{
    // Lines as the user sees them: a wrapped paragraph counts one line per row.
    const QTextCursor cursor = Editor->textCursor();
    const QTextBlock current = cursor.block();
    int line = 0;
    for (QTextBlock b = Editor->document()->begin(); b.isValid() && b != current; b = b.next())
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

void TFormEdit::ActionList2Update()
{
    const bool selected = Editor->textCursor().hasSelection();
    EditCutCmd->setEnabled(selected);
    EditCopyCmd->setEnabled(selected);
    EditUndoCmd->setEnabled(Editor->document()->isUndoAvailable());
    EditPasteCmd->setEnabled(Editor->canPaste());
}

void TFormEdit::EditUndo()
{
    Editor->undo();
}

void TFormEdit::EditCut()
{
    Editor->cut();
}

void TFormEdit::EditCopy()
{
    Editor->copy();
}

void TFormEdit::EditPaste()
{
    Editor->paste();
}

} // namespace zelvora
