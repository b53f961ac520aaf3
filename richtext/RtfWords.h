#pragma once

#include <string_view>

namespace zelvora::rtf {

// The control words the reader acts on; every other word is Unknown and ignored.
enum class Word {
    Unknown,
    // Groups whose content is never shown.
    SkippedDestination,
    // Destinations read for their tables or text.
    FontTable,
    ColourTable,
    ListTable,
    ListOverrideTable,
    OldList, // \pn
    UnicodePair, // \upr
    UnicodeText, // \ud
    // Tables.
    DefaultFont, Font, Red, Green, Blue,
    List, ListLevel, LevelFormat, ListId, ListOverride, ListNumber, ListLevelNumber,
    OldListBullet, OldListBody,
    // Characters.
    Unicode, UnicodeSkip, Tab, Line, Bullet, EnDash, EmDash, LeftQuote, RightQuote,
    LeftDoubleQuote, RightDoubleQuote, EnSpace, EmSpace, QuarterEmSpace,
    // Paragraphs.
    Par, Pard, AlignLeft, AlignCentre, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter,
    // Characters' format.
    Plain, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, Foreground, Background,
};

Word lookupWord(std::string_view name);

} // namespace zelvora::rtf
