/*
 * Reads the words inside the font, colour, list, list override and old list destinations into the
 * content's tables. Each entry builds up in parser members across several tokens and is committed
 * when something ends it: a ';' or the group's close for fonts, a ';' for colours. List and
 * override entries are stored again at every \levelnfc, \listid or \ls, so the values read last
 * are the ones kept, whatever order the words come in.
 */
#include "RtfParser.h"

#include "RtfText.h"

#include <algorithm>

namespace zelvora::rtf {
namespace {

// More levels than any list offers are counted but not stored.
constexpr int kMaxListLevels = 9;

} // namespace

void RtfParser::tableWord(Word word, const Token& token)
{
    // Dispatches on the innermost group's destination; body words never reach this point.
    switch (top().destination) {
    case Destination::FontTable: fontTableWord(word, token); break;
    case Destination::ColourTable: colourTableWord(word, token); break;
    case Destination::ListTable: listTableWord(word, token); break;
    case Destination::ListOverrides: listOverrideWord(word, token); break;
    case Destination::OldList: oldListWord(word); break;
    default: break;
    }
}

// Both {\f0 Name;}{\f1 Name;} and \f0 Name;\f1 Name; forms.
void RtfParser::fontTableWord(Word word, const Token& token)
{
    if (word != Word::Font)
        return;
    // In the run-together form a new \f is what ends the previous entry, so its name must be
    // stored under the old number before the number changes.
    commitFontName();
    m_fontNumber = token.hasParam ? token.param : 0;
}

void RtfParser::commitFontName()
{
    // Nothing read since the last commit, so a second ';' or a group close straight after one adds
    // nothing.
    if (m_fontName.isEmpty())
        return;
    const QString name = cleanFontName(m_fontName);
    // A name that cleans down to nothing, such as one made only of spaces, is not stored.
    if (!name.isEmpty())
        m_content.fonts.insert(m_fontNumber, name);
    // Cleared whether or not the name was stored, so it cannot leak into the next entry.
    m_fontName.clear();
}

void RtfParser::colourTableWord(Word word, const Token& token)
{
    // Components are held to 0..255, e.g. \red300 gives 255 and \green-5 gives 0.
    const int value = std::clamp(token.hasParam ? token.param : 0, 0, 255);
    switch (word) {
    case Word::Red: m_red = value; break;
    case Word::Green: m_green = value; break;
    case Word::Blue: m_blue = value; break;
    default: return;
    }
    // Any component marks the entry as set, so "\red0;" gives black rather than the automatic
    // colour.
    m_colourSet = true;
}

// An entry without any component (usually the first, ";") is the automatic colour.
void RtfParser::commitColour()
{
    // Every ';' appends exactly one entry, keeping each colour's position equal to the number \cf
    // and \cb use for it.
    if (m_colourSet)
        m_content.colours.append(QColor(m_red, m_green, m_blue));
    else
        m_content.colours.append(std::nullopt);
    m_red = m_green = m_blue = 0;
    m_colourSet = false;
}

void RtfParser::listTableWord(Word word, const Token& token)
{
    const int value = token.hasParam ? token.param : 0;
    switch (word) {
    case Word::List:
        // \list starts a new list, so levels and id from the previous list do not carry over.
        m_levelFormats.clear();
        m_levelCount = 0;
        m_listId.reset();
        break;
    case Word::ListLevel:
        // Every level is counted, but only the first nine get a slot; from the tenth on, \levelnfc
        // finds a count above kMaxListLevels and leaves the ninth level's format alone.
        if (++m_levelCount <= kMaxListLevels)
            m_levelFormats.append(0); // RTF's default number format is decimal
        break;
    case Word::LevelFormat:
        if (!m_levelFormats.isEmpty() && m_levelCount <= kMaxListLevels)
            m_levelFormats.back() = value;
        // Storing at each change lets \listid come before or after the levels; storeList does
        // nothing until the id is known.
        storeList();
        break;
    case Word::ListId:
        m_listId = value;
        storeList();
        break;
    default:
        break;
    }
}

void RtfParser::storeList()
{
    // Stores the formats read so far under the id; a later call for the same list stores them
    // again with any further levels.
    if (m_listId)
        m_content.listLevelFormats.insert(*m_listId, m_levelFormats);
}

void RtfParser::listOverrideWord(Word word, const Token& token)
{
    const int value = token.hasParam ? token.param : 0;
    switch (word) {
    case Word::ListOverride:
        m_overrideListId.reset();
        m_overrideNumber.reset();
        break;
    case Word::ListId:
        m_overrideListId = value;
        storeOverride();
        break;
    case Word::ListNumber:
        m_overrideNumber = value;
        storeOverride();
        break;
    default:
        break;
    }
}

void RtfParser::storeOverride()
{
    // Both halves are needed; the entry maps the override number to the list id, e.g. \listid5
    // then \ls2 gives 2 to 5.
    if (m_overrideListId && m_overrideNumber)
        m_content.listOverrides.insert(*m_overrideNumber, *m_overrideListId);
}

void RtfParser::oldListWord(Word word)
{
    // The last of these words seen wins; closeGroup hands the kind to the enclosing group's
    // paragraph when the old-list group ends.
    if (word == Word::OldListBullet)
        m_oldList = ListKind::Bullet;
    else if (word == Word::OldListBody)
        m_oldList = ListKind::Decimal;
}

} // namespace zelvora::rtf
