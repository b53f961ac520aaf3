/*
 * Applies body control words to the innermost group's paragraph and character state, so a closing
 * '}' undoes whatever the group changed. bodyWord first handles \par and the default font, then
 * offers the word to paragraphWord and, if that declines, to formatWord; a word neither knows
 * changes nothing. Lengths are clamped to the twips limits and sizes to the half-point range
 * before they are stored.
 */
#include "RtfParser.h"

#include <algorithm>

namespace zelvora::rtf {
namespace {

// \b, \b1 switch on; \b0 switches off.
bool switchedOn(const Token& token)
{
    // Only an explicit zero switches off: "\b" and "\b1" give true, "\b0" gives false, and "\b2"
    // also gives true.
    return !token.hasParam || token.param != 0;
}

int paramOr(const Token& token, int fallback)
{
    return token.hasParam ? token.param : fallback;
}

} // namespace

void RtfParser::bodyWord(Word word, const Token& token)
{
    switch (word) {
    case Word::Par:
        // The finished paragraph takes the paragraph and character format of the innermost group
        // at this point.
        endParagraph();
        return;
    case Word::DefaultFont:
        // Stored in the content rather than the group, so it outlives the group it appears in;
        // without a number it is font 0.
        m_content.defaultFont = paramOr(token, 0);
        return;
    default:
        break;
    }
    // The result of formatWord is not used, so an unknown word is silently dropped.
    if (!paragraphWord(word, token))
        formatWord(word, token);
}

bool RtfParser::paragraphWord(Word word, const Token& token)
{
    // A reference into the top group, so the change lasts only until that group closes.
    ParaProps& para = top().para;
    const int value = paramOr(token, 0);
    switch (word) {
    // \pard resets every paragraph property, list number and level included.
    case Word::Pard: para = ParaProps{}; break;
    case Word::AlignLeft: para.alignment = Alignment::Left; break;
    case Word::AlignCentre: para.alignment = Alignment::Centre; break;
    case Word::AlignRight: para.alignment = Alignment::Right; break;
    case Word::AlignJustify: para.alignment = Alignment::Justify; break;
    // Negative indents become 0, e.g. \li-200 gives 0 and \li40000 gives 31680; only the
    // first-line indent may go negative, down to -kMaxTwips.
    case Word::LeftIndent: para.leftTwips = clampTwips(value, 0); break;
    case Word::RightIndent: para.rightTwips = clampTwips(value, 0); break;
    case Word::FirstIndent: para.firstLineTwips = clampTwips(value, -kMaxTwips); break;
    case Word::SpaceBefore: para.beforeTwips = clampTwips(value, 0); break;
    case Word::SpaceAfter: para.afterTwips = clampTwips(value, 0); break;
    // A negative list number becomes 0, and the level is held to 0..8, e.g. \ilvl12 gives 8.
    case Word::ListNumber: para.listNumber = std::max(0, value); break;
    case Word::ListLevelNumber: para.listLevel = std::clamp(value, 0, 8); break;
    default: return false;
    }
    return true;
}

bool RtfParser::formatWord(Word word, const Token& token)
{
    CharProps& chr = top().chr;
    switch (word) {
    // \plain resets every character property to its default.
    case Word::Plain: chr = CharProps{}; break;
    case Word::Font: chr.font = paramOr(token, 0); break;
    // Without a number the size is kDefaultHalfPoints (24, that is 12 pt); \fs1 is raised to 2.
    case Word::FontSize: chr.halfPoints = clampHalfPoints(paramOr(token, kDefaultHalfPoints)); break;
    case Word::Bold: chr.bold = switchedOn(token); break;
    case Word::Italic: chr.italic = switchedOn(token); break;
    case Word::Underline: chr.underline = switchedOn(token); break;
    // Turns underline off whatever number follows.
    case Word::UnderlineNone: chr.underline = false; break;
    case Word::Strike: chr.strike = switchedOn(token); break;
    // Colour numbers are indexes into the colour table; without a number they are 0.
    case Word::Foreground: chr.foreground = paramOr(token, 0); break;
    case Word::Background: chr.background = paramOr(token, 0); break;
    default: return false;
    }
    return true;
}

} // namespace zelvora::rtf
