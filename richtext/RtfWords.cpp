/*
 * Maps RTF control word names to the Word values the reader acts on. makeWords builds one hash
 * table from a literal list of pairs, then adds in bulk the destination names to skip and every
 * underline style. lookupWord builds that table on its first call and answers every later call
 * from it. A name the table lacks comes back as Word::Unknown, and a lookup matches the whole name
 * exactly, case included.
 */
#include "RtfWords.h"

#include <unordered_map>

namespace zelvora::rtf {
namespace {

using WordMap = std::unordered_map<std::string_view, Word>;

// Keys are string_views into string literals, which live for the whole program, so the map's keys
// never outlive their characters.
void addSkipped(WordMap& map)
{
    // Destinations whose content is not text of the document (or is text we do not carry, such
    // as headers and footnotes), including the visible list markers that we rebuild ourselves.
    static constexpr std::string_view names[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "rsidtbl",
        "generator", "pgdsctbl", "revtbl", "filetbl", "shp", "shppict", "nonshppict",
        "bkmkstart", "bkmkend", "pntext", "listtext", "ftnsep", "ftnsepc", "aftnsep",
        "aftnsepc", "template", "xe", "tc", "txe", "do", "listpicture", "userprops",
        "docvar", "atnid", "atnauthor", "fontemb", "fontfile", "falt", "panose", "author",
        "title", "subject", "operator", "keywords", "comment", "doccomm", "company",
        "listname", "leveltext", "levelnumbers", "pgdsc", "mmathPr", "protusertbl",
    };
    // emplace leaves a key that is already present untouched, so a name also given in makeWords'
    // literal list keeps the word given there, as long as these bulk lists are added after it.
    for (std::string_view name : names)
        map.emplace(name, Word::SkippedDestination);
}

// Only the style names are listed here; ulnone, which turns underline off, is mapped on its own to
// UnderlineNone.
void addUnderlines(WordMap& map)
{
    // Every underline style shows as a plain underline.
    static constexpr std::string_view names[] = {
        "ul", "uld", "uldb", "ulw", "ulwave", "ulth", "uldash", "uldashd", "uldashdd",
        "ulhwave", "ulldash", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
        "ululdbwave",
    };
    for (std::string_view name : names)
        map.emplace(name, Word::Underline);
}

WordMap makeWords()
{
    // Several names share one word: li and lin both give LeftIndent, levelnfc and levelnfcn both
    // give LevelFormat, and highlight reads as Background just like cb.
    WordMap map = {
        {"fonttbl", Word::FontTable}, {"colortbl", Word::ColourTable},
        {"listtable", Word::ListTable}, {"listoverridetable", Word::ListOverrideTable},
        {"pn", Word::OldList}, {"upr", Word::UnicodePair}, {"ud", Word::UnicodeText},
        {"deff", Word::DefaultFont}, {"f", Word::Font}, {"red", Word::Red},
        {"green", Word::Green}, {"blue", Word::Blue}, {"list", Word::List},
        {"listlevel", Word::ListLevel}, {"levelnfc", Word::LevelFormat},
        {"levelnfcn", Word::LevelFormat}, {"listid", Word::ListId},
        {"listoverride", Word::ListOverride}, {"ls", Word::ListNumber},
        {"ilvl", Word::ListLevelNumber}, {"pnlvlblt", Word::OldListBullet},
        {"pnlvlbody", Word::OldListBody}, {"pnlvl", Word::OldListBody},
        {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}, {"tab", Word::Tab},
        {"line", Word::Line}, {"bullet", Word::Bullet}, {"endash", Word::EnDash},
        {"emdash", Word::EmDash}, {"lquote", Word::LeftQuote}, {"rquote", Word::RightQuote},
        {"ldblquote", Word::LeftDoubleQuote}, {"rdblquote", Word::RightDoubleQuote},
        {"enspace", Word::EnSpace}, {"emspace", Word::EmSpace},
        {"qmspace", Word::QuarterEmSpace},
        // Table cells have no structure here: each cell's text becomes a paragraph.
        {"par", Word::Par}, {"cell", Word::Par}, {"nestcell", Word::Par},
        {"pard", Word::Pard}, {"ql", Word::AlignLeft}, {"qc", Word::AlignCentre},
        {"qr", Word::AlignRight}, {"qj", Word::AlignJustify}, {"li", Word::LeftIndent},
        {"lin", Word::LeftIndent}, {"ri", Word::RightIndent}, {"rin", Word::RightIndent},
        {"fi", Word::FirstIndent}, {"sb", Word::SpaceBefore}, {"sa", Word::SpaceAfter},
        {"plain", Word::Plain}, {"fs", Word::FontSize}, {"b", Word::Bold},
        {"i", Word::Italic}, {"ulnone", Word::UnderlineNone}, {"strike", Word::Strike},
        {"striked", Word::Strike}, {"cf", Word::Foreground}, {"cb", Word::Background},
        {"highlight", Word::Background},
    };
    addSkipped(map);
    addUnderlines(map);
    return map;
}

} // namespace

Word lookupWord(std::string_view name)
{
    // A function-local static is built once, on the first lookup, with initialisation that C++
    // makes thread-safe, and it is kept for the life of the program.
    static const WordMap words = makeWords();
    const auto it = words.find(name);
    // For example "b" gives Bold, but "B" or "bold" gives Unknown.
    return it == words.end() ? Word::Unknown : it->second;
}

} // namespace zelvora::rtf
