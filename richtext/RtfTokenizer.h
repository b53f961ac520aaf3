#pragma once

#include <QByteArrayView>

#include <string_view>

namespace zelvora::rtf {

enum class TokenKind { End, GroupOpen, GroupClose, Word, Symbol, Hex, Text };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view word; // letters of a control word; empty when too long to be one we know
    bool hasParam = false;
    int param = 0;          // clamped to int32
    unsigned char byte = 0; // the symbol after '\', the \'hh value or the text byte
};

// Splits RTF bytes into tokens in one forward pass. Line breaks in the source are not text and
// never come out; \binN data is stepped over (at most to the end of the input).
class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView input) : m_in(input) {}

    Token next();

private:
    Token readControl();
    Token readWord();
    Token readHex();
    void readParam(Token& token);
    void skipBinary(const Token& token);
    bool atEnd() const { return m_pos >= m_in.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(m_in[m_pos]); }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

} // namespace zelvora::rtf
