// The card text editor: the tool bar, the text attributes and the selection.
#include "remain.h"

#include "EditorBars.h"
#include "Rtf.h"
#include "RulerScale.h"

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
#include <optional>

namespace zelvora {

namespace {

// A font size as typed: a whole number of points that RTF can hold.
std::optional<int> fontSizeOf(const QString& text)
{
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
    const int blockStart = cursor.block().position();
    cursor.setPosition(blockStart + start);
    cursor.setPosition(blockStart + end, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

QToolButton* TFormEdit::toolButton(const char* name, const QString& hint, const QIcon& icon,
                                   bool checkable)
{
    auto* button = new QToolButton(StandardToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleName(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    StandardToolBar->addWidget(button);
    return button;
}

void TFormEdit::createToolBar()
{
    StandardToolBar = addToolBar(QStringLiteral("Barra de ferramentas"));
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setMovable(false);
    StandardToolBar->setIconSize(QSize(16, 16));
    const auto commandButton = [this](const char* name, QAction* command, const QIcon& icon) {
        command->setIcon(icon);
        QToolButton* b = toolButton(name, command->toolTip(), icon, false);
        b->setDefaultAction(command);
        return b;
    };
    QStyle* s = style();
    commandButton("ToolButton1", FileNewCmd, s->standardIcon(QStyle::SP_FileIcon));
    commandButton("OpenButton", FileOpenCmd, s->standardIcon(QStyle::SP_DialogOpenButton));
    commandButton("SaveButton", FileSaveCmd, s->standardIcon(QStyle::SP_DialogSaveButton));
    commandButton("PrintButton", FilePrintCmd, printIcon());
    StandardToolBar->addSeparator();
    commandButton("UndoButton", EditUndoCmd, s->standardIcon(QStyle::SP_ArrowBack));
    StandardToolBar->addSeparator();

    createFontBoxes();
    createStyleButtons();
}

void TFormEdit::createFontBoxes()
{
    FontName = new QComboBox(StandardToolBar);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(false);
    FontName->setMaxVisibleItems(10);
    FontName->setMinimumContentsLength(18);
    FontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FontName->setToolTip(QStringLiteral("Seleção de fonte"));
    FontName->setStatusTip(FontName->toolTip());
    FontName->setAccessibleName(QStringLiteral("Fonte"));
    StandardToolBar->addWidget(FontName);
    connect(FontName, &QComboBox::activated, this, &TFormEdit::FontNameChange);

    FontSize = new QLineEdit(StandardToolBar);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setFixedWidth(32);
    FontSize->setToolTip(QStringLiteral("Tamanho da fonte"));
    FontSize->setStatusTip(FontSize->toolTip());
    FontSize->setAccessibleName(QStringLiteral("Tamanho da fonte"));
    StandardToolBar->addWidget(FontSize);
    connect(FontSize, &QLineEdit::textEdited, this, &TFormEdit::FontSizeChange);
    connect(FontSize, &QLineEdit::editingFinished, this, &TFormEdit::FontSizeExit);
    UpDown1 = new TUpDown(StandardToolBar);
    StandardToolBar->addWidget(UpDown1);
    connect(UpDown1, &TUpDown::stepped, this, [this](int step) {
        const int size = fontSizeOf(FontSize->text()).value_or(qRound(selectionFont().pointSizeF()));
        FontSize->setText(QString::number(std::clamp(size + step, 1, largestRtfFontSize)));
        FontSizeChange(FontSize->text());
    });
    StandardToolBar->addSeparator();
}

void TFormEdit::createStyleButtons()
{
    BoldButton = toolButton("BoldButton", QStringLiteral("Negrito"), textStyleIcon(QStringLiteral("N"), 0), true);
    ItalicButton = toolButton("ItalicButton", QStringLiteral("Itálico"), textStyleIcon(QStringLiteral("I"), 1), true);
    UnderlineButton = toolButton("UnderlineButton", QStringLiteral("Sublinhado"),
                                 textStyleIcon(QStringLiteral("S"), 2), true);
    connect(BoldButton, &QToolButton::clicked, this, &TFormEdit::BoldButtonClick);
    connect(ItalicButton, &QToolButton::clicked, this, &TFormEdit::ItalicButtonClick);
    connect(UnderlineButton, &QToolButton::clicked, this, &TFormEdit::UnderlineButtonClick);
    // Its picture, the command's, shows the colour at the caret.
    TextColourButton = toolButton("TextColourButton", TextColourCmd->toolTip(), {}, false);
    TextColourButton->setDefaultAction(TextColourCmd);
    StandardToolBar->addSeparator();

    LeftAlign = toolButton("LeftAlign", QStringLiteral("Alinhar a esquerda"), alignmentIcon(Qt::AlignLeft), true);
    CenterAlign = toolButton("CenterAlign", QStringLiteral("Centralizar"), alignmentIcon(Qt::AlignHCenter), true);
    RightAlign = toolButton("RightAlign", QStringLiteral("Alinhar a direita"), alignmentIcon(Qt::AlignRight), true);
    auto* alignment = new QButtonGroup(this);
    alignment->setObjectName(QStringLiteral("AlignmentGroup"));
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign}) {
        alignment->addButton(b);
        connect(b, &QToolButton::clicked, this, &TFormEdit::AlignButtonClick);
    }
    StandardToolBar->addSeparator();
    BulletsButton = toolButton("BulletsButton", QStringLiteral("Tópicos"), bulletsIcon(), true);
    connect(BulletsButton, &QToolButton::clicked, this, &TFormEdit::BulletsButtonClick);
}

QFont TFormEdit::selectionFont() const
{
    return Editor->currentCharFormat().font().resolve(Editor->document()->defaultFont());
}

QColor TFormEdit::selectionColour() const
{
    const QBrush brush = Editor->currentCharFormat().foreground();
    return brush.style() == Qt::NoBrush ? Editor->palette().color(QPalette::Text) : brush.color();
}

void TFormEdit::setDefaultFont(const QFont& font)
{
    // The control hands its own font to the document whenever it changes, so both move together.
    Editor->setFont(font);
    Editor->document()->setDefaultFont(font);
}

// As word processors do. Text read from a file carries every attribute itself, so a change of
// the document's defaults would show nowhere.
void TFormEdit::applyToTarget(const QTextCharFormat& format)
{
    QTextCursor cursor = Editor->textCursor();
    if (!cursor.hasSelection())
        cursor = wordAround(cursor);
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    else
        Editor->mergeCurrentCharFormat(format);
}

void TFormEdit::SelectionChange()
{
    FUpdating = true;
    const QTextCursor cursor = Editor->textCursor();
    const QTextBlockFormat block = cursor.blockFormat();
    placeRulerMarkers();
    const QFont font = selectionFont();
    BoldButton->setChecked(font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    BulletsButton->setChecked(cursor.currentList() != nullptr);
    FontSize->setText(QString::number(qRound(font.pointSizeF())));
    const int index = FontName->findText(font.family(), Qt::MatchFixedString);
    FontName->setCurrentIndex(index);
    FontName->setPlaceholderText(font.family()); // a font this computer lacks is still named
    TextColourCmd->setIcon(textColourIcon(selectionColour()));

    pressAlignmentButton(block.alignment());
    showCaretPosition();
    FUpdating = false;
}

// From the paragraph's indents, at the ruler's width: called again whenever that changes, as it
// does when the window is first laid out.
void TFormEdit::placeRulerMarkers()
{
    if (FDragging)
        return;
    const MarkerLefts markers = markerLefts(indentsOf(Editor->textCursor().blockFormat()), Ruler->width());
    Ruler->FirstInd->move(markers.first, Ruler->FirstInd->y());
    Ruler->LeftInd->move(markers.left, Ruler->LeftInd->y());
    Ruler->RightInd->move(markers.right, Ruler->RightInd->y());
}

void TFormEdit::pressAlignmentButton(Qt::Alignment alignment)
{
    QToolButton* pressed = LeftAlign;
    if (alignment & Qt::AlignHCenter)
        pressed = CenterAlign;
    else if (alignment & Qt::AlignRight)
        pressed = RightAlign;
    else if ((alignment & Qt::AlignJustify) == Qt::AlignJustify)
        pressed = nullptr; // justified: none of the three
    QButtonGroup* group = LeftAlign->group();
    group->setExclusive(false);
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
        b->setChecked(b == pressed);
    group->setExclusive(true);
}

void TFormEdit::FontNameChange(int index)
{
    if (FUpdating || index < 0)
        return;
    QTextCharFormat format;
    format.setFontFamilies({FontName->itemText(index)});
    applyToTarget(format);
}

void TFormEdit::FontSizeChange(const QString& text)
{
    if (FUpdating)
        return;
    const std::optional<int> size = fontSizeOf(text);
    if (!size)
        return; // half-typed; checked when the typing ends
    QTextCharFormat format;
    format.setFontPointSize(*size);
    applyToTarget(format);
}

void TFormEdit::FontSizeExit()
{
    if (fontSizeOf(FontSize->text()))
        return;
    m_services.dialogs.warn(QStringLiteral("Zelvora"),
                            QStringLiteral("\"%1\" não é um tamanho de fonte válido: informe um "
                                           "número inteiro de 1 a %2.")
                                .arg(FontSize->text())
                                .arg(largestRtfFontSize));
    SelectionChange(); // the box shows the size that stayed
}

void TFormEdit::BoldButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    applyToTarget(format);
}

void TFormEdit::ItalicButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontItalic(ItalicButton->isChecked());
    applyToTarget(format);
}

void TFormEdit::UnderlineButtonClick()
{
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontUnderline(UnderlineButton->isChecked());
    applyToTarget(format);
}

void TFormEdit::AlignButtonClick()
{
    if (FUpdating)
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (sender() == CenterAlign)
        alignment = Qt::AlignHCenter;
    else if (sender() == RightAlign)
        alignment = Qt::AlignRight;
    QTextBlockFormat format;
    format.setAlignment(alignment);
    Editor->textCursor().mergeBlockFormat(format);
}

void TFormEdit::BulletsButtonClick()
{
    if (FUpdating)
        return;
    QTextCursor cursor = Editor->textCursor();
    if (BulletsButton->isChecked()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        cursor.createList(list);
        return;
    }
    const QTextDocument* document = Editor->document();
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

void TFormEdit::SelectFont()
{
    const std::optional<QFont> chosen = m_services.dialogs.chooseFont(selectionFont());
    if (chosen) {
        QTextCharFormat format;
        format.setFont(*chosen, QTextCharFormat::FontPropertiesSpecifiedOnly);
        applyToTarget(format);
    }
    SelectionChange();
    Editor->setFocus();
}

void TFormEdit::chooseTextColour()
{
    const std::optional<QColor> chosen = m_services.dialogs.chooseColor(selectionColour());
    if (chosen) {
        QTextCharFormat format;
        format.setForeground(*chosen);
        applyToTarget(format);
    }
    SelectionChange();
    Editor->setFocus();
}

} // namespace zelvora
