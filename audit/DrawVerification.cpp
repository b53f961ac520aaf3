/*
 * Re-checks one recorded draw from its journal line against the raffle folder, setting a verdict
 * and adding Portuguese report lines to a DrawCheck. recheckDraw drives the steps in order. First
 * the federal numbers are re-formed. Then raffleOf rebuilds the model, the print order, the mixing
 * rows and the set of participating cards. After that the card, the winner (by the draw's method)
 * and finally the verification code are checked. Findings is the only writer of the verdict. One
 * DrawCheckFolder can serve many draws: it reads the key once at construction and each mixing
 * table at most once.
 */
#include "DrawVerification.h"

#include "CardList.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "CheckCode.h"
#include "FileNames.h"
#include "MixingTable.h"
#include "RaffleKey.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace zelvora {

// A key that readRaffleKey does not report as ready leaves m_key empty, which recheckCode treats
// as no key in the folder.
DrawCheckFolder::DrawCheckFolder(const QDir& folder) : m_folder(folder)
{
    RaffleKey key =
        readRaffleKey(folder.filePath(raffleKeyFileName()), RaffleKey::Access::ReadOnly);
    if (key.ready())
        m_key = key.bytes;
}

DrawCheckFolder::~DrawCheckFolder()
{
    // Zeroes the key bytes held in m_key when the folder object goes away.
    m_key.fill('\0');
}

// Each space size is resolved once. The first call stores either the rows or an empty optional
// together with the problem text. Every later call answers from that cache, so a missing table
// gives the same reason for each draw without touching the folder again.
const MixingRows* DrawCheckFolder::mixingRows(int spaceSize, QString& why)
{
    if (const auto found = m_tables.find(spaceSize); found != m_tables.end()) {
        why = m_problems[spaceSize];
        return found->second ? &*found->second : nullptr;
    }
    // The empty entry is inserted before any early return, which is what makes a failure cached as
    // well as a success.
    std::optional<MixingRows>& rows = m_tables[spaceSize];
    const NumberSpace* space = numberSpaceOfSize(spaceSize);
    if (!space) {
        why = m_problems[spaceSize] = QStringLiteral("o modelo não tem uma tabela de números");
        return nullptr;
    }
    // The table's file name comes from the number space's description and is looked up inside the
    // raffle folder.
    const QString name = resolveFileName(m_folder.filePath(space->mixingTable.toString()));
    TableData table;
    if (QFileInfo::exists(name)) {
        if (Status read = readCdsFile(name, table); !read) {
            why = m_problems[spaceSize] = read.message();
            return nullptr;
        }
    } else if (spaceSize == 100) {
        fillBuiltinCart100(table); // the programs' own rows, when the file was never written
    } else {
        why = m_problems[spaceSize] =
            QStringLiteral("a tabela %1 não está na pasta").arg(space->mixingTable.toString());
        return nullptr;
    }
    // The rows live in the map node, and std::map keeps node addresses stable across later
    // insertions, so the returned pointer stays valid while the folder lives.
    rows = mixingRowsOf(table);
    return &*rows;
}

namespace {

// Collects what one draw's re-check found.
class Findings {
public:
    explicit Findings(DrawCheck& check) : m_check(check) {}
    // A failure sets Fails outright, even over an earlier CannotCheck.
    void fails(const QString& why)
    {
        m_check.result = DrawCheck::Fails;
        m_check.lines << QStringLiteral("    NÃO CONFERE: %1.").arg(why);
    }
    // Only downgrades Holds, so a draw already found failing keeps Fails.
    void cannot(const QString& why)
    {
        if (m_check.result == DrawCheck::Holds)
            m_check.result = DrawCheck::CannotCheck;
        m_check.lines << QStringLiteral("    não foi possível conferir: %1.").arg(why);
    }
    void holds(const QString& what) { m_check.lines << QStringLiteral("    %1").arg(what); }
    // True for CannotCheck as well as Fails; recheckDraw relies on this to withhold its summary
    // line.
    bool failed() const { return m_check.result != DrawCheck::Holds; }

private:
    DrawCheck& m_check;
};

// The model, the order and the cards of the draw, as its line and the lines before it say.
struct DrawnRaffle {
    // Filled from the model shape by raffleOf: n bounds the card numbers, d is the digit count
    // given to number formatting, and m is the space size whose mixing table is loaded.
    int n = 0, k = 0, d = 0, m = 0;
    NumberOrder order = NumberOrder::Mixed;
    // Points at noRows unless the order is Mixed, so numbersOf can always dereference it; for
    // Mixed it points at a table owned by the DrawCheckFolder.
    const MixingRows* rows = nullptr;
    // When filled, it is indexed by card number, with n + 1 slots and slot 0 unused.
    std::vector<char> takesPart; // by card; empty when the line does not say
    MixingRows noRows;

    std::optional<std::vector<int>> numbersOf(int card) const
    {
        return printedNumbers(*rows, order, card, n, k);
    }
    // Empty when the line gave no participant list and the draw was not over every card, so the
    // winner cannot be recomputed.
    bool known() const { return !takesPart.empty(); }
    // Only valid when known(), because the predicate indexes takesPart directly to tell
    // holdersOfCards which cards took part.
    NumberHolders holders() const
    {
        return holdersOfCards(
            *rows, n, k, m, [this](int card) { return takesPart[size_t(card)] != 0; }, order);
    }
};

// The numbers formed from the prizes by the rule declared before the draw.
void recheckFederalNumbers(const RecordedDraw& draw, Findings& findings, DrawCheck& check)
{
    // Only reached when the result carries federal data; a missing declaration before the draw
    // counts as a rule mismatch below.
    const FederalResult& f = *draw.result.federal;
    QStringList typed;
    for (int prize : f.prizes)
        typed << prizeText(prize);
    check.lines << QStringLiteral("    prêmios %1; regra %2")
                       .arg(typed.join(QStringLiteral(", ")), federalRuleSentence(f.rule));
    if (!draw.federal || draw.federal->rule != f.rule)
        findings.fails(
            QStringLiteral("a regra usada não é a que estava declarada antes do sorteio"));
    FederalPrizes prizes{};
    // The prize texts are read back with the rule's emitted count, and any reading problem fails
    // the draw.
    if (Status read = readPrizes(typed, f.rule.emitted, prizes); !read)
        findings.fails(read.message());
    // Each recorded step must equal the step re-formed at the same index, including its first and
    // last prize.
    for (size_t i = 0; i < f.steps.size(); ++i) {
        const FederalStep& recorded = f.steps[i];
        const FederalStep formed = formedNumber(f.rule, f.prizes, int(i));
        if (recorded.formed != formed.formed || recorded.firstPrize != formed.firstPrize ||
            recorded.lastPrize != formed.lastPrize)
            findings.fails(
                QStringLiteral("o %1º número formado não sai dos prêmios pela regra").arg(i + 1));
    }
}

// Sets up the raffle of the draw; false when the draw cannot be re-checked at all.
bool raffleOf(DrawCheckFolder& folder, const RecordedDraw& draw, DrawnRaffle& raffle,
              Findings& findings)
{
    // With no model recorded before the draw nothing else can be rebuilt, so the verdict is
    // CannotCheck rather than Fails.
    if (!draw.model) {
        findings.cannot(QStringLiteral("o registro não tem o modelo da rifa antes do sorteio"));
        return false;
    }
    // A card count that maps to no catalogue model is treated as a false record, not as missing
    // data.
    const ModelShape shape = shapeFromCardCount(draw.model->cards);
    if (shape.n < 1 || !modelWithCards(shape.n, shape.k)) {
        findings.fails(
            QStringLiteral("o modelo registrado (%1 cartelas) não existe").arg(draw.model->cards));
        return false;
    }
    raffle.n = shape.n;
    raffle.k = shape.k;
    raffle.d = shape.d;
    raffle.m = shape.m;
    // With no recorded order the default Mixed stays. An order made of runs in both orders has no
    // single value and is rejected.
    if (draw.order) {
        const std::optional<NumberOrder> single = draw.order->single();
        if (!single) {
            findings.fails(QStringLiteral("o sorteio foi feito com cartelas impressas nas duas "
                                          "ordens (%1), e um número pode estar em duas "
                                          "cartelas impressas")
                               .arg(printedRunsText(draw.order->runs)));
            return false;
        }
        raffle.order = *single;
    }
    raffle.rows = &raffle.noRows;
    if (raffle.order == NumberOrder::Mixed) {
        QString why;
        raffle.rows = folder.mixingRows(shape.m, why);
        if (!raffle.rows) {
            findings.cannot(why);
            return false;
        }
    }
    const DrawResult& r = draw.result;
    // Every card took part when the draw was typed by hand without federal data, or when the
    // recorded scope was not limited to validated cards.
    const bool everyCard =
        (!r.bySystem && !r.federal) || (draw.scope && !draw.scope->onlyValidated);
    // An explicit list takes precedence, and an unreadable one fails the draw; otherwise takesPart
    // stays empty unless everyCard holds.
    if (!r.takingPart.isNull()) {
        std::vector<int> cards;
        if (!readCardList(r.takingPart, raffle.n, cards)) {
            findings.fails(QStringLiteral("a lista das cartelas participantes não se lê"));
            return false;
        }
        raffle.takesPart.assign(size_t(raffle.n) + 1, 0);
        for (int card : cards)
            raffle.takesPart[size_t(card)] = 1;
    } else if (everyCard) {
        raffle.takesPart.assign(size_t(raffle.n) + 1, 1);
    }
    return true;
}

// The card the line names holds the numbers it says, the number drawn, and took part.
void recheckCard(const DrawnRaffle& raffle, const DrawResult& r, Findings& findings)
{
    // A card number of zero or less means the line names no card (the summary prints Fora), so
    // there is nothing to compare.
    if (r.card <= 0)
        return;
    if (r.card > raffle.n) {
        findings.fails(QStringLiteral("a cartela %1 não existe no modelo").arg(r.card));
        return;
    }
    // The numbers are compared as the stored text, so the formatting with d digits must match
    // exactly.
    if (const std::optional<std::vector<int>> numbers = raffle.numbersOf(r.card)) {
        const QString printed = cardNumbersText(*numbers, raffle.d);
        if (printed != r.numbers)
            findings.fails(QStringLiteral("a cartela %1 tem os números %2, e a linha diz %3")
                               .arg(r.card)
                               .arg(printed, r.numbers));
        if (std::find(numbers->begin(), numbers->end(), r.number) == numbers->end())
            findings.fails(QStringLiteral("a cartela %1 não tem o número sorteado").arg(r.card));
    } else {
        findings.cannot(QStringLiteral("a tabela de números não tem a cartela %1").arg(r.card));
    }
    // Participation is only checked when the list of participants is known.
    if (raffle.known() && !raffle.takesPart[size_t(r.card)])
        findings.fails(
            QStringLiteral("a cartela %1 não estava entre as cartelas participantes").arg(r.card));
}

// The card of the draw list that holds `number` (as stored: all zeros is m); 0 when none.
int holderOf(const NumberHolders& holders, int number, int m)
{
    // Index 0 holds the number m, so with m = 100 the number 100 looks up holders[0]. Values
    // outside 1..m, such as the -1 from unreadable digits, have no holder.
    return number >= 1 && number <= m ? holders[size_t(number % m)] : 0;
}

QString numberText(int number, int d)
{
    // Zero and negative values, such as the -1 from bad digits or the 0 of an unmatched row, are
    // printed as plain integers instead of formatted.
    return number >= 1 ? formatNumber(number, d) : QString::number(number);
}

// Re-derives the drawn number from the typed digits and looks up which participating card holds
// it.
void recheckManual(const DrawnRaffle& raffle, const DrawResult& r, Findings& findings)
{
    bool digitsOnly = !r.digits.isEmpty();
    for (QChar c : r.digits)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    // Digits that are empty, contain anything but 0-9, or are longer than d give -1, which matches
    // nothing. With d = 2 and m = 100, "07" gives 7 and "00" gives 0, which the next step turns
    // into 100.
    const int typed = digitsOnly && r.digits.size() <= raffle.d ? r.digits.toInt() : -1;
    const int number = typed == 0 ? raffle.m : typed;
    if (number != r.number)
        findings.fails(QStringLiteral("os algarismos digitados (%1) não dão o número %2")
                           .arg(r.digits, numberText(r.number, raffle.d)));
    const int holder = holderOf(raffle.holders(), number, raffle.m);
    if (holder != r.card)
        findings.fails(QStringLiteral("o número %1 está na cartela %2, não na %3")
                           .arg(numberText(number, raffle.d))
                           .arg(holder)
                           .arg(r.card));
}

// The list rebuilt from the cards that took part, in card order, each with its numbers.
void recheckSystem(const DrawnRaffle& raffle, const DrawResult& r, Findings& findings)
{
    // Walks the participating cards in ascending order, counting each of their numbers as one row;
    // row r.row, counting from 1, yields the number and card. With three numbers per card and
    // cards 2 and 5 taking part, the list has 6 rows and row 5 is card 5's second number. Cards
    // with no row in the table add nothing.
    int rows = 0, number = 0, card = 0;
    for (int c = 1; c <= raffle.n; ++c) {
        if (!raffle.takesPart[size_t(c)])
            continue;
        const std::optional<std::vector<int>> numbers = raffle.numbersOf(c);
        if (!numbers)
            continue;
        for (int value : *numbers)
            if (++rows == r.row) {
                number = value;
                card = c;
            }
    }
    // A size mismatch is reported on its own, since the row lookup then refers to a different
    // list.
    if (rows != r.listSize)
        findings.fails(QStringLiteral("a lista refeita com as cartelas participantes tem %1 "
                                      "números, e a linha diz %2")
                           .arg(rows)
                           .arg(r.listSize));
    else if (number != r.number || card != r.card)
        findings.fails(QStringLiteral("a linha %1 da lista refeita tem o número %2 da cartela %3")
                           .arg(r.row)
                           .arg(numberText(number, raffle.d))
                           .arg(card));
}

void recheckFederalWinner(const DrawnRaffle& raffle, const DrawResult& r, Findings& findings)
{
    // The winner is recomputed with federalDraw from the recorded rule, prizes and the
    // participants' holders.
    const FederalResult& f = *r.federal;
    const NumberHolders holders = raffle.holders();
    const FederalOutcome outcome = federalDraw(f.rule, f.prizes, holders);
    // A formed number 0 is reported as holders.size(), the same stored-zero convention holderOf
    // uses.
    const int stored = outcome.number == 0 ? int(holders.size()) : outcome.number;
    // The number is compared only when a card wins; with no winning card only the card has to
    // agree.
    if (outcome.card != r.card || (outcome.card > 0 && stored != r.number))
        findings.fails(QStringLiteral("recalculado, o sorteio dá o número %1 e a cartela %2")
                           .arg(formatNumber(stored, f.rule.digits))
                           .arg(outcome.card));
}

// A code claimed checked is confirmed with the key: its HMAC is that of the card's code.
void recheckCode(DrawCheckFolder& folder, const DrawnRaffle& raffle, const DrawResult& r,
                 Findings& findings)
{
    // Nothing to confirm when the validation did not claim a code check or the line names no card.
    if (!r.codeChecked || r.card <= 0)
        return;
    // Lines without a stored MAC still hold; the note just records that the code was not
    // re-proved.
    if (r.codeMac.isEmpty()) {
        findings.holds(QStringLiteral("código de verificação conferido na validação, segundo o "
                                      "registro (linha anterior a esta versão, sem a prova do "
                                      "código)."));
        return;
    }
    // A missing key leaves the verdict untouched and only adds a note.
    if (folder.key().isEmpty()) {
        findings.holds(QStringLiteral("código de verificação não confirmado: a chave da rifa (%1) "
                                      "não está na pasta.")
                           .arg(raffleKeyFileName()));
        return;
    }
    // Not null here, since raffleOf already rejected shapes with no catalogue model.
    const RaffleModel* model = modelWithCards(raffle.n, raffle.k);
    // Candidates are the ascending numbers and, when the mixing table loads, the mixed ones; a
    // table that fails to load only removes that candidate, and its reason is dropped.
    std::vector<std::vector<int>> printed{ascendingNumbers(r.card, raffle.n, raffle.k)};
    QString why;
    if (const MixingRows* rows = folder.mixingRows(raffle.m, why))
        if (auto mixed = mixedNumbers(*rows, r.card, raffle.k))
            printed.push_back(std::move(*mixed));
    // Confirmed when the HMAC of the code built from any candidate's numbers equals the recorded
    // MAC.
    const bool confirmed = std::any_of(printed.begin(), printed.end(), [&](const auto& numbers) {
        const QString code =
            checkCode(folder.key(), *model, r.card, numbersLine(numbers, raffle.d));
        return checkCodeMac(folder.key(), code) == r.codeMac;
    });
    if (confirmed)
        findings.holds(QStringLiteral("código de verificação confirmado com a chave da rifa."));
    else
        findings.fails(QStringLiteral("o código registrado como conferido não é o código da "
                                      "cartela %1")
                           .arg(r.card));
}

} // namespace

DrawCheck recheckDraw(DrawCheckFolder& folder, const RecordedDraw& draw)
{
    DrawCheck check;
    Findings findings(check);
    const DrawResult& r = draw.result;
    // Federal numbers are checked before the raffle is rebuilt, so they are reported even when
    // raffleOf gives up.
    if (r.federal)
        recheckFederalNumbers(draw, findings, check);
    DrawnRaffle raffle;
    // Returning here also skips the code check.
    if (!raffleOf(folder, draw, raffle, findings))
        return check;
    recheckCard(raffle, r, findings);
    // Exactly one winner check runs: federal first, then a system draw, otherwise a manual one.
    if (raffle.known()) {
        if (r.federal)
            recheckFederalWinner(raffle, r, findings);
        else if (r.bySystem)
            recheckSystem(raffle, r, findings);
        else
            recheckManual(raffle, r, findings);
        // The summary appears only while the verdict is still Holds. Counting the 1 entries skips
        // the unused slot 0.
        if (!findings.failed())
            findings.holds(
                QStringLiteral("refeito com as %1 cartelas participantes (%2): "
                               "número %3, cartela %4, confere.")
                    .arg(std::count(raffle.takesPart.begin(), raffle.takesPart.end(), char(1)))
                    .arg(raffle.order == NumberOrder::Ascending
                             ? QStringLiteral("números em ordem crescente")
                             : QStringLiteral("números misturados"))
                    .arg(numberText(r.number, raffle.d))
                    .arg(r.card > 0 ? QString::number(r.card) : QStringLiteral("Fora")));
    } else if (!findings.failed()) {
        findings.holds(QStringLiteral("a linha não diz quais cartelas participaram (registro "
                                      "anterior a esta versão): conferidos só a cartela e seus "
                                      "números."));
    }
    // Reached on every path past raffleOf, whether or not the participants are known.
    recheckCode(folder, raffle, r, findings);
    return check;
}

} // namespace zelvora
