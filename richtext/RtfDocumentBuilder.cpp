#include "RtfDocumentBuilder.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace zelvora::rtf {
namespace {

constexpr int kBulletFormat = 23;    // \levelnfc23
constexpr int kNoNumberFormat = 255; // \levelnfc255: a list level that shows nothing

// Qt's cost of adding an item grows with the list's length, and of a new format with the number
// of formats differing only in family; documents never come near these bounds.
constexpr int kMaxListItems = 1000;
constexpr qsizetype kMaxFamilies = 64;

ListKind kindOfLevelFormat(int format)
{
    if (format == kBulletFormat)
        return ListKind::Bullet;
    return format == kNoNumberFormat ? ListKind::None : ListKind::Decimal;
}

// The list a paragraph belongs to: its \ls list when the tables resolve it, else its \pn.
ListKind listKindOf(const RtfContent& content, const ParaProps& props)
{
    const auto override = content.listOverrides.constFind(props.listNumber);
    if (props.listNumber > 0 && override != content.listOverrides.cend()) {
        const QList<int> levels = content.listLevelFormats.value(*override);
        if (!levels.isEmpty()) {
            const ListKind kind =
                kindOfLevelFormat(levels.at(std::min<qsizetype>(props.listLevel, levels.size() - 1)));
            if (kind != ListKind::None)
                return kind;
        }
    }
    return props.oldStyleList;
}

// pandoc writes a bullet item as an ordinary paragraph starting "\bullet\tab".
bool takeBulletPrefix(QList<Run>& runs)
{
    QString start;
    for (const Run& run : runs) {
        start += run.text.left(2 - start.size());
        if (start.size() == 2)
            break;
    }
    if (start != QStringLiteral("\u2022\t"))
        return false;
    qsizetype drop = 2;
    while (drop > 0) {
        QString& text = runs.front().text;
        const qsizetype n = std::min(drop, text.size());
        text.remove(0, n);
        drop -= n;
        if (text.isEmpty())
            runs.removeFirst();
    }
    return true;
}

class Builder {
public:
    Builder(const RtfContent& content, QTextDocument& document)
        : m_content(content), m_cursor(&document),
          m_defaultFamily(document.defaultFont().family()), m_indentWidth(document.indentWidth())
    {
    }

    void add(const Paragraph& paragraph, bool first);

private:
    QTextBlockFormat blockFormat(const ParaProps& props, bool listed) const;
    QTextCharFormat charFormat(const CharProps& props);
    QString family(int font);
    QString tableFamily(int font) const;
    std::optional<QColor> colour(int index) const;
    void joinList(ListKind kind);

    const RtfContent& m_content;
    QTextCursor m_cursor;
    QString m_defaultFamily;
    qreal m_indentWidth;
    QSet<QString> m_families; // used so far, besides the document's own
    QTextList* m_list = nullptr;
    ListKind m_listKind = ListKind::None;
    int m_listItems = 0;
};

void Builder::add(const Paragraph& paragraph, bool first)
{
    QList<Run> runs = paragraph.runs;
    ListKind kind = listKindOf(m_content, paragraph.props);
    if (kind == ListKind::None && takeBulletPrefix(runs))
        kind = ListKind::Bullet;
    const QTextBlockFormat block = blockFormat(paragraph.props, kind != ListKind::None);
    QList<QTextCharFormat> formats; // the text's formats before the mark's: fonts count in order
    for (const Run& run : runs)
        formats.append(charFormat(run.props));
    const QTextCharFormat mark = charFormat(paragraph.mark);
    if (first) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(mark);
    } else {
        m_cursor.insertBlock(block, mark);
    }
    joinList(kind);
    for (qsizetype i = 0; i < runs.size(); ++i)
        m_cursor.insertText(runs.at(i).text, formats.at(i));
}

// Consecutive paragraphs of one kind of list form one list.
void Builder::joinList(ListKind kind)
{
    if (kind == ListKind::None) {
        m_list = nullptr;
    } else if (m_list && kind == m_listKind && m_listItems < kMaxListItems) {
        m_list->add(m_cursor.block());
        ++m_listItems;
    } else {
        QTextListFormat format;
        format.setStyle(kind == ListKind::Bullet ? QTextListFormat::ListDisc
                                                 : QTextListFormat::ListDecimal);
        format.setIndent(1);
        m_list = m_cursor.createList(format);
        m_listItems = 1;
    }
    m_listKind = kind;
}

QTextBlockFormat Builder::blockFormat(const ParaProps& props, bool listed) const
{
    QTextBlockFormat format;
    switch (props.alignment) {
    case Alignment::Left: format.setAlignment(Qt::AlignLeft); break;
    case Alignment::Centre: format.setAlignment(Qt::AlignHCenter); break;
    case Alignment::Right: format.setAlignment(Qt::AlignRight); break;
    case Alignment::Justify: format.setAlignment(Qt::AlignJustify); break;
    }
    const qreal left = twipsToPixels(props.leftTwips);
    // A list item's text sits one indent width right of its margin, where the RTF put it.
    format.setLeftMargin(listed ? std::max<qreal>(0, left - m_indentWidth) : left);
    format.setTextIndent(listed ? 0 : twipsToPixels(props.firstLineTwips));
    format.setRightMargin(twipsToPixels(props.rightTwips));
    format.setTopMargin(twipsToPixels(props.beforeTwips));
    format.setBottomMargin(twipsToPixels(props.afterTwips));
    return format;
}

QTextCharFormat Builder::charFormat(const CharProps& props)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family(props.font)});
    format.setFontPointSize(props.halfPoints / 2.0);
    format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(props.italic);
    format.setFontUnderline(props.underline);
    format.setFontStrikeOut(props.strike);
    if (const auto c = colour(props.foreground))
        format.setForeground(*c);
    if (const auto c = colour(props.background))
        format.setBackground(*c);
    return format;
}

// Past the bound on families, text takes the document's own family (the same on every read, so
// what is written reads back alike).
QString Builder::family(int font)
{
    const QString name = tableFamily(font);
    if (name == m_defaultFamily || m_families.contains(name))
        return name;
    if (m_families.size() >= kMaxFamilies)
        return m_defaultFamily;
    m_families.insert(name);
    return name;
}

// A missing font falls back to the \deff font, and that to the document's own.
QString Builder::tableFamily(int font) const
{
    auto it = m_content.fonts.constFind(font < 0 ? m_content.defaultFont : font);
    if (it == m_content.fonts.cend())
        it = m_content.fonts.constFind(m_content.defaultFont);
    return it == m_content.fonts.cend() ? m_defaultFamily : *it;
}

// Index 0, automatic entries and indices past the table leave the colour unset.
std::optional<QColor> Builder::colour(int index) const
{
    if (index <= 0 || index >= m_content.colours.size())
        return std::nullopt;
    return m_content.colours.at(index);
}

} // namespace

void buildDocument(const RtfContent& content, QTextDocument& document)
{
    const QFont defaultFont = document.defaultFont();
    const qreal indentWidth = document.indentWidth();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false); // also forgets the old history
    document.clear();
    document.setDefaultFont(defaultFont);
    document.setIndentWidth(indentWidth);
    // One edit block: a view showing the document lays it out once, not after every run.
    QTextCursor batch(&document);
    batch.beginEditBlock();
    Builder builder(content, document);
    for (qsizetype i = 0; i < content.paragraphs.size(); ++i)
        builder.add(content.paragraphs.at(i), i == 0);
    batch.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

} // namespace zelvora::rtf
