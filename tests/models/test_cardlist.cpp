/*
 * Tests turning card lists into text and back. cardListText joins each run of consecutive
 * ascending cards into a "first-last" range and keeps every other card where it was given.
 * readCardList reads typed text against a highest card, keeps the typed order and fills the output
 * only when the whole text is good. A failure names the part that was wrong. The last test feeds
 * the text one writes to the other and expects the same cards back.
 */
#include "CardList.h"

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

TEST(CardListText, ConsecutiveAscendingCardsBecomeRangesInTheOrderGiven)
{
    // No cards give the empty string, and a descending run such as 5, 4, 3 stays as single cards
    // because only ascending steps of one join into a range.
    EXPECT_EQ(cardListText({}), QString());
    EXPECT_EQ(cardListText({57}), QStringLiteral("57"));
    EXPECT_EQ(cardListText({9, 30, 31, 32, 47}), QStringLiteral("9, 30-32, 47"));
    // 1999 comes before 17 here, so the cards are never sorted before runs are looked for.
    EXPECT_EQ(cardListText({1999, 17, 230, 231, 232, 233}), QStringLiteral("1999, 17, 230-233"));
    EXPECT_EQ(cardListText({5, 4, 3}), QStringLiteral("5, 4, 3"));
}

// One accepted input: the text as typed and the cards it must give, in that order.
struct GoodList {
    const char* typed;
    std::vector<int> cards;
};

TEST(ReadCardList, GivesTheCardsInTheOrderTyped)
{
    // Commas and semicolons both separate parts, spaces around a number or a dash are allowed, a
    // range may start and end on one card, and 2000 is accepted because it equals the highest card
    // passed below.
    const GoodList cases[] = {
        {"17, 230-233, 1999", {17, 230, 231, 232, 233, 1999}},
        {"1999,17", {1999, 17}},
        {"  5  ", {5}},
        {"1-1", {1}},
        {"2000", {2000}},
        {"0017; 3", {17, 3}},
        {"00000000000000000017", {17}}, // leading zeros make no number too large
        {"10 - 12, 1", {10, 11, 12, 1}},
        {"7\u201310", {7, 8, 9, 10}}, // the en dash a word processor puts for "-"
        {"4, 5,", {4, 5}},            // a separator left at the end
    };
    for (const GoodList& c : cases) {
        // The 99 already in the vector must not survive, so a successful read replaces the output
        // instead of appending to it.
        std::vector<int> cards{99};
        const Status s = readCardList(QString::fromUtf8(c.typed), 2000, cards);
        EXPECT_TRUE(s) << c.typed << ": " << s.message().toStdString();
        EXPECT_EQ(cards, c.cards) << c.typed;
    }
    std::vector<int> whole;
    // The whole range up to the highest card gives 2000 cards, from 1 to 2000.
    ASSERT_TRUE(readCardList(u"1-2000", 2000, whole));
    ASSERT_EQ(whole.size(), 2000u);
    EXPECT_EQ(whole.front(), 1);
    EXPECT_EQ(whole.back(), 2000);
}

struct BadList {
    const char* typed;
    const char* namedInMessage;
};

// Each bad input must fail, name its bad part in the message, and leave the output empty. "-5"
// counts as not a number instead of a range. A card repeated through a range is caught. An empty
// part between commas or before the first comma is refused, while the trailing separator in the
// accepted cases is not.
TEST(ReadCardList, RefusesAListWithABadPartNamingIt)
{
    const BadList cases[] = {
        {"", "digite as cartelas"},
        {" , ", "digite as cartelas"},
        {"17, abc, 19", "\"abc\" não é um número"},
        {"12a", "\"12a\" não é um número"},
        {"-5", "\"-5\" não é um número"},
        {"3-", "\"3-\" não é um número"},
        {"1.5", "\"1.5\" não é um número"},
        {"1-2-3", "\"1-2-3\" não é um número"},
        {"17 18", "\"17 18\" não é um número"},
        {"0", "\"0\" está fora das cartelas deste modelo, que vão de 1 a 2000"},
        {"17, 2001", "\"2001\" está fora"},
        {"1990-2010", "\"1990-2010\" está fora"},
        {"99999999999", "\"99999999999\" está fora das cartelas deste modelo"},
        {"17, 99999999999999999999", "\"99999999999999999999\" está fora das cartelas"},
        {"1-99999999999999999999", "\"1-99999999999999999999\" está fora das cartelas"},
        {"233-230", "\"233-230\" começa depois de onde termina"},
        {"17, 10-20", "\"10-20\" repete a cartela 17"},
        {"5, 5", "\"5\" repete a cartela 5"},
        {"17,, 19", "entre duas vírgulas, depois de \"17\""},
        {", 17", "antes da primeira vírgula"},
    };
    for (const BadList& c : cases) {
        std::vector<int> cards;
        const Status s = readCardList(QString::fromUtf8(c.typed), 2000, cards);
        EXPECT_FALSE(s) << c.typed;
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.namedInMessage)))
            << c.typed << ": " << s.message().toStdString();
        EXPECT_TRUE(cards.empty()) << c.typed;
    }
}

TEST(ReadCardList, TheTextWrittenReadsBackAsTheSameCards)
{
    // The text for these cards is "1999, 17, 230-233, 1-2", so reading it back checks that both
    // ranges expand and the typed order holds.
    const std::vector<int> cards{1999, 17, 230, 231, 232, 233, 1, 2};
    std::vector<int> read;
    ASSERT_TRUE(readCardList(cardListText(cards), 2000, read));
    EXPECT_EQ(read, cards);
}

} // namespace
