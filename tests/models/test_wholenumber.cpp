/*
 * Tests the text-to-int parsers wholeNumber and wholeNumberIn, table-driven, with each case's
 * input printed on failure.
 */
#include "WholeNumber.h"

#include <gtest/gtest.h>

#include <climits>

using namespace zelvora;

TEST(WholeNumber, BlanksAroundAreAllowedAndAnythingElseIsNoNumber)
{
    // Only surrounding blanks are trimmed. Inner spaces, letters, a decimal comma, blank or null
    // text, and values beyond int all give nullopt instead of a partial number.
    const struct {
        QString text;
        std::optional<int> value;
    } cases[] = {
        {QStringLiteral("17"), 17},
        {QStringLiteral("  230 "), 230},
        {QStringLiteral("-4"), -4},
        {QStringLiteral("0"), 0},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("12a"), std::nullopt},
        {QStringLiteral("1 2"), std::nullopt},
        {QStringLiteral("1,5"), std::nullopt},
        {QStringLiteral("2147483648"), std::nullopt}, // one past the largest int
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumber(c.text), c.value) << c.text.toStdString();
}

TEST(WholeNumber, ARangeKeepsBothEndsAndRefusesWhatLiesOutside)
{
    // Both bounds are inclusive. The value must first fit in an int and only then be compared to
    // the range.
    const struct {
        QString text;
        int low;
        int high;
        std::optional<int> value;
    } cases[] = {
        {QStringLiteral("1"), 1, 28, 1},
        {QStringLiteral(" 28"), 1, 28, 28},
        {QStringLiteral("0"), 1, 28, std::nullopt},
        {QStringLiteral("29"), 1, 28, std::nullopt},
        {QStringLiteral("-1"), 0, INT_MAX, std::nullopt},
        {QStringLiteral("2147483647"), 0, INT_MAX, INT_MAX},
        {QStringLiteral("4294967297"), 0, INT_MAX, std::nullopt}, // wraps to 1 as an int
        {QStringLiteral("x"), 0, 10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumberIn(c.text, c.low, c.high), c.value)
            << c.text.toStdString() << " in " << c.low << ".." << c.high;
}
