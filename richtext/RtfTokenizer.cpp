#include "RtfTokenizer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zelvora::rtf {
namespace {

// Names we act on are far shorter; a longer run of letters is still one (unknown) word.
constexpr qsizetype kMaxWordLetters = 32;

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

Token makeToken(TokenKind kind, unsigned char byte = 0)
{
    Token t;
    t.kind = kind;
    t.byte = byte;
    return t;
}

int hexValue(unsigned char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Token RtfTokenizer::next()
{
    // A loop, not recursion: runs of things that stand for nothing can be as long as the input.
    while (!atEnd()) {
        const unsigned char c = peek();
        ++m_pos;
        if (c == '\r' || c == '\n')
            continue;
        if (c == '{')
            return makeToken(TokenKind::GroupOpen);
        if (c == '}')
            return makeToken(TokenKind::GroupClose);
        if (c != '\\')
            return makeToken(TokenKind::Text, c);
        if (atEnd())
            break;
        const Token t = readControl();
        if (t.kind != TokenKind::End)
            return t;
    }
    return {};
}

Token RtfTokenizer::readControl()
{
    const unsigned char c = peek();
    if (isLetter(c))
        return readWord();
    ++m_pos;
    if (c == '\'')
        return readHex();
    return makeToken(TokenKind::Symbol, c);
}

Token RtfTokenizer::readWord()
{
    const qsizetype start = m_pos;
    while (!atEnd() && isLetter(peek()))
        ++m_pos;
    Token t = makeToken(TokenKind::Word);
    if (m_pos - start <= kMaxWordLetters)
        t.word = std::string_view(m_in.data() + start, size_t(m_pos - start));
    readParam(t);
    if (!atEnd() && peek() == ' ')
        ++m_pos;
    if (t.word == "bin")
        skipBinary(t);
    return t;
}

void RtfTokenizer::readParam(Token& token)
{
    const bool negative = !atEnd() && peek() == '-' && m_pos + 1 < m_in.size()
                          && isDigit(static_cast<unsigned char>(m_in[m_pos + 1]));
    if (negative)
        ++m_pos;
    if (atEnd() || !isDigit(peek()))
        return;
    // Saturate while reading so any number of digits stays in range; the value is clamped below.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    std::int64_t value = 0;
    while (!atEnd() && isDigit(peek())) {
        if (value < limit)
            value = value * 10 + (peek() - '0');
        ++m_pos;
    }
    if (value > limit)
        value = limit;
    if (negative)
        value = -value;
    token.hasParam = true;
    token.param = int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void RtfTokenizer::skipBinary(const Token& token)
{
    if (!token.hasParam || token.param <= 0)
        return;
    m_pos += std::min<qsizetype>(token.param, m_in.size() - m_pos);
}

// Returns an End token for an escape that stands for nothing: one cut off by the end of the input
// (its digit goes too) or one without two hex digits (what follows reads normally).
Token RtfTokenizer::readHex()
{
    if (m_pos + 1 >= m_in.size()) {
        m_pos = m_in.size();
        return {};
    }
    const int high = hexValue(peek());
    const int low = hexValue(static_cast<unsigned char>(m_in[m_pos + 1]));
    if (high < 0 || low < 0)
        return {};
    m_pos += 2;
    return makeToken(TokenKind::Hex, static_cast<unsigned char>(high * 16 + low));
}

} // namespace zelvora::rtf
