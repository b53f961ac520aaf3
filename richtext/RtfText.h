#pragma once

#include <QString>
#include <QStringView>

// Character rules the RTF reader and writer share, so what one writes the other reads back.
namespace zelvora::rtf {

// The character a code page 1252 byte stands for.
char16_t fromCp1252Byte(unsigned char byte);

// The code page 1252 byte for `c`, or -1 when the code page does not hold it.
int toCp1252Byte(char16_t c);

// Characters never kept in the text: control characters other than tab, the paragraph
// separator (paragraphs come from \par only), the object replacement character (pictures are
// not carried) and the noncharacters QTextDocument uses to mark frames.
bool isDroppedChar(char16_t c);

// A font name as both sides keep it: no dropped characters, tabs or line breaks, trimmed.
QString cleanFontName(QStringView name);

} // namespace zelvora::rtf
