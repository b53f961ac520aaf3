#include "RtfParser.h"

#include "RtfText.h"

#include <utility>

namespace zelvora::rtf {
namespace {

// Real documents nest a few dozen groups; anything deeper is skipped rather than followed.
constexpr size_t kMaxDepth = 1000;

} // namespace

RtfContent RtfParser::parse(QByteArrayView rtf)
{
    RtfTokenizer tokens(rtf);
    if (tokens.next().kind != TokenKind::GroupOpen)
        return {};
    m_stack.push_back(Group{});
    while ((!m_stack.empty() || m_skipDepth > 0) && m_content.characters <= m_mostCharacters) {
        const Token token = tokens.next();
        if (token.kind == TokenKind::End)
            break;
        if (m_skipDepth > 0) {
            if (token.kind == TokenKind::GroupOpen)
                ++m_skipDepth;
            else if (token.kind == TokenKind::GroupClose)
                --m_skipDepth;
            continue;
        }
        handle(token);
    }
    // Text after the last \par is a paragraph only when it holds characters.
    if (!m_paragraph.runs.isEmpty())
        m_content.paragraphs.append(std::move(m_paragraph));
    return std::move(m_content);
}

void RtfParser::handle(const Token& token)
{
    const bool ignorable = std::exchange(m_ignorable, false);
    if (token.kind == TokenKind::GroupOpen || token.kind == TokenKind::GroupClose) {
        m_fallbackLeft = 0; // the fallback of \u never reaches past a group boundary
        token.kind == TokenKind::GroupOpen ? openGroup() : closeGroup();
        return;
    }
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    switch (token.kind) {
    case TokenKind::Word:
        handleWord(token, ignorable);
        break;
    case TokenKind::Symbol:
        handleSymbol(token.byte);
        break;
    case TokenKind::Hex:
        appendChar(fromCp1252Byte(token.byte));
        break;
    case TokenKind::Text:
        handleText(token.byte);
        break;
    default:
        break;
    }
}

void RtfParser::openGroup()
{
    if (m_stack.size() >= kMaxDepth) {
        m_skipDepth = 1;
        return;
    }
    Group inner = top();
    inner.opensDestination = false;
    m_stack.push_back(inner);
}

void RtfParser::closeGroup()
{
    const Group closed = top();
    m_stack.pop_back();
    if (closed.destination == Destination::FontTable)
        commitFontName(); // an entry may end with its group instead of ';'
    if (closed.opensDestination && closed.destination == Destination::OldList && !m_stack.empty())
        top().para.oldStyleList = m_oldList;
}

void RtfParser::skipGroup()
{
    m_stack.pop_back();
    m_skipDepth = 1;
    m_fallbackLeft = 0;
}

void RtfParser::handleWord(const Token& token, bool ignorable)
{
    const Word word = lookupWord(token.word);
    if (openDestination(word))
        return;
    if (ignorable) {
        // {\*\x …}: a destination we do not know, so its content is not ours to show.
        if (m_stack.size() > 1)
            skipGroup();
        return;
    }
    if (characterWord(word, token))
        return;
    if (top().destination == Destination::Body)
        bodyWord(word, token);
    else
        tableWord(word, token);
}

// Returns whether `word` names a destination (handled or skipped) rather than a property.
bool RtfParser::openDestination(Word word)
{
    Destination destination = Destination::Body;
    switch (word) {
    case Word::SkippedDestination: break;
    case Word::FontTable: destination = Destination::FontTable; break;
    case Word::ColourTable: destination = Destination::ColourTable; break;
    case Word::ListTable: destination = Destination::ListTable; break;
    case Word::ListOverrideTable: destination = Destination::ListOverrides; break;
    case Word::OldList: destination = Destination::OldList; break;
    case Word::UnicodePair: destination = Destination::UnicodePair; break;
    case Word::UnicodeText:
        if (top().destination != Destination::UnicodePair)
            return false;
        break;
    default:
        return false;
    }
    // A destination opens a group inside the document; at the top level it would swallow it.
    if (m_stack.size() < 2)
        return true;
    if (word == Word::SkippedDestination) {
        skipGroup();
        return true;
    }
    top().destination = destination;
    top().opensDestination = true;
    if (destination == Destination::OldList)
        m_oldList = ListKind::None;
    return true;
}

bool RtfParser::characterWord(Word word, const Token& token)
{
    char16_t c = 0;
    switch (word) {
    case Word::Unicode:
        if (token.hasParam) { // a \u without its number is ignored, fallback and all
            appendUnicode(token.param);
            m_fallbackLeft = top().fallbackCount;
        }
        return true;
    case Word::UnicodeSkip:
        top().fallbackCount = token.hasParam ? std::max(0, token.param) : 1;
        return true;
    case Word::Tab: c = u'\t'; break;
    case Word::Line: c = 0x2028; break;
    case Word::Bullet: c = 0x2022; break;
    case Word::EnDash: c = 0x2013; break;
    case Word::EmDash: c = 0x2014; break;
    case Word::LeftQuote: c = 0x2018; break;
    case Word::RightQuote: c = 0x2019; break;
    case Word::LeftDoubleQuote: c = 0x201C; break;
    case Word::RightDoubleQuote: c = 0x201D; break;
    case Word::EnSpace: c = 0x2002; break;
    case Word::EmSpace: c = 0x2003; break;
    case Word::QuarterEmSpace: c = 0x2005; break;
    default:
        return false;
    }
    appendChar(c);
    return true;
}

void RtfParser::handleSymbol(unsigned char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendChar(symbol);
        break;
    case '~':
        appendChar(0x00A0);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '*':
        m_ignorable = true;
        break;
    case '\r':
    case '\n':
        // A backslash before a line break is an old way to write \par (Apple's editors use it).
        if (top().destination == Destination::Body)
            endParagraph();
        break;
    default: // \- (optional hyphen) and the index and formula marks show nothing
        break;
    }
}

void RtfParser::handleText(unsigned char byte)
{
    const Destination destination = top().destination;
    if (byte == ';' && destination == Destination::FontTable)
        commitFontName();
    else if (byte == ';' && destination == Destination::ColourTable)
        commitColour();
    else
        appendChar(fromCp1252Byte(byte));
}

// \u takes a signed 16-bit number; the halves of a surrogate pair arrive one after the other.
void RtfParser::appendUnicode(int value)
{
    if (value < 0)
        value += 65536;
    if (value >= 0 && value <= 0xFFFF)
        appendChar(char16_t(value));
}

void RtfParser::appendChar(char16_t c)
{
    if (isDroppedChar(c))
        return;
    Group& group = top();
    if (group.destination == Destination::FontTable) {
        m_fontName.append(QChar(c));
        return;
    }
    if (group.destination != Destination::Body)
        return;
    QList<Run>& runs = m_paragraph.runs;
    if (runs.isEmpty() || runs.back().props != group.chr)
        runs.append(Run{group.chr, QString()});
    runs.back().text.append(QChar(c));
    ++m_content.characters;
    // Until its \par, a paragraph takes the format in force at its latest character.
    m_paragraph.props = group.para;
    m_paragraph.mark = group.chr;
}

void RtfParser::endParagraph()
{
    m_paragraph.props = top().para;
    m_paragraph.mark = top().chr;
    m_content.paragraphs.append(std::move(m_paragraph));
    m_paragraph = Paragraph{};
    ++m_content.characters;
}

} // namespace zelvora::rtf
