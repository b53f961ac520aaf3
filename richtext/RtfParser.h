#pragma once

#include "RtfContent.h"
#include "RtfTokenizer.h"
#include "RtfWords.h"

#include <QByteArrayView>

#include <limits>
#include <optional>
#include <vector>

namespace zelvora::rtf {

// Reads RTF into paragraphs and tables in one forward pass, with an explicit stack of group
// states (never recursion), so any input takes linear time and bounded stack.
class RtfParser {
public:
    // Reading stops once the text holds more than `mostCharacters` characters.
    explicit RtfParser(qsizetype mostCharacters = std::numeric_limits<qsizetype>::max())
        : m_mostCharacters(mostCharacters)
    {
    }

    // `rtf` must start with the document's opening brace.
    RtfContent parse(QByteArrayView rtf);

private:
    enum class Destination { Body, FontTable, ColourTable, ListTable, ListOverrides, OldList,
                             UnicodePair };

    // What a group saves on '{' and restores on '}'.
    struct Group {
        CharProps chr;
        ParaProps para;
        int fallbackCount = 1; // \uc
        Destination destination = Destination::Body;
        bool opensDestination = false;
    };

    // RtfParser.cpp: groups and characters.
    void handle(const Token& token);
    void openGroup();
    void closeGroup();
    void skipGroup();
    void handleWord(const Token& token, bool ignorable);
    bool openDestination(Word word);
    bool characterWord(Word word, const Token& token);
    void handleSymbol(unsigned char symbol);
    void handleText(unsigned char byte);
    void appendUnicode(int value);
    void appendChar(char16_t c);
    void endParagraph();
    Group& top() { return m_stack.back(); }

    // RtfParserBody.cpp: paragraph and character format.
    void bodyWord(Word word, const Token& token);
    bool paragraphWord(Word word, const Token& token);
    bool formatWord(Word word, const Token& token);

    // RtfParserTables.cpp: font, colour and list tables.
    void tableWord(Word word, const Token& token);
    void fontTableWord(Word word, const Token& token);
    void colourTableWord(Word word, const Token& token);
    void listTableWord(Word word, const Token& token);
    void listOverrideWord(Word word, const Token& token);
    void oldListWord(Word word);
    void commitFontName();
    void commitColour();
    void storeList();
    void storeOverride();

    qsizetype m_mostCharacters;
    std::vector<Group> m_stack;
    int m_skipDepth = 0;    // > 0 while inside a group whose content is not read
    int m_fallbackLeft = 0; // characters still to skip after \u
    bool m_ignorable = false; // after \*
    Paragraph m_paragraph;
    RtfContent m_content;

    int m_fontNumber = 0;
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    QList<int> m_levelFormats;
    int m_levelCount = 0;
    std::optional<int> m_listId;
    std::optional<int> m_overrideListId;
    std::optional<int> m_overrideNumber;
    ListKind m_oldList = ListKind::None;
};

} // namespace zelvora::rtf
