// The draw: the list of numbers, the system draw with its animation, the manual search, and
// which cards take part.
#include "ApurixFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "MixingTable.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace zelvora;

namespace {

enum class Mode { Manual, SystemAll, SystemValidated };

class DrawTest : public ApurixTest {
protected:
    // Apurix with the model chosen, the draw options set and, unless told otherwise, the draw
    // panel open.
    void prepare(const char* model, Mode mode)
    {
        for (const char* table : {"Cart1000.cds", "Cart10000.cds"})
            if (!QFile::exists(QString::fromLatin1(table)))
                copyFixture(table);
        start();
        chooseModel(model);
        if (mode != Mode::Manual) {
            click("CBSortear");
            click(mode == Mode::SystemAll ? "RBTodas" : "RBSoVal");
        }
    }
    void openDraw(const char* model, Mode mode)
    {
        prepare(model, mode);
        click("ButtonSor");
        ASSERT_TRUE(shown("PanelSorteio"));
    }
    void validateCards(std::initializer_list<QString> entries, const QString& lote = {},
                       const QString& lan = {})
    {
        click("ButtonVal");
        type("EditLote", lote);
        type("EditLan", lan);
        for (const QString& e : entries)
            validate(e);
        click("ButtonSaiValida");
    }
    // Types the digits into the manual boxes, ten-thousands first as a number is read.
    void typeDigits(std::initializer_list<const char*> digits)
    {
        int box = int(digits.size());
        for (const char* d : digits) {
            const QByteArray name = "EditS" + QByteArray::number(box--);
            type(name.constData(), QString::fromLatin1(d));
        }
    }

    // The card's numbers as the mixing table holds them.
    static std::vector<int> numbersOf(int card, int k, const QString& table = "Cart1000.cds")
    {
        Dataset cart(table);
        cart.setBuiltInData(fillBuiltinCart100);
        (void)cart.setIndexFieldNames(QStringLiteral("Cartela"));
        if (!cart.open() || !cart.locate(u"Cartela", card))
            return {};
        return mixedNumbers(cart, k).value_or(std::vector<int>{});
    }
    // The first card up to `cards` holding the number, 0 when none does.
    static int cardHolding(int number, int cards, int k, const QString& table = "Cart1000.cds")
    {
        for (int card = 1; card <= cards; ++card) {
            const auto numbers = numbersOf(card, k, table);
            if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
                return card;
        }
        return 0;
    }
    static QString numbersText(int card, int k, int d)
    {
        QStringList parts;
        for (int n : numbersOf(card, k))
            parts << formatNumber(n, d);
        return parts.join(QStringLiteral("  "));
    }
    QString panel(int digit)
    {
        return label(QByteArray("PanelS" + QByteArray::number(digit)).constData());
    }
};

} // namespace

TEST_F(DrawTest, SystemDrawAnimatesFromTheUnitsAndShowsTheCardOfTheNumberDrawn)
{
    copyFixture("Cart100.cds", "Lista.cds"); // a stale file of another layout
    openDraw("RB2005", Mode::SystemAll);
    EXPECT_FALSE(enabled("PanelAcoes"));
    EXPECT_FALSE(enabled("PanelSortear"));
    EXPECT_TRUE(shown("PanelEle"));
    EXPECT_FALSE(shown("PanelMan"));
    EXPECT_FALSE(shown("PanelSorteada"));
    EXPECT_FALSE(shown("ProgressBar"));
    EXPECT_EQ(control<QProgressBar>("ProgressBar")->maximum(), 200);
    for (const char* name : {"PanelS1", "PanelS2", "PanelS3"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(shown("PanelS4"));
    EXPECT_FALSE(shown("PanelS5"));

    // The list: every number of every card, in card order, also on disk.
    const TableRows list("Lista.cds");
    ASSERT_EQ(list.rows.size(), 1000u);
    EXPECT_EQ(list.rows[0].keys(), (QStringList{"Cartela", "Lan", "Lote", "Numero", "Validada"}));
    const std::vector<int> card7 = numbersOf(7, 5);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(list.rows[size_t(30 + j)]["Numero"].toInt(), card7[size_t(j)]);

    // Row 33 is card 7's third number.
    fake.random().queue({33});
    const QString drawn = formatNumber(card7[2], 3);
    std::vector<std::array<QString, 3>> during; // the panels at each wait
    fake.waiter().onDelay([&](int) { during.push_back({panel(1), panel(2), panel(3)}); });
    click("ButtonGS");

    ASSERT_EQ(fake.waiter().delays().size(), 21u);
    EXPECT_TRUE(std::all_of(fake.waiter().delays().begin(), fake.waiter().delays().end(),
                            [](int ms) { return ms == 80; }));
    EXPECT_EQ(during[0], (std::array<QString, 3>{"", "", ""}));
    EXPECT_EQ(during[7][0], drawn.right(1)); // units shown before the tens start
    EXPECT_EQ(during[7][2], QString());
    EXPECT_EQ(during[14][1], drawn.mid(1, 1));
    EXPECT_EQ(during[14][2], QString());
    EXPECT_EQ(panel(3) + panel(2) + panel(1), drawn);
    EXPECT_EQ(fake.sounds().played(), (QStringList{"cem.wav", "cem.wav", "cem.wav"}));
    const auto& draws = fake.random().draws();
    ASSERT_EQ(draws.size(), 22u);
    EXPECT_EQ(draws[0].low, 1);
    EXPECT_EQ(draws[0].high, 1000);
    EXPECT_TRUE(std::all_of(draws.begin() + 1, draws.end(),
                            [](const SeededRandom::Draw& d) { return d.low == 0 && d.high == 9; }));

    EXPECT_EQ(text("EditS3") + text("EditS2") + text("EditS1"), drawn);
    EXPECT_TRUE(shown("PanelSorteada"));
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("7"));
    EXPECT_EQ(label("LabelV"), QString());
    EXPECT_EQ(label("LabelLoteLan"), QString());
    EXPECT_EQ(label("LabelTexto"), numbersText(7, 5, 3));
    EXPECT_TRUE(enabled("ButtonGS"));
}

// The files an earlier program left: model "250 cartelas com  4 centenas" drawn by the system
// among all cards, and eight validations, three of them in batch 3.
TEST_F(DrawTest, EarlierValidationsMarkTheCardsOfTheDraw)
{
    copyFixture("Modelo.cds");
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds");
    start();
    click("ButtonSor");
    const TableRows list("Lista.cds");
    ASSERT_EQ(list.rows.size(), 1000u);
    int marked = 0;
    for (const QVariantMap& row : list.rows)
        marked += row["Validada"].toString() == QStringLiteral("v");
    EXPECT_EQ(marked, 8 * 4);

    struct Case {
        int card;
        const char* mark;
        const char* batchLine;
    };
    for (const Case& c :
         {Case{57, "v", "Lote: 3   Lançamento: 1"}, Case{200, "v", "Lote: 3   Lançamento: 3"},
          Case{30, "v", ""}, Case{1, "", ""}}) {
        fake.random().queue({(c.card - 1) * 4 + 4}); // the card's last number
        click("ButtonGS");
        EXPECT_EQ(label("LabelCartela"), QString::number(c.card));
        EXPECT_EQ(label("LabelV"), QString::fromUtf8(c.mark)) << c.card;
        EXPECT_EQ(label("LabelLoteLan"), QString::fromUtf8(c.batchLine)) << c.card;
        EXPECT_EQ(label("LabelTexto"), numbersText(c.card, 4, 3)) << c.card;
    }
}

TEST_F(DrawTest, EmptyListCannotBeDrawnUntilTheDrawIsOpenedAgain)
{
    openDraw("RB1001", Mode::SystemValidated);
    EXPECT_TRUE(TableRows("Lista.cds").opened);
    EXPECT_TRUE(TableRows("Lista.cds").rows.empty());
    EXPECT_FALSE(shown("PanelS3"));
    fake.dialogs().expectInform(QStringLiteral("Valide cartelas"),
                                QStringLiteral("Não há cartelas para sortear."));
    click("ButtonGS");
    EXPECT_FALSE(enabled("ButtonGS"));
    EXPECT_TRUE(fake.waiter().delays().empty());
    click("ButtonSaiGirar");
    EXPECT_FALSE(shown("PanelSorteio"));
    EXPECT_TRUE(enabled("PanelAcoes"));
    EXPECT_TRUE(enabled("PanelSortear"));
    click("ButtonSor");
    EXPECT_TRUE(enabled("ButtonGS"));
}

TEST_F(DrawTest, ValidatedCardShowsItsMarkAndBatchLine)
{
    prepare("RB2005", Mode::SystemValidated);
    validateCards({"57"}, "3", "7");
    validateCards({"60-61"});
    click("ButtonSor");
    ASSERT_EQ(TableRows("Lista.cds").rows.size(), 15u); // only validated cards take part

    fake.random().queue({2}); // card 57's second number
    click("ButtonGS");
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("57"));
    EXPECT_EQ(label("LabelV"), QStringLiteral("v"));
    EXPECT_EQ(label("LabelLoteLan"), QStringLiteral("Lote: 3   Lançamento: 7"));
    EXPECT_EQ(label("LabelTexto"), numbersText(57, 5, 3));

    fake.random().queue({6}); // card 60: validated in a group, no batch line
    click("ButtonGS");
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("60"));
    EXPECT_EQ(label("LabelV"), QStringLiteral("v"));
    EXPECT_EQ(label("LabelLoteLan"), QString());
}

TEST_F(DrawTest, ManualSearchJoinsTheVisibleBoxesAndFindsTheCard)
{
    prepare("RB2005", Mode::Manual);
    validateCards({"1-200"}, "3", "7"); // every card validated, in a group
    click("ButtonSor");
    EXPECT_FALSE(shown("PanelEle"));
    EXPECT_TRUE(shown("PanelMan"));
    EXPECT_TRUE(shown("EditS3"));
    EXPECT_FALSE(shown("EditS4"));

    typeDigits({"0", "4", "2"});
    click("ButtonProcura");
    const int card = cardHolding(42, 200, 5);
    ASSERT_GT(card, 0);
    EXPECT_EQ(label("LabelCartela"), QString::number(card));
    EXPECT_EQ(label("LabelV"), QStringLiteral("v"));
    EXPECT_EQ(label("LabelTexto"), numbersText(card, 5, 3));
    EXPECT_TRUE(fake.random().draws().empty());

    // Blank boxes on the left are leading zeros: tens 1 and units 5 look for 015.
    typeDigits({" ", "1", "5"});
    click("ButtonProcura");
    EXPECT_EQ(label("LabelCartela"), QString::number(cardHolding(15, 200, 5)));

    // Enter in a digit box searches, as the button does.
    ASSERT_NE(cardHolding(42, 200, 5), cardHolding(15, 200, 5));
    typeDigits({"0", "4", "2"});
    type("EditS2", QStringLiteral("45"));
    pressEnter("EditS2");
    EXPECT_EQ(text("EditS2"), QStringLiteral("4"));
    EXPECT_EQ(label("LabelCartela"), QString::number(cardHolding(42, 200, 5)));

    // A box keeps only its first character when left.
    type("EditS2", QStringLiteral(" 45 "));
    leave("EditS2");
    EXPECT_EQ(text("EditS2"), QStringLiteral("4"));
    type("EditS1", QStringLiteral("   "));
    leave("EditS1");
    EXPECT_EQ(text("EditS1"), QString());
}

TEST_F(DrawTest, ManualSearchOfNoCardsNumberOrOfLettersShowsFora)
{
    openDraw("RB3333", Mode::Manual); // 333 cards of 3 numbers: one number is on no card
    std::vector<bool> onCard(1001, false);
    for (int card = 1; card <= 333; ++card)
        for (int n : numbersOf(card, 3))
            onCard[size_t(n)] = true;
    const int missing = int(std::find(onCard.begin() + 1, onCard.end(), false) - onCard.begin());
    ASSERT_LE(missing, 1000);
    const QString digits = formatNumber(missing, 3);
    typeDigits(
        {qPrintable(digits.mid(0, 1)), qPrintable(digits.mid(1, 1)), qPrintable(digits.mid(2, 1))});
    click("ButtonProcura");
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("Fora"));
    EXPECT_EQ(label("LabelV"), QString());
    EXPECT_EQ(label("LabelTexto"), QString());
    EXPECT_EQ(label("LabelLoteLan"), QString());

    // Anything but digits, no digit at all, or a blank box after a digit (1, blank, 5 is not
    // 015): a message, and the card stays "Fora".
    for (auto typed : {std::array<const char*, 3>{"0", "a", "2"},
                       {"", "", ""},
                       {"-", "1", "2"},
                       {"1", " ", "5"},
                       {"1", "5", ""}}) {
        SCOPED_TRACE(std::string(typed[0]) + "|" + typed[1] + "|" + typed[2]);
        typeDigits({"0", "4", "2"});
        click("ButtonProcura"); // a card is shown first
        typeDigits({typed[0], typed[1], typed[2]});
        fake.dialogs().expectInform(
            QStringLiteral("Sorteio manual"),
            QStringLiteral("Digite o número sorteado com algarismos de 0 a 9, um em cada casa."));
        click("ButtonProcura");
        fake.dialogs().verify();
        EXPECT_EQ(label("LabelCartela"), QStringLiteral("Fora"));
        EXPECT_EQ(label("LabelTexto"), QString());
    }
}

TEST_F(DrawTest, NumberWrittenWithAllZerosIsFoundLikeAnyOther)
{
    openDraw("RB2005", Mode::SystemAll);
    const int card = cardHolding(1000, 200, 5); // 1000 is written 000
    ASSERT_GT(card, 0);
    const std::vector<int> numbers = numbersOf(card, 5);
    const int field = int(std::find(numbers.begin(), numbers.end(), 1000) - numbers.begin());
    fake.random().queue({(card - 1) * 5 + field + 1});
    click("ButtonGS");
    EXPECT_EQ(panel(3) + panel(2) + panel(1), QStringLiteral("000"));
    EXPECT_EQ(label("LabelCartela"), QString::number(card));

    click("ButtonSaiGirar");
    click("CBSortear"); // manual
    click("ButtonSor");
    typeDigits({"0", "0", "0"});
    click("ButtonProcura");
    EXPECT_EQ(label("LabelCartela"), QString::number(card));
}

TEST_F(DrawTest, CardsValidatedAfterLeavingTheDrawTakePartWhenItOpensAgain)
{
    prepare("RB2005", Mode::SystemValidated);
    validateCards({"5"});
    click("ButtonSor");
    EXPECT_EQ(TableRows("Lista.cds").rows.size(), 5u);
    click("ButtonSaiGirar");
    validateCards({"9"});
    click("ButtonSor");
    EXPECT_EQ(TableRows("Lista.cds").rows.size(), 10u);
    fake.random().queue({7});
    click("ButtonGS");
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("9"));
    EXPECT_EQ(label("LabelTexto"), numbersText(9, 5, 3));
}

TEST_F(DrawTest, DigitBoxesFollowTheWidthOfTheModelsNumbers)
{
    struct Case {
        const char* model;
        int digits;
    };
    for (const Case& c : {Case{"RB1001", 2}, Case{"RB2005", 3}, Case{"RB20005", 4}}) {
        SCOPED_TRACE(c.model);
        openDraw(c.model, Mode::SystemAll);
        for (int d = 1; d <= 5; ++d) {
            const QByteArray p = "PanelS" + QByteArray::number(d);
            const QByteArray e = "EditS" + QByteArray::number(d);
            EXPECT_EQ(control<QWidget>(p.constData())->isVisibleTo(control<QWidget>("PanelEle")),
                      d <= c.digits)
                << d;
            EXPECT_EQ(control<QWidget>(e.constData())->isVisibleTo(control<QWidget>("PanelMan")),
                      d <= c.digits)
                << d;
        }
        form.reset();
        QFile::remove("Modelo.cds");
    }
}

TEST_F(DrawTest, LeavingDuringTheAnimationLetsItFinishOnTheHiddenPanel)
{
    openDraw("RB2005", Mode::SystemAll);
    fake.random().queue({1});
    fake.waiter().onDelay([&](int) {
        if (fake.waiter().delays().size() == 3)
            click("ButtonSaiGirar");
    });
    click("ButtonGS");
    EXPECT_FALSE(shown("PanelSorteio"));
    EXPECT_TRUE(enabled("PanelAcoes"));
    EXPECT_EQ(fake.waiter().delays().size(), 21u);
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("1"));
    EXPECT_TRUE(enabled("ButtonGS"));
}

TEST_F(DrawTest, ADrawRunningShutsOutEveryOtherActionUntilItEnds)
{
    openDraw("RB2005", Mode::SystemAll);
    fake.random().queue({1});
    bool actionsDuring = true;
    bool optionsDuring = true;
    bool panelsDuring = true;
    fake.waiter().onDelay([&](int) {
        if (fake.waiter().delays().size() != 3)
            return;
        click("ButtonSaiGirar");
        actionsDuring = enabled("PanelAcoes");
        optionsDuring = enabled("PanelSortear");
        // Nothing else starts meanwhile, however it is asked for (the buttons are disabled, so
        // their signal is sent straight): no second list, no second animation sharing the
        // digits, no validation, no reset question.
        for (const char* button : {"ButtonSor", "ButtonGS", "ButtonVal", "ButtonZerar"})
            emit control<QAbstractButton>(button)->clicked();
        panelsDuring = shown("PanelSorteio") || shown("PanelValida");
    });
    click("ButtonGS");
    EXPECT_FALSE(actionsDuring);
    EXPECT_FALSE(optionsDuring);
    EXPECT_FALSE(panelsDuring);
    EXPECT_EQ(fake.waiter().delays().size(), 21u) << "one animation only";
    EXPECT_EQ(fake.random().draws().size(), 22u) << "one row and 21 spinning digits";
    EXPECT_TRUE(enabled("PanelAcoes")) << "the actions come back when the draw ends";
    EXPECT_TRUE(enabled("PanelSortear"));
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("1"));
}

TEST_F(DrawTest, ClosingTheWindowDuringTheDrawClosesItOnceTheDrawEnds)
{
    openDraw("RB2005", Mode::SystemAll);
    fake.random().queue({6});
    int closed = 0;
    QObject::connect(form.get(), &ApurixWindow::closed, [&] { ++closed; });
    int closedDuring = -1;
    fake.waiter().onDelay([&](int) {
        if (fake.waiter().delays().size() == 2) {
            form->close();
            closedDuring = closed;
        }
    });
    click("ButtonGS");
    EXPECT_EQ(closedDuring, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fake.waiter().delays().size(), 21u);
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("2"));
}

TEST_F(DrawTest, ANewDrawClearsTheLastResultWhileTheDigitsSpin)
{
    prepare("RB2005", Mode::SystemAll);
    validateCards({"1"}, "3", "7");
    click("ButtonSor");
    fake.random().queue({1});
    click("ButtonGS");
    ASSERT_EQ(label("LabelCartela"), QStringLiteral("1"));
    ASSERT_EQ(label("LabelV"), QStringLiteral("v"));
    ASSERT_FALSE(label("LabelLoteLan").isEmpty());

    QStringList during;
    fake.waiter().onDelay([&](int) {
        if (during.isEmpty())
            during << label("LabelCartela") << label("LabelV") << label("LabelTexto")
                   << label("LabelLoteLan") << (shown("PanelSorteada") ? "shown" : "");
    });
    fake.random().queue({11});
    click("ButtonGS");
    EXPECT_EQ(during, QStringList(5, QString()));
    EXPECT_EQ(label("LabelCartela"), QStringLiteral("3"));
}

TEST_F(DrawTest, ValidationsHeldInMemoryTakePartWhenTheirFileIsGone)
{
    prepare("RB2005", Mode::SystemValidated);
    validateCards({"3", "5"});
    ASSERT_TRUE(QFile::remove("ValRifa.cds"));
    fake.dialogs().expectWarn(apurix,
                              QStringLiteral("O arquivo ValRifa.cds não está na pasta. O sorteio "
                                             "usa as 2 validações que o programa tem na memória. "
                                             "O arquivo foi gravado de novo."));
    click("ButtonSor");
    ASSERT_TRUE(shown("PanelSorteio"));
    TableRows list("Lista.cds");
    ASSERT_EQ(list.rows.size(), 10u);
    EXPECT_EQ(list.rows.front()["Cartela"].toInt(), 3);
    EXPECT_EQ(list.rows.back()["Cartela"].toInt(), 5);
    EXPECT_EQ(list.rows.back()["Validada"].toString(), QStringLiteral("v"));
    EXPECT_EQ(TableRows("ValRifa.cds").rows.size(), 2u);
}

// The system draw takes every row with the same chance: a chi-square test of the cards drawn
// over many draws of a seeded generator.
TEST_F(DrawTest, SystemDrawIsUniformOverTheCards)
{
    openDraw("RB1001", Mode::SystemAll); // 100 cards, one number each
    constexpr int draws = 20000;
    constexpr int cards = 100;
    std::vector<int> seen(cards + 1, 0);
    for (int i = 0; i < draws; ++i) {
        click("ButtonGS");
        ++seen[size_t(label("LabelCartela").toInt())];
    }
    EXPECT_EQ(seen[0], 0);
    const double expected = double(draws) / cards;
    double chi2 = 0;
    for (int card = 1; card <= cards; ++card)
        chi2 += std::pow(seen[size_t(card)] - expected, 2) / expected;
    // 99 degrees of freedom: 148.2 is exceeded by chance once in a thousand.
    EXPECT_LT(chi2, 148.2);
    EXPECT_GT(*std::min_element(seen.begin() + 1, seen.end()), 0);
}
