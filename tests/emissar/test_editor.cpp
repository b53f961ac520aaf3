/*
 * Drives the card-text editor window through its menus, tool bar, ruler, status bar and dialogs,
 * then checks the rich text that ends up in its document, its files, its prints and the printed
 * cards. The EditorTest fixture starts the program for each test, and its helpers act as a user
 * would: write and typeKeys insert text, select and caretAt place the caret, trigger and press
 * fire named actions and buttons, and formatAt and fontAt read the character format back. File,
 * colour, font, printer and question dialogs are answered from fake.dialogs(). Each test queues
 * those answers before the action that asks, in the order they will be asked. EditorArgumentTest
 * builds the program itself so it can pass command-line arguments.
 */
#include "../report/PdfFile.h"
#include "EmissarFixture.h"

#include "AtomicFile.h"
#include "FontSizeArrows.h"
#include "LayoutEditor.h"
#include "PageLayout.h"
#include "Rtf.h"
#include "Ruler.h"
#include "RulerMarker.h"
#include "RulerScale.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>

using namespace zelvora;

namespace {

// Keeps the caption part of an action's text, the part before the tab that separates it from the
// shortcut text; text without a tab comes back whole, so "&Copy" stays "&Copy".
QString firstPart(const QString& menuText)
{
    return menuText.section(QLatin1Char('\t'), 0, 0);
}

// A small card text as a word processor would save it.
const QByteArray prizeRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 {\\b Pr\\'eamio}: uma "
                            "bicicleta\\par}";

} // namespace

// Fixture for tests that use the editor made by the normal startup; every helper reaches the
// editor through app, so start() must have run before any helper is used.
class EditorTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        // Builds the program after the base fixture's setup, so each test begins with a fresh
        // editor that is still hidden and untitled.
        start();
    }

    CardTextEditor& editor() { return *app->cardTextEditor; }
    QTextEdit* textBox() { return editor().textBox; }
    QTextDocument& document() { return *editor().textBox->document(); }

    // Looks a control up by object name among the editor's children; the result is null when no
    // control has that name, and trigger and press then do nothing, while the tests that need the
    // control assert on it.
    template <class W> W* part(const QString& name) { return findControl<W>(editor(), name); }
    QAction* action(const QString& name) { return part<QAction>(name); }
    void trigger(const QString& name)
    {
        if (QAction* a = action(name))
            a->trigger();
    }
    void press(const QString& button)
    {
        if (QToolButton* b = part<QToolButton>(button))
            b->click();
    }

    // Types at the end of the text, as the user would.
    void write(const QString& text)
    {
        // Moving to the end first makes every write append, whatever an earlier select left
        // selected, because the move drops the anchor and insertPlainText then replaces nothing.
        textBox()->moveCursor(QTextCursor::End);
        textBox()->insertPlainText(text);
    }
    void select(int from, int to)
    {
        // The anchor goes to from and the caret to to, so a reversed pair would select backwards;
        // equal ends give a bare caret, which is how caretAt works.
        QTextCursor c(&document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        // The cursor is set on the text box rather than only on the document, so the box's own
        // caret moves, and the tool-bar checks made right after caretAt depend on that.
        textBox()->setTextCursor(c);
    }
    void caretAt(int position) { select(position, position); }
    // Types at the caret, key by key, as the user would.
    void typeKeys(const QString& text)
    {
        for (const QChar c : text) {
            // Only key presses are sent, each with no key code and one character as its text, so
            // the text box inserts that character at the caret with the format held there, unlike
            // write, which always appends.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(textBox(), &press);
        }
    }
    void open(const QString& name, const QByteArray& rtf)
    {
        // The file is written and the open dialog's answer is queued before the command runs,
        // because the command asks for the name as soon as it starts.
        writeFile(path(name), rtf);
        fake.dialogs().expectOpenFile(path(name));
        action(emissarControl::openCommand)->trigger();
    }
    // Presses a ruler marker at its middle, moves it `by` pixels and lets it go.
    static void dragMarker(QWidget* marker, int by)
    {
        // Each event is placed at y 3 inside the marker, with its global point mapped from the
        // same local point; press and move hold the left button, while the release reports no
        // buttons held.
        const auto send = [marker](QEvent::Type type, int x) {
            QMouseEvent e(type, QPointF(x, 3), marker->mapToGlobal(QPointF(x, 3)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(marker, &e);
        };
        // Grabbing at the middle puts the pointer half the marker's width inside it. The release
        // is sent back at the grab point, so the results the tests expect, such as −40 pixels
        // giving a right indent of 30 points, have to come with the move.
        const int grab = marker->width() / 2;
        send(QEvent::MouseButtonPress, grab);
        send(QEvent::MouseMove, grab + by);
        send(QEvent::MouseButtonRelease, grab);
    }

    // A cursor's char format is that of the character before it, so the cursor goes one past
    // position to read the character at position; for position 0 that is the first character.
    QTextCharFormat formatAt(int position)
    {
        QTextCursor c(&document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Resolving against the document's default font fills in every property the character leaves
    // unset, so a plain character reports the default 8-point size.
    QFont fontAt(int position)
    {
        return formatAt(position).font().resolve(document().defaultFont());
    }

    // Files live in the test's current directory, and absolute paths are needed because dialog
    // answers, file names and messages are compared as full paths.
    QString path(const QString& name) { return QDir::current().absoluteFilePath(name); }

    // Opens the editor the way the user does, through the main form's text button; the editor
    // stays hidden until then, so tests that need geometry, the ruler or visibility call this
    // first.
    void showEditor()
    {
        click(emissarControl::textButton);
        ASSERT_TRUE(editor().isVisible());
    }
};

// ------------------------------------------------------------------ window

TEST_F(EditorTest, MenusCarryTheirCaptionsShortcutsAndCommands)
{
    // One row per menu item: its object name, its caption before the tab, the command it is tied
    // to, and that command's shortcut text, which is empty when the command has none.
    struct Item {
        const char* name;
        const char* caption;
        const char* command;
        const char* keys;
    };
    // The first File entry is captioned "&Copy" and paired with the copy command, which
    // EditCommandsAreEnabledOnlyWhenTheyCanAct also shows by triggering it.
    const Item items[] = {
        {emissarControl::newItem, "&Copy", emissarControl::copyCommand, "Ctrl+C"},
        {emissarControl::openItem, "Abri&r", emissarControl::openCommand, "Ctrl+O"},
        {emissarControl::saveItem, "&Salvar", emissarControl::saveCommand, "Ctrl+S"},
        {emissarControl::saveAsItem, "Salvar &como...", emissarControl::saveAsCommand, ""},
        {emissarControl::printItem, "&Imprimir", emissarControl::printCommand, "Ctrl+P"},
        {emissarControl::closeItem, "S&air", emissarControl::closeCommand, "Alt+X"},
        {emissarControl::undoItem, "&Undo", emissarControl::undoCommand, "Ctrl+Z"},
        {emissarControl::cutItem, "&Recortar", emissarControl::cutCommand, "Ctrl+X"},
        {emissarControl::copyItem, "&Copiar", emissarControl::copyCommand, "Ctrl+C"},
        {emissarControl::pasteItem, "Co&lar", emissarControl::pasteCommand, "Ctrl+V"},
        {emissarControl::fontItem, "&Fontes", emissarControl::fontCommand, ""},
        {emissarControl::textColourItem, "Cor do texto…", emissarControl::textColourCommand, ""},
    };
    // An empty keys string builds an empty QKeySequence, so Save as and the two formatting entries
    // are checked to have no shortcut at all.
    for (const Item& i : items) {
        QAction* item = action(i.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(firstPart(item->text()), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(action(i.command)->shortcut(), QKeySequence(QString::fromLatin1(i.keys)))
            << i.name;
        // The item shows its command's shortcut without holding one itself (no ambiguity).
        EXPECT_TRUE(item->shortcut().isEmpty()) << i.name;
    }
    // The new command carries Ctrl+N even though no File item in the table is tied to it.
    EXPECT_EQ(action(emissarControl::newCommand)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+N")));

    const QList<QMenu*> menus =
        editor().menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    // Titles are read from the menu bar's actions, which keep the order the user sees.
    QStringList titles;
    for (QAction* a : editor().menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"&Arquivo", "&Editar", "&Formatar",
                                   "Dimensionar para o tamanho da cartela"}));
    QStringList fileItems;
    // Separators are recorded as "-", so the expected list pins both the order of the items and
    // where the two separators fall.
    for (QAction* a : part<QMenu>(emissarControl::fileMenu)->actions())
        fileItems << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(fileItems, QStringList({emissarControl::newItem, emissarControl::openItem,
                                      emissarControl::saveItem, emissarControl::saveAsItem, "-",
                                      emissarControl::printItem, "-", emissarControl::closeItem}));
}

TEST_F(EditorTest, ToolBarHoldsItsControlsInOrderWithTheirHints)
{
    struct Tool {
        const char* name;
        const char* hint;
    };
    // Listed in the order the tool bar must show them, from left to right.
    const Tool tools[] = {
        {emissarControl::newButton, "Criar um novo arquivo"},
        {emissarControl::openButton, "Abrir um arquivo existente"},
        {emissarControl::saveButton, "Salvar o arquivo"},
        {emissarControl::printButton, "Imprimir"},
        {emissarControl::undoButton, "Esfazer"},
        {emissarControl::fontBox, "Seleção de fonte"},
        {emissarControl::fontSizeBox, "Tamanho da fonte"},
        {emissarControl::boldButton, "Negrito"},
        {emissarControl::italicButton, "Itálico"},
        {emissarControl::underlineButton, "Sublinhado"},
        {emissarControl::textColourButton, "Cor do texto"},
        {emissarControl::alignLeftButton, "Alinhar a esquerda"},
        {emissarControl::alignCentreButton, "Centralizar"},
        {emissarControl::alignRightButton, "Alinhar a direita"},
        {emissarControl::bulletsButton, "Tópicos"},
    };
    // The editor is shown so that the tool bar is laid out and its controls have real positions
    // and widths.
    editor().show();
    // Each control's left edge must lie to the right of the previous control's last pixel column,
    // so the controls come in order without overlapping; starting from −1 lets the first one sit
    // at x 0.
    int previousRight = -1;
    for (const Tool& t : tools) {
        QWidget* w = part<QWidget>(t.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(t.hint)) << t.name;
        EXPECT_GT(w->mapTo(&editor(), QPoint(0, 0)).x(), previousRight)
            << t.name << " out of order";
        previousRight = w->mapTo(&editor(), QPoint(w->width() - 1, 0)).x();
    }
    EXPECT_EQ(part<QComboBox>(emissarControl::fontBox)->maxVisibleItems(), 10);
    EXPECT_FALSE(part<QComboBox>(emissarControl::fontBox)->isEditable());

    // Top to bottom: menu bar, tool bar, ruler, text, status bar.
    const auto top = [this](QWidget* w) { return w->mapTo(&editor(), QPoint(0, 0)).y(); };
    EXPECT_LT(top(editor().menuBar()), top(editor().toolBar));
    EXPECT_LT(top(editor().toolBar), top(editor().ruler));
    EXPECT_LT(top(editor().ruler), top(textBox()));
    EXPECT_LT(top(textBox()), top(editor().statusBar()));
}

TEST_F(EditorTest, StartsUntitledAtItsPlaceWithTheSmallSansSerifAsDefault)
{
    // A fresh editor has no file: "Untitled" serves both as its file name and as the first part of
    // the title, followed by the program's name.
    EXPECT_EQ(editor().windowTitle(), "Untitled - Zelvora");
    EXPECT_EQ(editor().fileName(), "Untitled");
    EXPECT_EQ(editor().pos(), QPoint(224, 53));
    EXPECT_FALSE(editor().isVisible()); // until "Texto da cartela"
    // The default font is 8 points and not bold, and the size box starts by showing that 8.
    EXPECT_EQ(document().defaultFont().pointSizeF(), 8.0);
    EXPECT_FALSE(document().defaultFont().bold());
    EXPECT_EQ(part<QLineEdit>(emissarControl::fontSizeBox)->text(), "8");
    // With no family picked in the list, the list shows the default family as its placeholder
    // text.
    EXPECT_EQ(part<QComboBox>(emissarControl::fontBox)->placeholderText(),
              document().defaultFont().family());
    QStringList fonts;
    // The font names must be present and already in case-insensitive order, which is checked by
    // sorting a copy and comparing.
    for (int i = 0; i < part<QComboBox>(emissarControl::fontBox)->count(); ++i)
        fonts << part<QComboBox>(emissarControl::fontBox)->itemText(i);
    EXPECT_FALSE(fonts.isEmpty());
    QStringList sorted = fonts;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(fonts, sorted);
}

TEST_F(EditorTest, StatusBarShowsCaretPositionModifiedStateAndHints)
{
    showEditor();
    EXPECT_EQ(editor().caretPanel->text(), "Line:   1   Col:   1");
    EXPECT_EQ(editor().modifiedPanel->text(), "");
    write("Rifa\nPrêmio");
    EXPECT_EQ(editor().caretPanel->text(), "Line:   2   Col:   7");
    // The modified panel follows the document's modified flag: empty for a fresh text, "Modified"
    // once something has been written.
    EXPECT_EQ(editor().modifiedPanel->text(), "Modified");
    caretAt(2);
    EXPECT_EQ(editor().caretPanel->text(), "Line:   1   Col:   3");
    EXPECT_EQ(editor().caretPanel->width(), 120);
    EXPECT_EQ(editor().modifiedPanel->width(), 60);
    EXPECT_EQ(editor().sparePanel->width(), 50);

    // A hint replaces the panels while the pointer rests on a control that has one, in any window.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(part<QToolButton>(emissarControl::boldButton), &enter);
    EXPECT_EQ(editor().statusBar()->currentMessage(), "Negrito");
    EXPECT_FALSE(editor().caretPanel->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(part<QToolButton>(emissarControl::boldButton), &leave);
    EXPECT_EQ(editor().statusBar()->currentMessage(), "");
    EXPECT_TRUE(editor().caretPanel->isVisible());
    // The radio button belongs to the main form, not to the editor, yet its hint still reaches the
    // editor's status bar; the Enter event made above is reused.
    QApplication::sendEvent(control<QRadioButton>(emissarControl::variableSheetChoice), &enter);
    EXPECT_EQ(editor().statusBar()->currentMessage(), "Sem canhoto com números alocáveis");
}

TEST_F(EditorTest, SizingFollowsTheCardsPerSheetChoice)
{
    // perSheet names the option clicked on the main form before fitting; expected is the window's
    // frame size afterwards.
    struct Case {
        const char* perSheet;
        QSize expected; // empty: unchanged
    };
    const Case cases[] = {{emissarControl::fourPerSheet, {568, 343}},
                          {emissarControl::fivePerSheet, {568, 290}},
                          {emissarControl::sixPerSheet, {568, 258}},
                          {emissarControl::variableSheetChoice, {}}};
    showEditor();
    for (const Case& c : cases) {
        // Each case starts from a 700 by 400 window, so a choice that leaves the size alone can be
        // told apart from one that sets it.
        editor().resize(700, 400);
        const QSize before = editor().frameGeometry().size();
        click(c.perSheet);
        action(emissarControl::fitToCardItem)->trigger();
        // frameGeometry includes the window frame, so the fitted sizes count the title bar and
        // borders as well as the inside of the window.
        EXPECT_EQ(editor().frameGeometry().size(), c.expected.isEmpty() ? before : c.expected)
            << c.perSheet;
    }
}

// ------------------------------------------------------------------ formatting

TEST_F(EditorTest, StyleButtonsChangeTheSelection)
{
    // The selection 0 to 4 is "Rifa"; position 4 is the space and 5 starts "beneficente", which
    // must stay plain.
    write("Rifa beneficente");
    select(0, 4);
    press(emissarControl::boldButton);
    EXPECT_TRUE(fontAt(0).bold());
    EXPECT_TRUE(fontAt(3).bold());
    EXPECT_FALSE(fontAt(5).bold());
    // Bold goes onto the selected characters only, and the document's default font is left as it
    // was.
    EXPECT_FALSE(document().defaultFont().bold());

    select(5, 9);
    press(emissarControl::underlineButton);
    EXPECT_TRUE(fontAt(6).underline());
    EXPECT_FALSE(fontAt(0).underline());
    // A second press on the same selection turns underline off again.
    press(emissarControl::underlineButton);
    EXPECT_FALSE(fontAt(6).underline());
}

TEST_F(EditorTest, CharacterCommandsWithoutSelectionTakeTheWordAtTheCaretOrWhatIsTypedNext)
{
    // The colour the fake dialog returns, which is also the colour the check looks for.
    const QColor green(0, 128, 64);
    // Each command has a name for failure messages, a way to run it on the current target, and a
    // check of whether a given character shows its effect.
    struct Command {
        const char* name;
        std::function<void()> run;
        std::function<bool(int position)> shows;
    };
    const Command commands[] = {
        {emissarControl::boldButton, [this] { press(emissarControl::boldButton); },
         [this](int i) { return fontAt(i).bold(); }},
        {emissarControl::italicButton, [this] { press(emissarControl::italicButton); },
         [this](int i) { return fontAt(i).italic(); }},
        {emissarControl::underlineButton, [this] { press(emissarControl::underlineButton); },
         [this](int i) { return fontAt(i).underline(); }},
        {emissarControl::textColourButton,
         [&] {
             // The colour command's dialog answer is queued inside run, because every run asks
             // again.
             fake.dialogs().expectColor(green);
             press(emissarControl::textColourButton);
         },
         [&](int i) { return formatAt(i).foreground().color() == green; }},
    };
    // Typed here, or opened from a word processor's file, whose every run carries its attributes.
    const std::function<void()> sources[] = {
        [this] { write("Rifa beneficente"); },
        [this] {
            open("rifa.rtf",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Rifa beneficente\\par}");
        },
    };
    // The text with ^ under each character that shows the command's effect.
    const auto marked = [this](const Command& c) {
        QString marks;
        // characterCount() includes the closing paragraph separator, so the loop stops one short
        // and gives one mark per visible character.
        for (int i = 0; i < document().characterCount() - 1; ++i)
            marks += QLatin1Char(c.shows(i) ? '^' : '.');
        return marks;
    };
    // Every pairing of text source and command starts from a new, empty document, so marks left by
    // the previous command cannot carry over.
    for (const auto& source : sources) {
        for (const Command& c : commands) {
            action(emissarControl::newCommand)->trigger();
            source();
            ASSERT_EQ(document().toPlainText(), "Rifa beneficente");

            caretAt(8); // inside "beneficente": the whole word, and nothing else
            c.run();
            // The word at 5 to 15 changes and nothing else does; the caret stays at 8 instead of
            // turning into a selection, and the change counts as an edit.
            EXPECT_EQ(marked(c), QString(".....^^^^^^^^^^^")) << c.name;
            EXPECT_EQ(textBox()->textCursor().position(), 8) << c.name;
            EXPECT_TRUE(document().isModified()) << c.name;

            caretAt(4); // at the end of "Rifa": what is typed next
            c.run();
            EXPECT_EQ(marked(c), QString(".....^^^^^^^^^^^")) << c.name;
            // With the caret at 4, at the end of "Rifa", nothing changes at once. The format is
            // held for typing, so the "!" typed at 4 shows the effect, while "beneficente", now at
            // 6 to 16, keeps its mark from the first run.
            typeKeys("!");
            ASSERT_EQ(document().toPlainText(), "Rifa! beneficente");
            EXPECT_EQ(marked(c), QString("....^.^^^^^^^^^^^")) << c.name;
        }
    }
}

TEST_F(EditorTest, TextColourIsChosenForTheSelectionWrittenAndReadBack)
{
    // The selection 0 to 6 is "Prêmio"; the colon at 6 must carry no foreground property at all,
    // not merely the default colour.
    write("Prêmio: uma bicicleta");
    select(0, 6);
    const QColor chosen(0, 128, 64);
    fake.dialogs().expectColor(chosen);
    trigger(emissarControl::textColourItem);
    ASSERT_FALSE(fake.dialogs().prompts().empty());
    // The dialog is offered the text's current colour as its starting value, which the recorded
    // prompt keeps; plain text starts black.
    EXPECT_EQ(fake.dialogs().prompts().back().text, QColor(Qt::black).name()); // the text's own
    EXPECT_EQ(formatAt(0).foreground().color(), chosen);
    EXPECT_EQ(formatAt(5).foreground().color(), chosen);
    EXPECT_FALSE(formatAt(6).hasProperty(QTextFormat::ForegroundBrush));

    select(8, 11); // cancelled: nothing changes
    fake.dialogs().expectColor(std::nullopt);
    trigger(emissarControl::textColourCommand);
    // Cancelling sets nothing, so the "a" of "uma" at 9 still lacks a foreground property.
    EXPECT_FALSE(formatAt(9).hasProperty(QTextFormat::ForegroundBrush));

    // Saving and reopening checks that the colour survives the file: the written RTF must hold a
    // colour table entry of red 0, green 128, blue 64, and after reading, positions 0 and 5 carry
    // the colour while 9 does not.
    fake.dialogs().expectSaveFile(path("colorida.rtf"));
    action(emissarControl::saveAsCommand)->trigger();
    const QByteArray written = bytesOf(path("colorida.rtf"));
    EXPECT_TRUE(written.contains("{\\colortbl;\\red0\\green128\\blue64;}")) << written.constData();
    // New clears the document first, so any colours seen after opening can only have come from the
    // file.
    action(emissarControl::newCommand)->trigger();
    fake.dialogs().expectOpenFile(path("colorida.rtf"));
    action(emissarControl::openCommand)->trigger();
    ASSERT_EQ(document().toPlainText(), "Prêmio: uma bicicleta");
    EXPECT_EQ(formatAt(0).foreground().color(), chosen);
    EXPECT_EQ(formatAt(5).foreground().color(), chosen);
    EXPECT_NE(formatAt(9).foreground().color(), chosen);

    // The dialog starts from the colour at the caret.
    caretAt(3);
    fake.dialogs().expectColor(std::nullopt);
    press(emissarControl::textColourButton);
    // Cancelling still leaves a recorded prompt, and its starting colour is the green under the
    // caret at 3.
    EXPECT_EQ(fake.dialogs().prompts().back().text, chosen.name());
}

TEST_F(EditorTest, TheTextsContextMenuOffersTheTextColour)
{
    showEditor();
    write("Rifa beneficente");
    select(5, 16);
    // The menu event goes to the viewport, which is where a text edit's mouse events arrive; the
    // position is local to the viewport, with its global twin mapped from it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10),
                            textBox()->viewport()->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(textBox()->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    // The colour entry must be a child of the popup under its object name and also one of the
    // actions it lists, so the user can see it.
    QAction* colour = menu->findChild<QAction*>(emissarControl::textColourPopupItem);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->text(), "Cor do texto…");
    EXPECT_TRUE(menu->actions().contains(colour));
    const QColor red(200, 0, 0);
    fake.dialogs().expectColor(red);
    colour->trigger();
    // The colour lands on the selection made before the menu opened: 6, inside "beneficente",
    // turns red, while 2, inside "Rifa", keeps no colour.
    menu->close();
    EXPECT_EQ(formatAt(6).foreground().color(), red);
    EXPECT_FALSE(formatAt(2).hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(EditorTest, SelectionRefreshesTheToolBarWithoutWritingBack)
{
    // Positions 0 to 7 are "Negrito"; the centre alignment applies to the one paragraph.
    write("Negrito normal");
    select(0, 7);
    press(emissarControl::boldButton);
    press(emissarControl::alignCentreButton);
    // Clearing the modified flag here lets the test show that moving the caret, which refreshes
    // the buttons, writes nothing back into the document.
    document().setModified(false);
    const QFont defaults = document().defaultFont();

    // The caret at 3 is inside the bold, centred word, so bold and centre show checked and left
    // does not; 12 lies inside "normal".
    caretAt(3);
    EXPECT_TRUE(part<QToolButton>(emissarControl::boldButton)->isChecked());
    EXPECT_TRUE(part<QToolButton>(emissarControl::alignCentreButton)->isChecked());
    EXPECT_FALSE(part<QToolButton>(emissarControl::alignLeftButton)->isChecked());
    caretAt(12);
    EXPECT_FALSE(part<QToolButton>(emissarControl::boldButton)->isChecked());
    EXPECT_EQ(document().defaultFont(), defaults);
    EXPECT_FALSE(document().isModified());
    // The text that was made bold stays bold after the caret move unchecks the button.
    EXPECT_TRUE(fontAt(2).bold());
}

TEST_F(EditorTest, FontNameAndSizeApplyToTheTarget)
{
    write("Prêmio");
    select(0, 3);
    QComboBox* names = part<QComboBox>(emissarControl::fontBox);
    // The last name in the list is picked. setCurrentIndex alone does not emit activated, which Qt
    // raises only for the user's own picks, so the test emits it.
    const int index = names->count() - 1;
    const QString family = names->itemText(index);
    names->setCurrentIndex(index);
    emit names->activated(index);
    EXPECT_EQ(fontAt(1).family(), family);

    QLineEdit* size = part<QLineEdit>(emissarControl::fontSizeBox);
    // setText does not emit textEdited, which only user edits raise, so the test emits it itself;
    // 14 then applies to positions 0 to 2 only, leaving 4 at the default 8.
    size->setText("14");
    emit size->textEdited("14");
    EXPECT_EQ(fontAt(1).pointSizeF(), 14.0);
    EXPECT_EQ(fontAt(4).pointSizeF(), 8.0);

    // Each arrow click steps the size by one point from what the box shows: 14 up to 15, then down
    // twice to 13.
    part<FontSizeArrows>(emissarControl::fontSizeArrows)->up->click();
    EXPECT_EQ(size->text(), "15");
    EXPECT_EQ(fontAt(1).pointSizeF(), 15.0);
    part<FontSizeArrows>(emissarControl::fontSizeArrows)->down->click();
    part<FontSizeArrows>(emissarControl::fontSizeArrows)->down->click();
    EXPECT_EQ(fontAt(1).pointSizeF(), 13.0);

    caretAt(5); // no selection: the word at the caret
    // With no selection, the whole word around the caret takes the size, so both ends of "Prêmio"
    // become 11 while the default font keeps 8.
    size->setText("11");
    emit size->textEdited("11");
    EXPECT_EQ(fontAt(0).pointSizeF(), 11.0);
    EXPECT_EQ(fontAt(5).pointSizeF(), 11.0);
    EXPECT_EQ(document().defaultFont().pointSizeF(), 8.0);
}

TEST_F(EditorTest, FontSizeThatIsNotAWholeNumberIsRefused)
{
    write("Prêmio");
    select(0, 6);
    QLineEdit* size = part<QLineEdit>(emissarControl::fontSizeBox);
    // Each refused value raises the same warning, queued before the edit; empty text, zero and
    // 99999 are refused just as a fraction and letters are.
    for (const char* typed : {"1.5", "abc", "", "0", "99999"}) {
        fake.dialogs().expectWarn("Zelvora", "não é um tamanho de fonte válido");
        size->setText(QString::fromLatin1(typed));
        emit size->textEdited(size->text());
        // editingFinished follows the edit, as when the user leaves the box; afterwards the
        // selection still has 8 points and the box shows 8 again.
        emit size->editingFinished();
        EXPECT_EQ(fontAt(2).pointSizeF(), 8.0) << typed;
        EXPECT_EQ(size->text(), "8") << typed;
    }
}

TEST_F(EditorTest, AlignmentAndBulletsApplyToTheSelectedParagraphs)
{
    write("Um\nDois\nTrês");
    // In "Um\nDois\nTrês" the newlines sit at 2 and 7, so positions 1 to 5 reach into the first
    // two paragraphs but not the third.
    select(1, 5); // from "Um" into "Dois"
    press(emissarControl::alignRightButton);
    EXPECT_TRUE(document().findBlockByNumber(0).blockFormat().alignment() & Qt::AlignRight);
    EXPECT_TRUE(document().findBlockByNumber(1).blockFormat().alignment() & Qt::AlignRight);
    EXPECT_FALSE(document().findBlockByNumber(2).blockFormat().alignment() & Qt::AlignRight);

    press(emissarControl::bulletsButton);
    // The bulleted paragraphs share one list of disc style, and the third paragraph stays outside
    // it.
    const QTextList* list = document().findBlockByNumber(0).textList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(document().findBlockByNumber(1).textList(), list);
    EXPECT_EQ(document().findBlockByNumber(2).textList(), nullptr);
    // Position 9 is in "Três", outside the list, so the button is unchecked; position 1 is in the
    // first bulleted paragraph.
    caretAt(9);
    EXPECT_FALSE(part<QToolButton>(emissarControl::bulletsButton)->isChecked());
    caretAt(1);
    EXPECT_TRUE(part<QToolButton>(emissarControl::bulletsButton)->isChecked());
    press(emissarControl::bulletsButton);
    EXPECT_EQ(document().findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(document().findBlockByNumber(1).textList(), list); // only the caret's paragraph
}

TEST_F(EditorTest, FontDialogStartsFromTheSelectionAndGivesItsFont)
{
    write("Prêmio");
    // The dialog answers with the default font made 20 points and bold, so the result can be told
    // apart from what was there before.
    select(0, 2);
    QFont chosen = document().defaultFont();
    chosen.setPointSize(20);
    chosen.setBold(true);
    fake.dialogs().expectFont(chosen);
    action(emissarControl::fontItem)->trigger();
    ASSERT_FALSE(fake.dialogs().prompts().empty());
    QFont offered;
    // The prompt text holds the offered font in QFont::toString form; it is the selection's font,
    // which is the 8-point default family.
    ASSERT_TRUE(offered.fromString(fake.dialogs().prompts().back().text));
    EXPECT_EQ(offered.pointSizeF(), 8.0);
    EXPECT_EQ(offered.family(), document().defaultFont().family());
    // Positions 0 and 1 are selected, so 1 takes the dialog's font while 3 keeps its own, and the
    // size box then reports 20.
    EXPECT_EQ(fontAt(1).pointSizeF(), 20.0);
    EXPECT_TRUE(fontAt(1).bold());
    EXPECT_FALSE(fontAt(3).bold());
    EXPECT_EQ(part<QLineEdit>(emissarControl::fontSizeBox)->text(), "20");

    fake.dialogs().expectFont(std::nullopt); // cancelled: nothing changes
    action(emissarControl::fontCommand)->trigger();
    EXPECT_EQ(fontAt(1).pointSizeF(), 20.0);
}

// ------------------------------------------------------------------ ruler

TEST_F(EditorTest, RulerConversionsTruncateTowardZero)
{
    // indents holds the first-line, left and right indents in points; markers holds the expected
    // left x of the three ruler markers, in pixels, for a ruler of the given width.
    struct Case {
        RulerIndents indents;
        int width;
        MarkerLefts markers;
    };
    // The cases fit pixels = points × 4/3 truncated toward zero, plus 2 for the first and left
    // markers, with the right marker 14 pixels in from the width. So 72 points give 96 + 2 = 98;
    // first plus left, 54 points, give 72 + 2 = 74; 36 points on the right give 600 − 14 − 48 =
    // 538; −10 points give −13 + 2 = −11.
    const Case cases[] = {
        {{0, 0, 0}, 600, {2, 2, 586}},
        {{72, -18, 36}, 600, {98, 74, 538}},
        {{10, 5, 1}, 400, {15, 22, 385}},
        {{-10, 0, 0}, 600, {-11, -11, 586}},
    };
    // c.indents.first labels a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(markerLefts(c.indents, c.width), c.markers) << c.indents.first;

    // A marker released where it stands gives back the indent it shows (grab offset 5).
    for (const RulerIndents& i :
         {RulerIndents{0, 0, 0}, RulerIndents{72, -18, 36}, RulerIndents{30, 15, 90}}) {
        // Each round trip places the indents as marker positions and reads them back with a grab
        // offset of 5, which must undo the truncation for these values.
        const MarkerLefts m = markerLefts(i, 600);
        EXPECT_EQ(firstIndentAt(m.first, 5), i.first);
        EXPECT_EQ(leftIndentAt(m.left, 5, i.first), i.left);
        EXPECT_EQ(rightIndentAt(600, m.right, 5), i.right);
    }
    EXPECT_EQ(firstIndentAt(0, 5), 0);   // -1 × 3/4 truncates to 0, not -1
    EXPECT_EQ(firstIndentAt(-4, 5), -3); // -5 × 3/4 = -3.75
    EXPECT_EQ(rightIndentAt(600, 590, 5), -3);

    // The paragraph's margins in pixels and the ruler's points.
    QTextBlockFormat format = withIndents({36, -18, 72});
    // withIndents turns ruler points into block margins in pixels, and indentsOf turns them back:
    // 72 points on the right become 96 pixels, and the first and left indents become a left margin
    // and a text indent of 24 pixels, 18 points, each.
    EXPECT_DOUBLE_EQ(format.leftMargin(), 24.0);
    EXPECT_DOUBLE_EQ(format.textIndent(), 24.0);
    EXPECT_DOUBLE_EQ(format.rightMargin(), 96.0);
    EXPECT_EQ(indentsOf(format), (RulerIndents{36, -18, 72}));
}

TEST_F(EditorTest, RulerMarkersStandAtTheMarginsFromTheFirstShowing)
{
    showEditor();
    // An empty RulerIndents gives the markers' home positions for a ruler of that width.
    Ruler* ruler = editor().ruler;
    // The ruler spans the window; with no indents the right marker stands at its right end.
    EXPECT_EQ(ruler->width(), editor().centralWidget()->width());
    EXPECT_EQ(ruler->rightIndentMarker->x(), markerLefts({}, ruler->width()).right);
    EXPECT_EQ(ruler->leftIndentMarker->x(), markerLefts({}, ruler->width()).left);

    // A click on a marker that is not moved keeps the paragraph as it was.
    write("Prêmio");
    caretAt(2);
    // A press and release with no distance between them must leave all the paragraph's indents at
    // zero.
    dragMarker(ruler->rightIndentMarker, 0);
    EXPECT_EQ(indentsOf(document().findBlockByNumber(0).blockFormat()), RulerIndents{});

    // A wider window takes the right marker along.
    dragMarker(ruler->rightIndentMarker, -40);
    // Dragging 40 pixels left gives a right indent of 40 × 3/4 = 30 points. After the window is
    // widened by 150 pixels, the ruler follows the central widget and the right marker is placed
    // again for the new width with the same indent.
    const RulerIndents indents = indentsOf(document().findBlockByNumber(0).blockFormat());
    EXPECT_EQ(indents.right, 30);
    editor().resize(editor().width() + 150, editor().height());
    EXPECT_EQ(ruler->width(), editor().centralWidget()->width());
    EXPECT_EQ(ruler->rightIndentMarker->x(), markerLefts(indents, ruler->width()).right);
}

TEST_F(EditorTest, DraggingTheMarkersSetsTheParagraphIndents)
{
    showEditor();
    write("Um parágrafo\nOutro");
    caretAt(2);
    Ruler* ruler = editor().ruler;
    // A pointer to the static helper, which can be called like a free function.
    const auto drag = &EditorTest::dragMarker;
    // With no indents, the first-line marker stands at x 2, the same offset that markerLefts
    // gives.
    EXPECT_EQ(ruler->firstIndentMarker->x(), 2);
    drag(ruler->leftIndentMarker, 48); // 48 pixels = 36 points
    RulerIndents i = indentsOf(document().findBlockByNumber(0).blockFormat());
    EXPECT_EQ(i, (RulerIndents{0, 36, 0}));
    // After the 36-point left indent, moving the first-line marker 96 pixels puts the first line
    // at 72 points; the left indent is then stored as −36, relative to it, so the other lines stay
    // at 72 − 36 = 36.
    drag(ruler->firstIndentMarker, 96); // the first line moves, the other lines stay
    i = indentsOf(document().findBlockByNumber(0).blockFormat());
    EXPECT_EQ(i, (RulerIndents{72, -36, 0}));
    drag(ruler->rightIndentMarker, -40);
    i = indentsOf(document().findBlockByNumber(0).blockFormat());
    // Only the caret's paragraph changes, and the second paragraph keeps all its indents at zero.
    EXPECT_EQ(i.right, 30);
    EXPECT_EQ(indentsOf(document().findBlockByNumber(1).blockFormat()), RulerIndents{});
    // The markers are put back where the paragraph's indents say.
    EXPECT_EQ(ruler->firstIndentMarker->x(), markerLefts(i, ruler->width()).first);
    EXPECT_EQ(ruler->rightIndentMarker->x(), markerLefts(i, ruler->width()).right);
    // The ruler's line is centred, with equal gaps at both ends.
    EXPECT_EQ(ruler->line->width(), ruler->width() - 2 * ruler->line->x());
}

// ------------------------------------------------------------------ editing commands

TEST_F(EditorTest, EditCommandsAreEnabledOnlyWhenTheyCanAct)
{
    showEditor();
    // An empty clipboard keeps paste disabled at first; cut, copy and undo are off because there
    // is no selection and no edit yet.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(action(emissarControl::cutCommand)->isEnabled());
    EXPECT_FALSE(action(emissarControl::copyCommand)->isEnabled());
    EXPECT_FALSE(action(emissarControl::undoCommand)->isEnabled());
    EXPECT_FALSE(action(emissarControl::pasteCommand)->isEnabled());
    write("Rifa");
    EXPECT_TRUE(action(emissarControl::undoCommand)->isEnabled());
    EXPECT_TRUE(action(emissarControl::undoItem)->isEnabled());
    select(0, 2);
    EXPECT_TRUE(action(emissarControl::copyCommand)->isEnabled());
    EXPECT_TRUE(action(emissarControl::newItem)->isEnabled()); // it runs the copy command

    // The File menu's first entry copies.
    action(emissarControl::newItem)->trigger();
    // The copy took the selection 0 to 2, "Ri", and now that the clipboard holds text, paste is
    // enabled.
    EXPECT_EQ(QApplication::clipboard()->text(), "Ri");
    EXPECT_TRUE(action(emissarControl::pasteCommand)->isEnabled());
    // Cut acts on the same selection, still 0 to 2, leaving "fa"; pasting at 2 appends "Ri", and
    // undo takes back just that paste.
    action(emissarControl::cutCommand)->trigger();
    EXPECT_EQ(document().toPlainText(), "fa");
    caretAt(2);
    action(emissarControl::pasteCommand)->trigger();
    EXPECT_EQ(document().toPlainText(), "faRi");
    action(emissarControl::undoCommand)->trigger();
    EXPECT_EQ(document().toPlainText(), "fa");
}

// ------------------------------------------------------------------ files

TEST_F(EditorTest, SaveAsNamesTheFileAndWritesRichText)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // Names ending in "rtf" in any case, even without a dot as in "nada-rtf", are written as
    // given; any other name gets ".RTF" appended, so "texto.txt" becomes "texto.txt.RTF".
    const Case cases[] = {{"cartela", "cartela.RTF"},
                          {"premio.rtf", "premio.rtf"},
                          {"sorteio.RtF", "sorteio.RtF"},
                          {"texto.txt", "texto.txt.RTF"},
                          {"nada-rtf", "nada-rtf"}};
    write("Prêmio: uma bicicleta");
    for (const Case& c : cases) {
        // A dot is written before each save so that the document is modified again; the fourth
        // case leaves four dots, which is what texto.txt.RTF must hold when it is read back.
        write(".");
        fake.dialogs().expectSaveFile(path(QString::fromLatin1(c.chosen)));
        action(emissarControl::saveAsItem)->trigger();
        const QString written = path(QString::fromLatin1(c.written));
        EXPECT_TRUE(bytesOf(written).startsWith("{\\rtf1")) << c.chosen;
        // After each save the editor takes the written name, the title shows it without its
        // folder, and the modified flag and panel clear.
        EXPECT_EQ(editor().fileName(), written);
        EXPECT_EQ(editor().windowTitle(), QString::fromLatin1(c.written) + " - Zelvora");
        EXPECT_FALSE(document().isModified());
        EXPECT_EQ(editor().modifiedPanel->text(), "");
    }
    // Only the last prompt is checked for the filter list, which offers rich text files first and
    // then text files.
    const auto& asked = fake.dialogs().prompts().back();
    EXPECT_EQ(asked.text, "Rich Text Files (*.RTF);;Text Files (*.TXT)");

    // The file opens again with its text.
    QTextDocument again;
    ASSERT_TRUE(readRtf(bytesOf(path("texto.txt.RTF")), again));
    EXPECT_EQ(again.toPlainText(), "Prêmio: uma bicicleta....");
}

TEST_F(EditorTest, OverwriteNeedsYes)
{
    // Because a file already exists at the chosen name, the overwrite question follows right after
    // the name.
    writeFile(path("premio.rtf"), "old");
    write("Novo texto");
    fake.dialogs().expectSaveFile(path("premio.rtf"));
    fake.dialogs().expectYesNoCancel("Zelvora", "OK to overwrite " + path("premio.rtf"),
                                     Answer::No);
    action(emissarControl::saveAsCommand)->trigger();
    // No writes nothing, keeps the editor untitled and leaves the text modified.
    EXPECT_EQ(bytesOf(path("premio.rtf")), "old");
    EXPECT_EQ(editor().fileName(), "Untitled");
    EXPECT_TRUE(document().isModified());

    fake.dialogs().expectSaveFile(path("premio.rtf"));
    fake.dialogs().expectYesNoCancel("Zelvora", "OK to overwrite " + path("premio.rtf"),
                                     Answer::Yes);
    action(emissarControl::saveAsCommand)->trigger();
    EXPECT_TRUE(bytesOf(path("premio.rtf")).startsWith("{\\rtf1"));
    EXPECT_EQ(editor().fileName(), path("premio.rtf"));

    // Save writes to the name without asking again.
    write(" mais");
    // Save uses the name that Save as set, so no save dialog is queued; the file read back holds
    // the text with the addition.
    action(emissarControl::saveCommand)->trigger();
    QTextDocument again;
    ASSERT_TRUE(readRtf(bytesOf(path("premio.rtf")), again));
    EXPECT_EQ(again.toPlainText(), "Novo texto mais");
}

TEST_F(EditorTest, SaveOfAnUntitledTextAsksForTheName)
{
    write("Rifa");
    // The save dialog is cancelled; its prompt was offered the name "Untitled" in the current
    // directory.
    fake.dialogs().expectSaveFile(std::nullopt);
    action(emissarControl::saveCommand)->trigger();
    ASSERT_FALSE(fake.dialogs().prompts().empty());
    EXPECT_EQ(fake.dialogs().prompts().back().path, path("Untitled"));
    EXPECT_TRUE(document().isModified());
}

TEST_F(EditorTest, AFileThatCannotBeWrittenKeepsTheNameAndTheChanges)
{
    write("Rifa");
    // The folder sem-pasta is never created, so the write must fail.
    const QString missing = path("sem-pasta/cartela.rtf");
    fake.dialogs().expectSaveFile(missing);
    fake.dialogs().expectWarn("Zelvora", "Não foi possível gravar o arquivo " + missing);
    action(emissarControl::saveAsCommand)->trigger();
    EXPECT_EQ(editor().fileName(), "Untitled");
    EXPECT_TRUE(document().isModified());
}

TEST_F(EditorTest, ACardTextOrItsPrintThatCannotBeWrittenLeavesTheEarlierFile)
{
    writeFile(path("premio.rtf"), prizeRtf);
    fake.dialogs().expectOpenFile(path("premio.rtf"));
    action(emissarControl::openCommand)->trigger();
    write(" alterado");
    writeFile(path("impresso.pdf"), "PDF anterior");
    {
        // While the scope lasts, writing fails at the sync step for both the card text and the
        // print. Both must leave the files that were already there untouched, and the text stays
        // modified.
        ScopedWriteFault fault(WriteStep::Sync);
        fake.dialogs().expectWarn("Zelvora", "não há espaço livre no disco");
        action(emissarControl::saveCommand)->trigger();
        // The printer dialog is answered with printing to the given path, which already holds the
        // earlier PDF.
        fake.dialogs().expectPrinter(true, path("impresso.pdf"));
        fake.dialogs().expectWarn("Zelvora", "não há espaço livre no disco");
        action(emissarControl::printCommand)->trigger();
    }
    EXPECT_EQ(bytesOf(path("premio.rtf")), prizeRtf);
    EXPECT_EQ(bytesOf(path("impresso.pdf")), "PDF anterior");
    EXPECT_TRUE(document().isModified());
    action(emissarControl::saveCommand)->trigger(); // with room again
    EXPECT_FALSE(document().isModified());
    // Once the scope has ended, the same save succeeds, clears the modified flag and replaces the
    // file.
    EXPECT_NE(bytesOf(path("premio.rtf")), prizeRtf);
}

TEST_F(EditorTest, NewDiscardsAtOnceWithoutAsking)
{
    writeFile(path("a.rtf"), prizeRtf);
    fake.dialogs().expectOpenFile(path("a.rtf"));
    action(emissarControl::openCommand)->trigger();
    write("alterado");
    action(emissarControl::newCommand)->trigger(); // a question would fail the test
    EXPECT_EQ(document().toPlainText(), "");
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(editor().windowTitle(), "Untitled - Zelvora");
    // The tool bar's new button runs the same action as the new command.
    EXPECT_EQ(part<QToolButton>(emissarControl::newButton)->defaultAction(),
              action(emissarControl::newCommand));
}

TEST_F(EditorTest, OpenReadsRichTextAndNamesTheWindow)
{
    writeFile(path("premio.rtf"), prizeRtf);
    fake.dialogs().expectOpenFile(path("premio.rtf"));
    action(emissarControl::openItem)->trigger();
    ASSERT_FALSE(fake.dialogs().prompts().empty());
    // The open dialog offers only rich text files and starts in the current directory.
    EXPECT_EQ(fake.dialogs().prompts().back().text, "Rich Text Files (*.RTF)");
    EXPECT_EQ(fake.dialogs().prompts().back().path, QDir::currentPath());
    EXPECT_EQ(document().toPlainText(), "Prêmio: uma bicicleta");
    // The opened text keeps its formatting: the bold run covers position 1, and \fs24, counted in
    // half-points, gives 12 points.
    EXPECT_TRUE(fontAt(1).bold());
    EXPECT_EQ(fontAt(1).pointSizeF(), 12.0);
    // A text that has just been opened counts as unmodified, and the title shows the file name
    // without its folder.
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(editor().windowTitle(), "premio.rtf - Zelvora");
}

TEST_F(EditorTest, UnsavedChangesCheckBeforeOpening)
{
    writeFile(path("premio.rtf"), prizeRtf);
    // The question names "Untitled" while the text has no file, and the full path once it has one.
    const QString question = "Save changes to Untitled?";

    write("meu texto");
    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::Cancel);
    action(emissarControl::openCommand)->trigger();
    EXPECT_EQ(document().toPlainText(), "meu texto");

    // Yes, but the save is cancelled: the text must not be replaced.
    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::Yes);
    fake.dialogs().expectSaveFile(std::nullopt);
    action(emissarControl::openCommand)->trigger();
    EXPECT_EQ(document().toPlainText(), "meu texto");

    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::Yes);
    // Answering Yes saves under "meu", written as meu.RTF, and only after that is the open dialog
    // asked for the file to read.
    fake.dialogs().expectSaveFile(path("meu"));
    fake.dialogs().expectOpenFile(path("premio.rtf"));
    action(emissarControl::openCommand)->trigger();
    EXPECT_TRUE(bytesOf(path("meu.RTF")).startsWith("{\\rtf1"));
    EXPECT_EQ(document().toPlainText(), "Prêmio: uma bicicleta");

    write(" mudada");
    // No drops the change to premio.rtf without writing it, and meu.RTF opens with the text saved
    // earlier.
    fake.dialogs().expectYesNoCancel("Zelvora", "Save changes to " + path("premio.rtf") + "?",
                                     Answer::No);
    fake.dialogs().expectOpenFile(path("meu.RTF"));
    action(emissarControl::openCommand)->trigger();
    EXPECT_EQ(document().toPlainText(), "meu texto");
    EXPECT_EQ(bytesOf(path("premio.rtf")), prizeRtf); // No wrote nothing
}

TEST_F(EditorTest, AFileThatCannotBeReadKeepsTheTextAndTheName)
{
    write("meu texto");
    // Marking the text unmodified keeps the save question from coming before each open, so only
    // the open dialog and the warning are queued.
    document().setModified(false);
    writeFile(path("falso.rtf"), "isto não é RTF");
    // Far longer than any card shows: refused before it is read whole.
    writeFile(path("longo.rtf"), "{\\rtf1\\ansi " + QByteArray("x\\par ").repeated(30000) + "}");
    struct Case {
        QString file;
        QString message;
    };
    // A folder named like an RTF file covers the case of a path that is a directory.
    ASSERT_TRUE(QDir().mkpath(path("pasta.rtf")));
    // Each case is refused with its own warning: content that is not RTF, text longer than 20,000
    // characters, a file that does not exist, and a folder.
    const Case cases[] = {
        {path("falso.rtf"), "Não foi possível abrir o arquivo " + path("falso.rtf")},
        {path("longo.rtf"), "Não foi possível abrir o arquivo " + path("longo.rtf") +
                                ". O texto tem mais de 20.000 caracteres, o limite deste texto."},
        {path("sumiu.rtf"),
         "Não foi possível ler o arquivo " + path("sumiu.rtf") + ": o arquivo não existe."},
        {path("pasta.rtf"),
         "Não foi possível ler o arquivo " + path("pasta.rtf") + ": é uma pasta, não um arquivo."}};
    // After every refusal the text and the untitled name are kept.
    for (const Case& c : cases) {
        fake.dialogs().expectOpenFile(c.file);
        fake.dialogs().expectWarn("Zelvora", c.message);
        action(emissarControl::openCommand)->trigger();
        EXPECT_EQ(document().toPlainText(), "meu texto");
        EXPECT_EQ(editor().fileName(), "Untitled");
    }
}

TEST_F(EditorTest, CloseAsksAboutUnsavedChangesAndOnlyHides)
{
    const QString question = "Save changes to Untitled?";
    showEditor();
    editor().close(); // nothing to save: no question
    EXPECT_FALSE(editor().isVisible());

    showEditor();
    write("meu texto");
    // Cancel keeps the editor open; No then hides it without saving, and the text stays in memory.
    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::Cancel);
    action(emissarControl::closeCommand)->trigger();
    EXPECT_TRUE(editor().isVisible());

    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::No);
    editor().close();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(document().toPlainText(), "meu texto");

    // Yes with the save dialog cancelled still hides; the text stays in memory.
    showEditor();
    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::Yes);
    fake.dialogs().expectSaveFile(std::nullopt);
    editor().close();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(document().toPlainText(), "meu texto");

    showEditor();
    fake.dialogs().expectYesNoCancel("Zelvora", question, Answer::Yes);
    fake.dialogs().expectSaveFile(path("cartela.rtf"));
    editor().close();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(bytesOf(path("cartela.rtf")).startsWith("{\\rtf1"));
}

TEST_F(EditorTest, EndingTheProgramAsksAboutUnsavedCardTextAsClosingTheEditorDoes)
{
    // editorShown says whether the editor is open when the program ends, answer is the reply to
    // the save question, savedAs is the name given to the save dialog, and ends says whether the
    // program must end.
    struct Case {
        const char* what;
        bool editorShown;
        std::optional<Answer> answer; // none: nothing to save, no question
        std::optional<QString> savedAs;
        bool ends;
    };
    // Unlike closing the editor, Yes with the save cancelled keeps the program from ending.
    const Case cases[] = {
        {"nothing to save", false, std::nullopt, std::nullopt, true},
        {"hidden, Cancel", false, Answer::Cancel, std::nullopt, false},
        {"hidden, No", false, Answer::No, std::nullopt, true},
        {"hidden, Yes", false, Answer::Yes, path("fim.rtf"), true},
        {"hidden, Yes, save cancelled", false, Answer::Yes, std::nullopt, false},
        {"shown, Cancel", true, Answer::Cancel, std::nullopt, false},
        {"shown, No", true, Answer::No, std::nullopt, true},
    };
    // start() builds the program afresh for each case, so no text or window carries over.
    for (const Case& c : cases) {
        start();
        form().show();
        if (c.editorShown)
            showEditor();
        // Writing only when a question is expected leaves the nothing-to-save case with an empty,
        // unmodified text.
        if (c.answer)
            write("meu texto");
        if (c.answer)
            fake.dialogs().expectYesNoCancel("Zelvora", "Save changes to Untitled?", *c.answer);
        if (c.answer == Answer::Yes)
            fake.dialogs().expectSaveFile(c.savedAs);

        // As the program ends: the main window closes, then the application quits, closing the
        // windows still open.
        bool ended = false;
        // The watcher is the context of both connections, so they go away with it at the end of
        // each case.
        QObject watcher;
        // When the main window reports that it has closed, the program counts as ended and the
        // loop is asked to quit.
        QObject::connect(app->mainWindow.get(), &MainWindow::closed, &watcher, [&ended] {
            ended = true;
            QApplication::quit();
        });
        // The close is posted to run once exec has started the event loop, as when the user ends
        // the program.
        QTimer::singleShot(0, &watcher, [this] {
            form().close();
            QApplication::exit(); // the loop ends even when a window refused to close
        });
        QApplication::exec();

        EXPECT_EQ(ended, c.ends) << c.what;
        // A program that ends has hidden its main form; one that does not end keeps the form, and
        // the editor as it was.
        EXPECT_EQ(form().isVisible(), !c.ends) << c.what;
        EXPECT_EQ(textBox()->toPlainText(), c.answer ? "meu texto" : "") << c.what;
        if (!c.ends) {
            EXPECT_EQ(editor().isVisible(), c.editorShown) << c.what;
        }
        if (c.savedAs) {
            EXPECT_TRUE(bytesOf(*c.savedAs).startsWith("{\\rtf1")) << c.what;
        }
        EXPECT_TRUE(fake.dialogs().done()) << c.what;
    }
}

TEST_F(EditorTest, DroppingFilesOpensTheFirstAfterTheCheck)
{
    writeFile(path("a.rtf"), prizeRtf);
    writeFile(path("b.rtf"), "{\\rtf1 outro\\par}");
    showEditor();
    // Each drop offers two files, and only the first is expected to open.
    const auto drop = [this] {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path("a.rtf")), QUrl::fromLocalFile(path("b.rtf"))});
        // As a real drag: the drop only reaches a widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(textBox()->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        // The drop follows the accepted entry, at the same point and with the same copy action.
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(textBox()->viewport(), &e);
    };
    write("meu texto");
    // Cancel on the save question leaves the text in place; No opens a.rtf and names the editor
    // after it.
    fake.dialogs().expectYesNoCancel("Zelvora", "Save changes to Untitled?", Answer::Cancel);
    drop();
    EXPECT_EQ(document().toPlainText(), "meu texto");

    fake.dialogs().expectYesNoCancel("Zelvora", "Save changes to Untitled?", Answer::No);
    drop();
    EXPECT_EQ(document().toPlainText(), "Prêmio: uma bicicleta");
    EXPECT_EQ(editor().fileName(), path("a.rtf"));
    EXPECT_TRUE(editor().acceptDrops());
}

TEST_F(EditorTest, PrintSendsTheDocumentWithTheFileNameAsTitle)
{
    write("Rifa beneficente");
    // A printer dialog answered false prints nothing; the second run prints to a PDF file in the
    // current directory.
    fake.dialogs().expectPrinter(false);
    action(emissarControl::printCommand)->trigger();

    const QString pdf = path("impresso.pdf");
    fake.dialogs().expectPrinter(true, pdf);
    action(emissarControl::printItem)->trigger();
    const QByteArray printed = bytesOf(pdf);
    ASSERT_TRUE(printed.startsWith("%PDF"));
    // The file name, still "Untitled", is looked for in the PDF in the encoded form pdfTextString
    // gives.
    EXPECT_TRUE(printed.contains(pdfTextString("Untitled")));
}

// ------------------------------------------------------------------ command line

class EditorArgumentTest : public EmissarTest {};

TEST_F(EditorArgumentTest, TheFirstArgumentIsLoadedWhenTheEditorFirstShows)
{
    // This fixture does not call start(), so each test builds the program itself with the
    // arguments it needs.
    writeFile(QDir::current().absoluteFilePath("premio.rtf"), prizeRtf);
    // The first argument is the file to load; the second plays no part in these checks.
    app = std::make_unique<Emissar>(
        fake.services(), QStringList{QDir::current().absoluteFilePath("premio.rtf"), "x"});
    CardTextEditor& editor = *app->cardTextEditor;
    EXPECT_EQ(editor.textBox->toPlainText(), ""); // not before it shows
    click(emissarControl::textButton);
    EXPECT_EQ(editor.textBox->toPlainText(), "Prêmio: uma bicicleta");
    EXPECT_TRUE(editor.windowTitle().startsWith("premio.rtf"));

    // Showing it again keeps what the user wrote since.
    editor.textBox->insertPlainText("!");
    // The question names the file taken from the argument, and No hides the editor without saving.
    fake.dialogs().expectYesNoCancel("Zelvora", "Save changes to " + editor.fileName() + "?",
                                     Answer::No);
    editor.close();
    click(emissarControl::textButton);
    // The second showing does not load the file again, so the "!" added earlier is still there.
    EXPECT_TRUE(editor.textBox->toPlainText().contains("!"));
}

TEST_F(EditorArgumentTest, AnArgumentThatIsNoFileIsIgnored)
{
    // The first argument is the current directory, which is not a file, so the editor starts empty
    // and untitled.
    app = std::make_unique<Emissar>(fake.services(), QStringList{QDir::currentPath(), "y"});
    click(emissarControl::textButton);
    EXPECT_EQ(app->cardTextEditor->textBox->toPlainText(), "");
    EXPECT_EQ(app->cardTextEditor->fileName(), "Untitled");
}

// ------------------------------------------------------------------ the cards

TEST_F(EditorTest, EveryCardOfBothSheetsPrintsTheTextTheEditorHolds)
{
    // The text is written in the editor, which is then closed with No; the cards still get the
    // text while the editor is hidden.
    showEditor();
    write("Prêmio: uma bicicleta");
    fake.dialogs().expectYesNoCancel("Zelvora", "Save changes to Untitled?", Answer::No);
    editor().close();

    // RB502 is clicked as it stands, then cards 1 to 6 are issued four per sheet, so the first
    // page carries four copies of the text.
    click("RB502");
    type(emissarControl::firstCardBox, "1");
    type(emissarControl::lastCardBox, "6");
    click(emissarControl::fourPerSheet);
    click(emissarControl::issueButton);
    const auto& fixed = fake.viewer().last();
    ASSERT_FALSE(fixed.pages.empty());
    EXPECT_EQ(fixed.pages[0].textsOf("cardText"),
              QStringList({"Prêmio: uma bicicleta", "Prêmio: uma bicicleta",
                           "Prêmio: uma bicicleta", "Prêmio: uma bicicleta"}));

    // Changed in the editor, the next sheet shows the change.
    select(0, 6);
    // Cutting "Prêmio", the first six characters, leaves ": uma bicicleta" for the variable sheet,
    // which is issued through the layout editor's own button.
    action(emissarControl::cutCommand)->trigger();
    click(emissarControl::variableSheetChoice);
    click(emissarControl::issueButton);
    app->layoutEditor->findChild<QPushButton*>(emissarControl::layoutIssueButton)->click();
    const auto& variable = fake.viewer().last();
    ASSERT_FALSE(variable.pages.empty());
    const QStringList texts = variable.pages[0].textsOf("cardText");
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& t : texts)
        EXPECT_EQ(t, ": uma bicicleta");
}

TEST_F(EditorTest, TheCardsPrintTheTextInItsColour)
{
    write("Prêmio");
    select(0, 6);
    // The size and the colour both apply to the selection 0 to 6, so the whole word is 28 points
    // and red.
    part<QLineEdit>(emissarControl::fontSizeBox)->setText("28");
    emit part<QLineEdit>(emissarControl::fontSizeBox)->textEdited("28");
    const QColor red(220, 0, 0);
    fake.dialogs().expectColor(red);
    trigger(emissarControl::textColourCommand);

    click("RB502");
    type(emissarControl::firstCardBox, "1");
    type(emissarControl::lastCardBox, "4");
    click(emissarControl::fourPerSheet);
    // The first card's text box, drawn as the printer draws it, three times enlarged.
    QImage box;
    // The callback runs while the report is shown after the issue click, and it draws only the
    // first cardText item of the first page.
    fake.viewer().whileOpen([&](const RecordedReport& shown) {
        ASSERT_FALSE(shown.pages.empty());
        for (const report::PlacedItem& item : shown.pages[0].items) {
            if (item.name != "cardText")
                continue;
            constexpr double scale = 3;
            // The image is three times the item's size and filled with white, so untouched pixels
            // count as neither colour.
            box = QImage((item.rect.size() * scale).toSize(), QImage::Format_RGB32);
            box.fill(Qt::white);
            QPainter painter(&box);
            // The page is drawn into a rectangle shifted left and up by the item's scaled top-left
            // and three times the page's size, so the item's corner lands at the image's origin
            // and only the item's area falls inside the image.
            report::renderPage(fixedSheet(), shown.pagination, 0, painter,
                               QRectF(-item.rect.topLeft() * scale,
                                      QSizeF(report::pageWidthPx, report::pageHeightPx) * scale));
            break;
        }
    });
    click(emissarControl::issueButton);
    ASSERT_FALSE(box.isNull());
    // Pixels exactly the chosen red count as coloured, and any other pixel with lightness below 60
    // counts as black. Red 220, 0, 0 has lightness 110, and its blends with white are lighter
    // still, so only dark ink reaches the black count.
    int inColour = 0, black = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            const QColor pixel = box.pixelColor(x, y);
            if (pixel == red)
                ++inColour;
            else if (pixel.lightness() < 60)
                ++black;
        }
    }
    // More than 100 red pixels show the text was drawn in its colour, and no dark pixels show none
    // of it was drawn in black.
    EXPECT_GT(inColour, 100);
    EXPECT_EQ(black, 0);
}
