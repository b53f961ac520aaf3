// The card text editor: the tool bar, the text attributes, the selection and the indents.
#include "CardTextEditor.h"

#include "EmissarControls.h"
#include "FontSizeArrows.h"
#include "Rtf.h"
#include "Ruler.h"
#include "RulerMarker.h"
#include "RulerScale.h"
#include "ToolBarIcons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

namespace zelvora {

namespace {

// A font size as typed: a whole number of points that RTF can hold.
std::optional<int> fontSizeOf(const QString& text)
{
    // Only a whole number, after trimming spaces, from 1 to largestRtfFontSize is accepted. " 12 "
    // gives 12, while "12.5", "0" or an empty box give nothing, so callers can tell half-typed
    // text from a real size.
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > largestRtfFontSize)
        return std::nullopt;
    return size;
}

// The word the caret stands inside, selected; a caret at a word's edge or between words gives
// no selection, and the attribute then waits for what is typed.
QTextCursor wordAround(QTextCursor cursor)
{
    // A word character is a letter, digit or combining mark, and there must be one on each side of
    // the caret. In "ab cd", a caret at 1 scans start back to 0 and end forward to 2, which
    // selects "ab". A caret at 2 has a space after it, so the cursor comes back unchanged.
    const QString text = cursor.block().text();
    const int at = cursor.positionInBlock();
    const auto inWord = [&text](int i) {
        return i >= 0 && i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i).isMark());
    };
    if (!inWord(at - 1) || !inWord(at))
        return cursor;
    int start = at - 1;
    int end = at + 1;
    while (inWord(start - 1))
        --start;
    while (inWord(end))
        ++end;
    // The scan used positions within the block, and adding the block's start turns them into
    // document positions.
    const int blockStart = cursor.block().position();
    cursor.setPosition(blockStart + start);
    cursor.setPosition(blockStart + end, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

QToolButton* CardTextEditor::toolButton(const char* name, const QString& hint, const QIcon& icon,
                                        bool checkable)
{
    // The tool bar is the button's parent and owns it.
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleName(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    // Without focus, a click leaves the keyboard caret and the selection in the text box, where
    // the button's change goes.
    button->setFocusPolicy(Qt::NoFocus);
    toolBar->addWidget(button);
    return button;
}

void CardTextEditor::createToolBar()
{
    toolBar = addToolBar(QStringLiteral("Barra de ferramentas"));
    toolBar->setObjectName(emissarControl::toolBar);
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(16, 16));
    // Through setDefaultAction the button takes its text, tooltip and enabled state from the
    // command. The icon is put on the command first so the button shows it.
    const auto commandButton = [this](const char* name, QAction* command, const QIcon& icon) {
        command->setIcon(icon);
        QToolButton* b = toolButton(name, command->toolTip(), icon, false);
        b->setDefaultAction(command);
        return b;
    };
    QStyle* s = style();
    commandButton(emissarControl::newButton, newCommand, s->standardIcon(QStyle::SP_FileIcon));
    commandButton(emissarControl::openButton, openCommand,
                  s->standardIcon(QStyle::SP_DialogOpenButton));
    commandButton(emissarControl::saveButton, saveCommand,
                  s->standardIcon(QStyle::SP_DialogSaveButton));
    commandButton(emissarControl::printButton, printCommand, printIcon());
    toolBar->addSeparator();
    commandButton(emissarControl::undoButton, undoCommand, s->standardIcon(QStyle::SP_ArrowBack));
    toolBar->addSeparator();

    // Widgets appear on the bar in call order. showSelectionFormat and the apply handlers use the
    // widgets built here, so this must run before them.
    createFontBoxes();
    createStyleButtons();
}

void CardTextEditor::createFontBoxes()
{
    fontBox = new QComboBox(toolBar);
    fontBox->setObjectName(emissarControl::fontBox);
    fontBox->setEditable(false);
    fontBox->setMaxVisibleItems(10);
    fontBox->setMinimumContentsLength(18);
    fontBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontBox->setToolTip(QStringLiteral("Seleção de fonte"));
    fontBox->setStatusTip(fontBox->toolTip());
    fontBox->setAccessibleName(QStringLiteral("Fonte"));
    toolBar->addWidget(fontBox);
    // activated is sent only for a user's choice, not for setCurrentIndex, so showing the
    // selection's family does not apply it again.
    connect(fontBox, &QComboBox::activated, this, &CardTextEditor::applyFontFamily);

    fontSizeBox = new QLineEdit(toolBar);
    fontSizeBox->setObjectName(emissarControl::fontSizeBox);
    fontSizeBox->setFixedWidth(32);
    fontSizeBox->setToolTip(QStringLiteral("Tamanho da fonte"));
    fontSizeBox->setStatusTip(fontSizeBox->toolTip());
    fontSizeBox->setAccessibleName(QStringLiteral("Tamanho da fonte"));
    toolBar->addWidget(fontSizeBox);
    // textEdited comes from typing, not from setText, so each valid keystroke resizes the target
    // at once. editingFinished then deals with whatever invalid text is left.
    connect(fontSizeBox, &QLineEdit::textEdited, this, &CardTextEditor::applyFontSize);
    connect(fontSizeBox, &QLineEdit::editingFinished, this, &CardTextEditor::checkFontSize);
    fontSizeArrows = new FontSizeArrows(toolBar);
    toolBar->addWidget(fontSizeArrows);
    connect(fontSizeArrows, &FontSizeArrows::stepped, this, [this](int step) {
        // The step starts from the typed size when it is valid, otherwise from the selection's
        // size rounded to whole points, and the result stays within 1..largestRtfFontSize. For
        // example, "12" stepped up gives 13, and an invalid box over 10.5-point text gives 11 and
        // then 12. setText raises no textEdited, so the new size is applied by hand.
        const int size =
            fontSizeOf(fontSizeBox->text()).value_or(qRound(selectionFont().pointSizeF()));
        fontSizeBox->setText(QString::number(std::clamp(size + step, 1, largestRtfFontSize)));
        applyFontSize(fontSizeBox->text());
    });
    toolBar->addSeparator();
}

void CardTextEditor::createStyleButtons()
{
    boldButton = toolButton(emissarControl::boldButton, QStringLiteral("Negrito"),
                            textStyleIcon(QStringLiteral("N"), 0), true);
    italicButton = toolButton(emissarControl::italicButton, QStringLiteral("Itálico"),
                              textStyleIcon(QStringLiteral("I"), 1), true);
    underlineButton = toolButton(emissarControl::underlineButton, QStringLiteral("Sublinhado"),
                                 textStyleIcon(QStringLiteral("S"), 2), true);
    // clicked comes after a checkable button has toggled, so each handler reads the new checked
    // state.
    connect(boldButton, &QToolButton::clicked, this, &CardTextEditor::toggleBold);
    connect(italicButton, &QToolButton::clicked, this, &CardTextEditor::toggleItalic);
    connect(underlineButton, &QToolButton::clicked, this, &CardTextEditor::toggleUnderline);
    // Its picture, the command's, shows the colour at the caret.
    textColourButton =
        toolButton(emissarControl::textColourButton, textColourCommand->toolTip(), {}, false);
    textColourButton->setDefaultAction(textColourCommand);
    toolBar->addSeparator();

    alignLeftButton =
        toolButton(emissarControl::alignLeftButton, QStringLiteral("Alinhar a esquerda"),
                   alignmentIcon(Qt::AlignLeft), true);
    alignCentreButton = toolButton(emissarControl::alignCentreButton, QStringLiteral("Centralizar"),
                                   alignmentIcon(Qt::AlignHCenter), true);
    alignRightButton =
        toolButton(emissarControl::alignRightButton, QStringLiteral("Alinhar a direita"),
                   alignmentIcon(Qt::AlignRight), true);
    // The group keeps at most one alignment button checked. All three share alignParagraph, which
    // tells them apart by sender.
    auto* alignment = new QButtonGroup(this);
    alignment->setObjectName(emissarControl::alignmentGroup);
    for (QToolButton* b : {alignLeftButton, alignCentreButton, alignRightButton}) {
        alignment->addButton(b);
        connect(b, &QToolButton::clicked, this, &CardTextEditor::alignParagraph);
    }
    toolBar->addSeparator();
    bulletsButton =
        toolButton(emissarControl::bulletsButton, QStringLiteral("Tópicos"), bulletsIcon(), true);
    connect(bulletsButton, &QToolButton::clicked, this, &CardTextEditor::toggleBullets);
}

QFont CardTextEditor::selectionFont() const
{
    // The char format holds only the attributes set on the text, and resolve fills the rest from
    // the document's default font, so a family and a size can be shown.
    return textBox->currentCharFormat().font().resolve(textBox->document()->defaultFont());
}

QColor CardTextEditor::selectionColour() const
{
    const QBrush brush = textBox->currentCharFormat().foreground();
    // No brush means no colour was set on the text, which is then drawn in the palette's text
    // colour.
    return brush.style() == Qt::NoBrush ? textBox->palette().color(QPalette::Text) : brush.color();
}

void CardTextEditor::setDefaultFont(const QFont& font)
{
    // The control hands its own font to the document whenever it changes, so both move together.
    textBox->setFont(font);
    // The document's default is what selectionFont falls back on for attributes the text does not
    // set.
    textBox->document()->setDefaultFont(font);
}

// As word processors do. Text read from a file carries every attribute itself, so a change of
// the document's defaults would show nowhere.
void CardTextEditor::applyToTarget(const QTextCharFormat& format)
{
    // The target is the selection if there is one, else the word around the caret, else the format
    // that the next typed characters take. Merging changes only the properties the given format
    // sets.
    QTextCursor cursor = textBox->textCursor();
    if (!cursor.hasSelection())
        cursor = wordAround(cursor);
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    else
        textBox->mergeCurrentCharFormat(format);
}

void CardTextEditor::showSelectionFormat()
{
    // While this flag is set, the font, size, style, alignment and bullet handlers return at once.
    // That way, bringing the widgets in line with the caret never writes a format back into the
    // text.
    m_showingSelection = true;
    const QTextCursor cursor = textBox->textCursor();
    const QTextBlockFormat block = cursor.blockFormat();
    placeRulerMarkers();
    const QFont font = selectionFont();
    boldButton->setChecked(font.bold());
    italicButton->setChecked(font.italic());
    underlineButton->setChecked(font.underline());
    bulletsButton->setChecked(cursor.currentList() != nullptr);
    // The size is shown in whole points, so a 10.5-point selection reads 11.
    fontSizeBox->setText(QString::number(qRound(font.pointSizeF())));
    // MatchFixedString compares without regard to case. A family missing from the list gives -1,
    // which leaves no item chosen.
    const int index = fontBox->findText(font.family(), Qt::MatchFixedString);
    fontBox->setCurrentIndex(index);
    fontBox->setPlaceholderText(font.family()); // a font this computer lacks is still named
    textColourCommand->setIcon(textColourIcon(selectionColour()));

    pressAlignmentButton(block.alignment());
    showCaretPosition();
    m_showingSelection = false;
}

// From the paragraph's indents, at the ruler's width: called again whenever that changes, as it
// does when the window is first laid out.
void CardTextEditor::placeRulerMarkers()
{
    ruler->showIndents(indentsOf(textBox->textCursor().blockFormat()));
}

void CardTextEditor::pressAlignmentButton(Qt::Alignment alignment)
{
    // Centre is tested before right, and a justified paragraph presses none of the three buttons.
    // Anything else shows as left.
    QToolButton* pressed = alignLeftButton;
    if (alignment & Qt::AlignHCenter)
        pressed = alignCentreButton;
    else if (alignment & Qt::AlignRight)
        pressed = alignRightButton;
    else if ((alignment & Qt::AlignJustify) == Qt::AlignJustify)
        pressed = nullptr; // justified: none of the three
    QButtonGroup* group = alignLeftButton->group();
    // An exclusive group will not let its checked button be unchecked. Turning exclusivity off
    // while the three are set is what lets a justified paragraph show all three unchecked.
    group->setExclusive(false);
    for (QToolButton* b : {alignLeftButton, alignCentreButton, alignRightButton})
        b->setChecked(b == pressed);
    group->setExclusive(true);
}

void CardTextEditor::applyFontFamily(int index)
{
    // Index -1 means no item. The format carries only the family, so the size and style stay as
    // they were.
    if (m_showingSelection || index < 0)
        return;
    QTextCharFormat format;
    format.setFontFamilies({fontBox->itemText(index)});
    applyToTarget(format);
}

void CardTextEditor::applyFontSize(const QString& text)
{
    if (m_showingSelection)
        return;
    const std::optional<int> size = fontSizeOf(text);
    if (!size)
        return; // half-typed; checked when the typing ends
    QTextCharFormat format;
    format.setFontPointSize(*size);
    applyToTarget(format);
}

void CardTextEditor::checkFontSize()
{
    // A valid size was already applied keystroke by keystroke, so only invalid text needs handling
    // here.
    if (fontSizeOf(fontSizeBox->text()))
        return;
    m_services.dialogs.warn(QStringLiteral("Zelvora"),
                            QStringLiteral("\"%1\" não é um tamanho de fonte válido: informe um "
                                           "número inteiro de 1 a %2.")
                                .arg(fontSizeBox->text())
                                .arg(largestRtfFontSize));
    showSelectionFormat(); // the box shows the size that stayed
}

void CardTextEditor::toggleBold()
{
    applyStyleButton([this](QTextCharFormat& format) {
        // Normal is set explicitly, so unchecking removes bold instead of leaving the weight
        // untouched by the merge.
        format.setFontWeight(boldButton->isChecked() ? QFont::Bold : QFont::Normal);
    });
}

void CardTextEditor::toggleItalic()
{
    applyStyleButton(
        [this](QTextCharFormat& format) { format.setFontItalic(italicButton->isChecked()); });
}

void CardTextEditor::toggleUnderline()
{
    applyStyleButton(
        [this](QTextCharFormat& format) { format.setFontUnderline(underlineButton->isChecked()); });
}

// A style button pressed by the user; not when it only shows the selection's style.
void CardTextEditor::applyStyleButton(const std::function<void(QTextCharFormat&)>& setStyle)
{
    if (m_showingSelection)
        return;
    // A fresh format holds just the one property that setStyle sets, so the merge leaves every
    // other attribute alone.
    QTextCharFormat format;
    setStyle(format);
    applyToTarget(format);
}

void CardTextEditor::alignParagraph()
{
    if (m_showingSelection)
        return;
    // Any sender other than the centre and right buttons means left. The merge applies to every
    // paragraph the selection touches.
    Qt::Alignment alignment = Qt::AlignLeft;
    if (sender() == alignCentreButton)
        alignment = Qt::AlignHCenter;
    else if (sender() == alignRightButton)
        alignment = Qt::AlignRight;
    QTextBlockFormat format;
    format.setAlignment(alignment);
    textBox->textCursor().mergeBlockFormat(format);
}

void CardTextEditor::toggleBullets()
{
    if (m_showingSelection)
        return;
    QTextCursor cursor = textBox->textCursor();
    // When checked, the paragraphs become a disc-bulleted list one indent level in.
    if (bulletsButton->isChecked()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        cursor.createList(list);
        return;
    }
    const QTextDocument* document = textBox->document();
    // When unchecked, each paragraph from the selection's first block through its last leaves its
    // list and keeps its text. The loop stops at the last block, so blocks after the selection are
    // untouched, and the edit block makes all the removals one undo step.
    QTextBlock last = document->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock b = document->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        if (QTextList* list = b.textList())
            list->remove(b);
        if (b == last)
            break;
    }
    cursor.endEditBlock();
}

void CardTextEditor::chooseFont()
{
    // An empty result means the dialog was cancelled, and nothing is applied.
    // FontPropertiesSpecifiedOnly carries only the properties the chosen font specifies. Either
    // way the tool bar is refreshed and focus returns to the text box.
    const std::optional<QFont> chosen = m_services.dialogs.chooseFont(selectionFont());
    if (chosen) {
        QTextCharFormat format;
        format.setFont(*chosen, QTextCharFormat::FontPropertiesSpecifiedOnly);
        applyToTarget(format);
    }
    showSelectionFormat();
    textBox->setFocus();
}

void CardTextEditor::chooseTextColour()
{
    // This works as for the font. The refresh also redraws the colour command's picture in the
    // colour now at the caret.
    const std::optional<QColor> chosen = m_services.dialogs.chooseColor(selectionColour());
    if (chosen) {
        QTextCharFormat format;
        format.setForeground(*chosen);
        applyToTarget(format);
    }
    showSelectionFormat();
    textBox->setFocus();
}

// --- the ruler's markers ---

void CardTextEditor::takeIndentFromMarker(RulerMarker* marker, int grab)
{
    // Any marker other than the first-line and left markers is taken as the right one.
    if (marker == ruler->firstIndentMarker)
        takeFirstLineIndent(grab);
    else if (marker == ruler->leftIndentMarker)
        takeLeftIndent(grab);
    else
        takeRightIndent(grab);
}

// The other lines stay where they were: the left marker, which did not move, is taken again.
void CardTextEditor::takeFirstLineIndent(int grab)
{
    // Example, with both markers at left 2 and grab 5: dropping the first marker at 18 gives first
    // = toPoints(17) = 12. takeLeftIndent then reads left = toPoints(1) - 12 = -12, so the other
    // lines stay at 0.
    RulerIndents indents = indentsOf(textBox->textCursor().blockFormat());
    indents.first = firstIndentAt(ruler->firstIndentMarker->x(), grab);
    applyIndents(indents);
    takeLeftIndent(grab);
}

void CardTextEditor::takeLeftIndent(int grab)
{
    RulerIndents indents = indentsOf(textBox->textCursor().blockFormat());
    // left is measured against the stored first indent, since the ruler keeps it relative to the
    // first line. The refresh then moves the markers to the indents as stored, so a marker dragged
    // past the gutter snaps back to zero.
    indents.left = leftIndentAt(ruler->leftIndentMarker->x(), grab, indents.first);
    applyIndents(indents);
    showSelectionFormat();
}

void CardTextEditor::takeRightIndent(int grab)
{
    RulerIndents indents = indentsOf(textBox->textCursor().blockFormat());
    // The right indent is counted back from the ruler's right end, so the current width is passed.
    indents.right = rightIndentAt(ruler->width(), ruler->rightIndentMarker->x(), grab);
    applyIndents(indents);
    showSelectionFormat();
}

void CardTextEditor::applyIndents(const RulerIndents& indents)
{
    // withIndents clamps negative indents to zero before the paragraphs at the cursor take them.
    textBox->textCursor().mergeBlockFormat(withIndents(indents));
}

} // namespace zelvora
