#include "Rtf.h"

#include "RtfEscape.h"
#include "RtfRunStyle.h"
#include "RtfText.h"
#include "RtfUnits.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace zelvora {
namespace {

using namespace rtf;

// Hanging indent of a list item: its marker sits a quarter inch left of the text.
constexpr int kListMarkerTwips = 360;

QByteArray number(int value)
{
    return QByteArray::number(value);
}

const char* alignmentWord(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}

// The \pn style of a numbered list; nullptr for bullets.
const char* numberingWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return "\\pndec";
    case QTextListFormat::ListLowerAlpha: return "\\pnlcltr";
    case QTextListFormat::ListUpperAlpha: return "\\pnucltr";
    case QTextListFormat::ListLowerRoman: return "\\pnlcrm";
    case QTextListFormat::ListUpperRoman: return "\\pnucrm";
    default: return nullptr;
    }
}

struct Run {
    RunStyle style;
    QString text;
};

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : m_document(document), m_defaultFont(document.defaultFont())
    {
        fontIndex(cleanFontName(m_defaultFont.family())); // \f0, the \deff font
    }

    QByteArray write();

private:
    void writeBlock(const QTextBlock& block);
    void writeParagraphFormat(const QTextBlock& block);
    void writeListMarker(const QTextList& list);
    void writeRun(const Run& run);
    QList<Run> runsOf(const QTextBlock& block) const;
    QByteArray header() const;
    int fontIndex(const QString& family);
    int colourIndex(QRgb colour);

    const QTextDocument& m_document;
    QFont m_defaultFont;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndex;
    QHash<const QTextList*, int> m_listItems; // items written so far
    QByteArray m_body;
};

QByteArray Writer::write()
{
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        writeBlock(block);
    return header() + m_body + "}";
}

// Every block ends with \par, the last one too: the reader makes a paragraph of text after the
// last \par only when there is some, so block counts survive a round trip either way.
void Writer::writeBlock(const QTextBlock& block)
{
    writeParagraphFormat(block);
    if (const QTextList* list = block.textList())
        writeListMarker(*list);
    // The paragraph mark's font gives an empty paragraph its height in other programs.
    const RunStyle mark = runStyle(block.charFormat(), m_defaultFont);
    m_body += "\\plain\\f" + number(fontIndex(mark.family)) + "\\fs" + number(mark.halfPoints);
    for (const Run& run : runsOf(block))
        writeRun(run);
    m_body += "\\par\n";
}

void Writer::writeParagraphFormat(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextList* list = block.textList();
    const qreal indents = qreal(format.indent()) + (list ? list->format().indent() : 0);
    const int left = pixelsToTwips(format.leftMargin() + indents * m_document.indentWidth(), 0);
    const int first = list ? -std::min(kListMarkerTwips, left)
                           : pixelsToTwips(format.textIndent(), -kMaxTwips);
    m_body += "\\pard";
    m_body += alignmentWord(format.alignment());
    m_body += "\\li" + number(left) + "\\ri" + number(pixelsToTwips(format.rightMargin(), 0));
    m_body += "\\fi" + number(first);
    if (const int before = pixelsToTwips(format.topMargin(), 0))
        m_body += "\\sb" + number(before);
    if (const int after = pixelsToTwips(format.bottomMargin(), 0))
        m_body += "\\sa" + number(after);
}

// The marker both ways: \pn for programs that number paragraphs themselves, \pntext for those
// that only show text.
void Writer::writeListMarker(const QTextList& list)
{
    const char* numbering = numberingWord(list.format().style());
    if (!numbering) {
        m_body += "{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}";
        return;
    }
    // Counted here: QTextList::itemNumber searches the whole list for each item.
    const int item = ++m_listItems[&list];
    m_body += "{\\pntext\\f0 " + number(item) + ".\\tab}{\\*\\pn\\pnlvlbody";
    m_body += numbering;
    m_body += "\\pnstart1\\pnindent0{\\pntxta .}}";
}

// The block's text by format as written, neighbours that write alike joined and characters
// the writer drops left out, so the output depends on what shows and not on how Qt split it.
QList<Run> Writer::runsOf(const QTextBlock& block) const
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString text = keptText(fragment.text());
        if (text.isEmpty())
            continue;
        RunStyle style = runStyle(fragment.charFormat(), m_defaultFont);
        if (!runs.isEmpty() && runs.back().style == style)
            runs.back().text += text;
        else
            runs.append(Run{std::move(style), text});
    }
    return runs;
}

void Writer::writeRun(const Run& run)
{
    const RunStyle& s = run.style;
    m_body += "{\\f" + number(fontIndex(s.family)) + "\\fs" + number(s.halfPoints);
    if (s.bold)
        m_body += "\\b";
    if (s.italic)
        m_body += "\\i";
    if (s.underline)
        m_body += "\\ul";
    if (s.strike)
        m_body += "\\strike";
    if (s.foreground)
        m_body += "\\cf" + number(colourIndex(*s.foreground));
    if (s.background)
        m_body += "\\highlight" + number(colourIndex(*s.background));
    m_body += ' ';
    appendEscaped(m_body, run.text);
    m_body += '}';
}

QByteArray Writer::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + number(int(i)) + "\\fnil\\fcharset0 ";
        appendEscaped(out, m_fonts.at(i), EscapeContext::FontName);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (QRgb c : m_colours)
        out += "\\red" + number(qRed(c)) + "\\green" + number(qGreen(c)) + "\\blue" +
               number(qBlue(c)) + ";";
    out += "}\n";
    return out;
}

int Writer::fontIndex(const QString& family)
{
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.cend())
        return *it;
    m_fonts.append(family);
    return m_fontIndex[family] = int(m_fonts.size() - 1);
}

// Colour table indices start at 1: entry 0 is the automatic colour.
int Writer::colourIndex(QRgb colour)
{
    const auto it = m_colourIndex.constFind(colour);
    if (it != m_colourIndex.cend())
        return *it;
    m_colours.append(colour);
    return m_colourIndex[colour] = int(m_colours.size());
}

} // namespace

QByteArray writeRtf(const QTextDocument& document)
{
    return Writer(document).write();
}

} // namespace zelvora
