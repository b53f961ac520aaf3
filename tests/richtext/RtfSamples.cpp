/*
 * Builds the named sample documents used for round trips. Small helpers make character and block
 * formats that set only the properties they are given, each builder writes into the QTextDocument
 * it receives from its start through a QTextCursor, and sampleDocuments pairs each builder with a
 * name in a list built once. Between them the samples cover characters, escapes, styles, sizes,
 * colours, alignment, margins, lists and empty paragraphs.
 */
#include "RtfTestSupport.h"

#include <QTextCursor>
#include <QTextList>

namespace {

// Only family and size are set, so every other property stays unset and resolves from the
// document's default font.
QTextCharFormat chars(const char* family, qreal points)
{
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(family)});
    format.setFontPointSize(points);
    return format;
}

// All four properties are set even when false, so a plain run carries normal weight and no
// decoration explicitly instead of inheriting them.
QTextCharFormat styled(bool bold, bool italic, bool underline, bool strike)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    format.setFontStrikeOut(strike);
    return format;
}

// An invalid QColor leaves that brush unset, so a run can have a foreground only, a background
// only, or both.
QTextCharFormat coloured(QColor foreground, QColor background)
{
    QTextCharFormat format;
    if (foreground.isValid())
        format.setForeground(foreground);
    if (background.isValid())
        format.setBackground(background);
    return format;
}

QTextBlockFormat aligned(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    return format;
}

// A negative indent, as the second paragraph of indents() uses, moves the first line left of the
// margin.
QTextBlockFormat margins(qreal left, qreal right, qreal indent, qreal top, qreal bottom)
{
    QTextBlockFormat format;
    format.setLeftMargin(left);
    format.setRightMargin(right);
    format.setTextIndent(indent);
    format.setTopMargin(top);
    format.setBottomMargin(bottom);
    return format;
}

// Paragraphs given as texts; the first fills the document's first block.
void paragraphs(QTextDocument& document, const QStringList& texts)
{
    // The cursor starts inside the first block and insertBlock runs only between texts, so N texts
    // give N blocks; {"", ""} gives two empty blocks.
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(texts.at(i));
    }
}

void accents(QTextDocument& d)
{
    // Letters with accents, typographic quotes, a dash and other characters outside ASCII, all in
    // one paragraph.
    paragraphs(d, {QString::fromUtf8("Prêmio: ação, São José — “aspas” ‘simples’ € ½ ü Ç ß")});
}

void beyondCodePage(QTextDocument& d)
{
    // Characters outside Windows-1252, among them ones outside the Basic Multilingual Plane that
    // QString holds as surrogate pairs; the last is alone in its own paragraph.
    paragraphs(d, {QString::fromUtf8("Ω → 😀 中文 ☃ ő"), QString::fromUtf8("𝄞")});
}

void bracesAndBackslashes(QTextDocument& d)
{
    // RTF syntax as plain text: braces, backslashes and control words that must read back as the
    // same characters.
    paragraphs(d, {QStringLiteral(R"({\rtf1 \par} \\ {} \'41 \u65? ; }{)")});
}

void tabsAndBreaks(QTextDocument& d)
{
    // Tab, line separator U+2028, no-break space and non-breaking hyphen, ending with a tab and a
    // line separator.
    paragraphs(d, {QStringLiteral("a\tb\u2028c\u00A0d\u2011e\t\u2028")});
}

// Each run sets all four styles, so neighbouring runs differ only in the ones named.
void styles(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText("plain ", styled(false, false, false, false));
    c.insertText("bold ", styled(true, false, false, false));
    c.insertText("italic ", styled(false, true, false, false));
    c.insertText("both ", styled(true, true, false, false));
    c.insertText("under ", styled(false, false, true, false));
    c.insertText("struck ", styled(false, false, false, true));
    c.insertText("all", styled(true, true, true, true));
}

// Four runs of different family and size, one of them the fractional 10.5 pt.
void sizesAndFamilies(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText("oito ", chars("DejaVu Sans", 8));
    c.insertText("quatorze ", chars("Liberation Serif", 14));
    c.insertText("meio ", chars("Courier New", 10.5));
    c.insertText(QString::fromUtf8("grandão"), chars("Liberation Serif", 36));
}

// The last run repeats the first one's format with other runs between, so it must stay its own run
// rather than be merged with the first.
void colours(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText("vermelho ", coloured(QColor(192, 0, 0), QColor()));
    c.insertText("fundo ", coloured(QColor(0x12, 0x34, 0x56), QColor(255, 255, 0)));
    c.insertText(QString::fromUtf8("só fundo "), coloured(QColor(), QColor(0, 255, 0)));
    c.insertText("vermelho de novo", coloured(QColor(192, 0, 0), QColor()));
}

void alignments(QTextDocument& d)
{
    QTextCursor c(&d);
    // setBlockFormat changes the existing first block; the later blocks take their format from
    // insertBlock.
    c.setBlockFormat(aligned(Qt::AlignLeft));
    c.insertText("esquerda");
    c.insertBlock(aligned(Qt::AlignHCenter));
    c.insertText("centro");
    c.insertBlock(aligned(Qt::AlignRight));
    c.insertText("direita");
    c.insertBlock(aligned(Qt::AlignJustify));
    c.insertText("justificado");
}

void indents(QTextDocument& d)
{
    QTextCursor c(&d);
    // Left 96, right 48 and first-line indent 24; the next paragraph's indent of -30 equals its
    // left margin, so its first line starts at the edge, and the last sets only space above and
    // below.
    c.setBlockFormat(margins(96, 48, 24, 0, 0));
    c.insertText("recuos");
    c.insertBlock(margins(30, 0, -30, 0, 0));
    c.insertText("deslocado");
    c.insertBlock(margins(0, 0, 0, 12, 6));
    c.insertText(QString::fromUtf8("espaço antes e depois"));
}

// insertList adds a new block as the first item of a new list; "meio" gets a default block format
// and so leaves the disc list, then a decimal list of two items and a second disc list follow.
void lists(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText("antes");
    c.insertList(QTextListFormat::ListDisc);
    c.insertText("um");
    c.insertBlock();
    c.insertText("dois");
    c.insertBlock(QTextBlockFormat());
    c.insertText("meio");
    c.insertList(QTextListFormat::ListDecimal);
    c.insertText("primeiro");
    c.insertBlock();
    c.insertText("segundo");
    c.insertList(QTextListFormat::ListDisc);
    c.insertText("outra lista");
    // The current format is copied so the block stays in its list while only the left margin
    // changes.
    QTextBlockFormat shifted = c.blockFormat();
    shifted.setLeftMargin(20);
    c.setBlockFormat(shifted);
}

void emptyInTheMiddle(QTextDocument& d)
{
    // An empty paragraph between two with text.
    paragraphs(d, {"A", "", "B"});
}

void emptyAtTheEnd(QTextDocument& d)
{
    // A trailing empty paragraph after text.
    paragraphs(d, {"A", ""});
}

void onlyEmpty(QTextDocument& d)
{
    // Two paragraphs that are both empty.
    paragraphs(d, {"", ""});
}

// The document is left with its single empty block.
void emptyDocument(QTextDocument&) {}

} // namespace

// Built on the first call and returned by reference from then on; the names label the round-trip
// cases.
const QList<SampleDocument>& sampleDocuments()
{
    static const QList<SampleDocument> samples = {
        {"acentos", accents},
        {"fora do 1252", beyondCodePage},
        {"chaves e barras", bracesAndBackslashes},
        {"tabs e quebras", tabsAndBreaks},
        {"estilos", styles},
        {"tamanhos e famílias", sizesAndFamilies},
        {"cores", colours},
        {"alinhamentos", alignments},
        {"recuos e espaços", indents},
        {"listas", lists},
        {"vazio no meio", emptyInTheMiddle},
        {"vazio no fim", emptyAtTheEnd},
        {"só vazios", onlyEmpty},
        {"documento vazio", emptyDocument},
    };
    return samples;
}
