/*
 * Runs printableText over cases: control characters and a lone surrogate half become "?", while
 * accents, U+FFFD and characters outside the basic plane pass unchanged. A text longer than the
 * given limit is cut to that many characters followed by an ellipsis; a text exactly that long
 * stays whole.
 */
#include "PrintableText.h"

#include <gtest/gtest.h>

using namespace zelvora;

TEST(PrintableText, ControlBytesBecomeQuestionMarksAndLongTextsEndInAnEllipsis)
{
    const struct {
        QString text;
        qsizetype most;
        QString shown;
    } cases[] = {
        {QStringLiteral("horizontal=1,5"), 40, QStringLiteral("horizontal=1,5")},
        {QString::fromLatin1("\x1b[2J\x07" "bip\t\r"), 40, QStringLiteral("?[2J?bip??")},
        {QString::fromUtf8("ação \xef\xbf\xbd \xf0\x9f\x8e\x9f"), 40,
         QString::fromUtf8("ação \xef\xbf\xbd \xf0\x9f\x8e\x9f")}, // accents, U+FFFD, a ticket
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc…")},
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QString(QChar(0xD800)) + QStringLiteral("x"), 40, QStringLiteral("?x")}, // a lone half
    };
    for (const auto& c : cases)
        EXPECT_EQ(printableText(c.text, c.most), c.shown) << c.text.toStdString();
    EXPECT_EQ(printableText(QString(500, u'a')).size(), 500); // no limit unless given
}
