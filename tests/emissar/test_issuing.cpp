/*
 * Drives the issuing window end to end through the fixture: most tests click a model, type the
 * first and last card, pick an order and a cards-per-sheet choice, and press the issue button.
 * They then inspect what the fake viewer recorded, the card texts left in the model's data file,
 * or the PDF exported while the preview was open. The fixture's fakes hold the shared state: the
 * viewer keeps every report shown, and the dialogs fake checks each expected warning or notice. A
 * test expecting a dialog registers it before issuing, and issueToPdf registers its export before
 * the preview opens.
 */
#include "EmissarFixture.h"
#include "LayoutEditor.h"

#include "CardNumbers.h"
#include "CardTextEditor.h"
#include "Catalogue.h"
#include "CodePage.h"
#include "Dataset.h"
#include "PdfExport.h"
#include "PrintedWords.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextEdit>

#include <map>

using namespace zelvora;

namespace {

// The card numbers printed at the bottom right of each card of a page.
QStringList cardsOn(const report::PageContent& page)
{
    return page.textsOf("cardNumber");
}

int pdfPageCount(const QByteArray& pdf)
{
    // Each "/Type /Pages" node also matches "/Type /Page" as a prefix, so it is subtracted: three
    // page objects under one page tree count 4 - 1 = 3.
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

} // namespace

class IssuingTest : public EmissarTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before start() so that start() runs against the fakes it
        // prepares.
        EmissarTest::SetUp();
        start();
    }

    // Defaults are ascending order and four cards per sheet; the issue button is clicked last, so
    // the model, interval and choices are all set when issuing runs.
    void issue(const char* model, const QString& first, const QString& last,
               const char* order = emissarControl::ascendingChoice,
               const char* perSheet = emissarControl::fourPerSheet)
    {
        click(model);
        type(emissarControl::firstCardBox, first);
        type(emissarControl::lastCardBox, last);
        click(order);
        click(perSheet);
        click(emissarControl::issueButton);
    }

    // Issues as `issue` does and reads back the sheets' PDF, written while the preview is open.
    std::vector<PdfPage> issueToPdf(const char* model, const QString& first, const QString& last,
                                    const char* perSheet)
    {
        std::vector<PdfPage> pdf;
        // The callback runs while the preview is open, so the export sees exactly the sheets just
        // issued.
        fake.viewer().whileOpen([&](const RecordedReport&) {
            ASSERT_TRUE(report::exportPdf(fixedSheet(), "cartelas.pdf", {}));
            pdf = readPdfText("cartelas.pdf");
        });
        issue(model, first, last, emissarControl::ascendingChoice, perSheet);
        // Clearing the callback keeps later issuings in the same test from exporting again over
        // the file.
        fake.viewer().whileOpen({});
        // One PDF page is expected per page the viewer showed.
        EXPECT_EQ(pdf.size(), fake.viewer().last().pages.size());
        return pdf;
    }

    // The first card's box of `name` on the first sheet shown.
    QRectF firstCardBox(const QString& name)
    {
        // Card index 1 is the first card placed on the sheet.
        return placedBox(fake.viewer().last().pages.at(0), name, 1);
    }
};

TEST_F(IssuingTest, AscendingNumbersLinesUseTheSeparatorOfTheDigitWidth)
{
    struct Case {
        const char* model;
        const char* first;
        const char* last;
        const char* file;
        int card;
        const char* line;
    };
    // Each row names the model, the interval, the file whose texts are read, one card and its
    // expected line; for example, card 17 of RB20005 reads 0017 and then steps of 2000, while card
    // 2000 ends in 0000 after 8000.
    const Case cases[] = {
        {"RB20005", "1", "2000", "Cart10000.cds", 17, "0017     2017     4017     6017     8017"},
        {"RB20005", "1", "2000", "Cart10000.cds", 2000, "2000     4000     6000     8000     0000"},
        {"RB502", "1", "50", "Cart100.cds", 50, "50     00"},
        {"RB2504", "1", "250", "Cart1000.cds", 1, "001     251     501     751"},
        {"RB200005", "1", "3", "Cart100000.cds", 1, "00001   20001   40001   60001   80001"},
        {"RB250004", "1", "3", "Cart100000.cds", 1, "00001    25001    50001    75001"},
        {"RB1000001", "99990", "100000", "Cart100000.cds", 100000, "00000"},
        {"RB100001", "9999", "10000", "Cart10000.cds", 9999, "9999"},
    };
    for (const Case& c : cases) {
        issue(c.model, c.first, c.last);
        // The texts are keyed by card number, so c.card picks that card's line directly.
        EXPECT_EQ(textsInFile(c.file)[c.card], QString::fromLatin1(c.line)) << c.model;
    }
}

TEST_F(IssuingTest, MixedNumbersLinesTakeTheCardsRowOfTheMixingTable)
{
    issue("RB3333", "1", "333", emissarControl::mixedChoice);
    Dataset table("Cart1000.cds");
    ASSERT_TRUE(table.open());
    // The mixing table's rows are read back from the same file the issuing wrote, so the expected
    // numbers come from the table actually used.
    const MixingRows rows = mixingRowsOf(table.data());
    const std::map<int, QString> texts = textsInFile("Cart1000.cds");
    ASSERT_EQ(texts.size(), 333u);
    for (int card : {1, 2, 200, 333}) {
        // Three numbers per card for this model, each formatted three digits wide below.
        const auto numbers = mixedNumbers(rows, card, 3);
        ASSERT_TRUE(numbers);
        // The line is split on the five-space separator that three-digit numbers use.
        const QStringList parts = texts.at(card).split("     ");
        ASSERT_EQ(parts.size(), 3) << texts.at(card).toStdString();
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(parts[j], formatNumber((*numbers)[size_t(j)], 3));
    }
    // Issuing again in ascending order prints the other order.
    issue("RB3333", "1", "1");
    EXPECT_EQ(textsInFile("Cart1000.cds").at(1), "001     334     667");
}

TEST_F(IssuingTest, SheetsShowTheSelectedCards)
{
    issue("RB20005", "1", "13", emissarControl::ascendingChoice, emissarControl::sixPerSheet);

    const RecordedReport& shown = fake.viewer().last();
    // 13 cards at six per sheet fill two sheets and leave card 13 alone on the third: 6 + 6 + 1.
    ASSERT_EQ(shown.pagination.pageCount, 3);
    EXPECT_EQ(cardsOn(shown.pages[0]), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(cardsOn(shown.pages[1]), QStringList({"7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(cardsOn(shown.pages[2]), QStringList({"13"}));
    EXPECT_EQ(shown.pages[0].textsOf("cardNumbers").first(),
              "0001     2001     4001     6001     8001");
    EXPECT_EQ(shown.pages[0].textsOf("stubCardNumber").first(), "1");
    // records counts the cards issued, not the sheets.
    EXPECT_EQ(shown.pagination.records, 13);
}

TEST_F(IssuingTest, CardsPerSheetSetTheBandAndItsParts)
{
    // Top of the second card's numbers and footer on the page: top margin 7 mm, then one band.
    const double top = 7.0 * report::pixelsPerMm;
    struct Case {
        const char* button;
        int perPage;
        int band;
        int numbersTop;
        int footerTop;
    };
    // band is the height of one card's band on the page; numbersTop and footerTop are offsets
    // inside it. For four per sheet the numbers of card 2 sit at top + 264 + 218 pixels.
    for (const Case& c : {Case{emissarControl::fourPerSheet, 4, 264, 218, 247},
                          Case{emissarControl::fivePerSheet, 5, 210, 166, 195},
                          Case{emissarControl::sixPerSheet, 6, 174, 128, 157}}) {
        // 20 cards fill the first sheet in every case, so its card count equals the sheet's
        // capacity.
        issue("RB20005", "1", "20", emissarControl::ascendingChoice, c.button);
        const report::PageContent& page = fake.viewer().last().pages[0];
        EXPECT_EQ(int(page.recNos.size()), c.perPage) << c.button;
        std::vector<QRectF> numbers, footers;
        for (const report::PlacedItem& item : page.items) {
            // recNo 2 is the second card, whose band starts one band below the top margin.
            if (item.recNo == 2 && item.name == "cardNumbers")
                numbers.push_back(item.rect);
            if (item.recNo == 2 && item.name == "footer")
                footers.push_back(item.rect);
        }
        ASSERT_EQ(numbers.size(), 1u);
        ASSERT_EQ(footers.size(), 1u);
        EXPECT_NEAR(numbers[0].top(), top + c.band + c.numbersTop, 0.01) << c.button;
        EXPECT_NEAR(footers[0].top(), top + c.band + c.footerTop, 0.01) << c.button;
    }
}

TEST_F(IssuingTest, IntervalsOutsideTheModelAreRefusedAndNothingChanges)
{
    // An earlier run leaves its texts in the mixing table: a refused interval must not print
    // them, nor rewrite any card.
    issue("RB20005", "1", "2000", emissarControl::mixedChoice);
    const std::map<int, QString> earlier = textsInFile("Cart10000.cds");
    // The number of previews before the refusals; none of them may add one.
    const size_t previews = fake.viewer().reports().size();

    struct Case {
        const char* first;
        const char* last;
        const char* message;
        const char* box; // the box whose text is selected for typing again
    };
    const char* allowed = "Intervalo das cartelas: digite números inteiros de 1 a 2000.";
    // Non-numbers, empty, zero, negative, a value too large for an int, one past 2000 and a
    // fraction all get the same message; a reversed interval gets its own and selects the first
    // box.
    for (const Case& c : {
             Case{"abc", "3", allowed, emissarControl::firstCardBox},
             Case{"", "10", allowed, emissarControl::firstCardBox},
             Case{"3", "x", allowed, emissarControl::lastCardBox},
             Case{"0", "10", allowed, emissarControl::firstCardBox},
             Case{"-1", "10", allowed, emissarControl::firstCardBox},
             Case{"1", "99999999999", allowed, emissarControl::lastCardBox},
             Case{"1", "2001", allowed, emissarControl::lastCardBox},
             Case{"1", "1.5", allowed, emissarControl::lastCardBox},
             Case{"5", "3",
                  "Intervalo das cartelas: o primeiro número (5) é maior que o último (3).",
                  emissarControl::firstCardBox},
         }) {
        // The warning is registered before issuing, and done() then confirms it was raised.
        fake.dialogs().expectWarn("Zelvora", QString::fromUtf8(c.message));
        issue("RB20005", c.first, c.last, emissarControl::ascendingChoice);
        EXPECT_TRUE(fake.dialogs().done()) << c.first << " a " << c.last;
        EXPECT_EQ(fake.viewer().reports().size(), previews) << c.first << " a " << c.last;
        // The whole text of the offending box is selected, so typing replaces it.
        EXPECT_EQ(edit(c.box)->selectedText(), edit(c.box)->text()) << c.first << " a " << c.last;
    }
    // The file compares equal to the texts left by the earlier mixed run.
    EXPECT_EQ(textsInFile("Cart10000.cds"), earlier);
}

TEST_F(IssuingTest, IntervalEdges)
{
    // Spaces around the number are accepted.
    issue("RB20005", " 7 ", "7");
    EXPECT_EQ(cardsOn(fake.viewer().last().pages[0]), QStringList{"7"});

    issue("RB1000001", "99990", "100000");
    // 99990 to 100000 inclusive is 11 cards, laid out four per sheet as 4, 4 and 3.
    EXPECT_EQ(fake.viewer().last().pagination.records, 11);
    EXPECT_EQ(cardsOn(fake.viewer().last().pages[0]),
              QStringList({"99990", "99991", "99992", "99993"}));
    EXPECT_EQ(cardsOn(fake.viewer().last().pages[2]), QStringList({"99998", "99999", "100000"}));
}

TEST_F(IssuingTest, PresenceFlagsFollowTheNumbersPerCard)
{
    // One flag per number box after the first, in box order.
    const std::pair<const char*, std::array<bool, 4>> cases[] = {
        {"RB100001", {false, false, false, false}}, {"RB5002", {true, false, false, false}},
        {"RB3333", {true, true, false, false}},     {"RB250004", {true, true, true, false}},
        {"RB2005", {true, true, true, true}},
    };
    // The "4 a 28" sheet's editor shows the boxes of the numbers the model's cards have.
    for (const auto& [model, flags] : cases) {
        issue(model, "1", "1", emissarControl::ascendingChoice,
              emissarControl::variableSheetChoice);
        // Box 0 is not checked; boxes 1 to 4 are compared with flags 0 to 3.
        for (size_t j = 1; j < 5; ++j)
            EXPECT_EQ(!app->layoutEditor->numberBoxes[j]->isHidden(), flags[j - 1]) << model << j;
    }
}

TEST_F(IssuingTest, RodapeTxtReplacesTheTypedFooterAtEveryIssuing)
{
    // Leaving the box commits the typed footer, which is used while no RODAPE.TXT exists.
    type(emissarControl::footerBox, "Digitado");
    leave(emissarControl::footerBox);
    issue("RB20005", "1", "1");
    EXPECT_EQ(fake.viewer().last().pages[0].textsOf("footer"), QStringList({"Digitado"}));

    QFile f("RODAPE.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written in the code page 1252 with a CRLF; only the text before the line break is expected
    // on the sheet.
    f.write(toCp1252(u"Festa junina 2027\r\nresto"));
    f.close();
    issue("RB20005", "1", "1");
    EXPECT_EQ(fake.viewer().last().pages[0].textsOf("footer"), QStringList({"Festa junina 2027"}));
    EXPECT_EQ(text(emissarControl::footerBox), "Digitado"); // the box keeps what was typed
}

TEST_F(IssuingTest, SheetsExportToAPdfWithOnePagePerSheet)
{
    // Starts as a failure so that, if the preview never opens, the assertion reports it.
    Status exported = Status::fail("not exported");
    fake.viewer().whileOpen([&](const RecordedReport&) {
        exported = report::exportPdf(shownSheet(), "cartelas.pdf", {});
    });
    issue("RB20005", "1", "13", emissarControl::ascendingChoice, emissarControl::sixPerSheet);
    ASSERT_TRUE(exported) << exported.message().toStdString();
    const QByteArray pdf = bytesOf("cartelas.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Six cards per sheet for 13 cards gives three pages.
    EXPECT_EQ(pdfPageCount(pdf), 3);
}

TEST_F(IssuingTest, EveryNumberOfEveryModelPrintsWholeInsideItsBoxOnEachSheet)
{
    // The last cards of each model: the widest card numbers, and numbers lines as wide as any.
    for (const RaffleModel& model : allModels()) {
        const QByteArray button = model.controlName.toString().toLatin1();
        for (const char* perSheet : {emissarControl::fourPerSheet, emissarControl::fivePerSheet,
                                     emissarControl::sixPerSheet}) {
            SCOPED_TRACE(button.toStdString() + " " + perSheet);
            // The last six cards of the model, or from card 1 when the model has fewer.
            const int first = std::max(1, model.n - 5);
            const std::vector<PdfPage> pdf = issueToPdf(button.constData(), QString::number(first),
                                                        QString::number(model.n), perSheet);
            const RecordedReport& shown = fake.viewer().last();
            ASSERT_EQ(pdf.size(), shown.pages.size());
            int checked = 0;
            for (size_t p = 0; p < pdf.size(); ++p) {
                for (const report::PlacedItem& item : shown.pages[p].items) {
                    // recNo is 1-based, so record 1 is card first.
                    const int card = first + item.recNo - 1;
                    const QString numbers =
                        numbersLine(ascendingNumbers(card, model.n, model.k), model.d);
                    const std::string what =
                        item.name.toStdString() + " of card " + std::to_string(card);
                    if (item.name == fixedSheetPart::stubNumbers) {
                        // The stub's numbers stay left of the dotted cut line.
                        const QRectF cut = placedBox(shown.pages[p], "cutLine", item.recNo);
                        // The right limit is half a pixel left of the cut line's centre.
                        expectPrintedInside(pdf[p], item.rect, numbers, what,
                                            cut.center().x() - 0.5);
                    } else if (item.name == fixedSheetPart::cardNumbers) {
                        expectPrintedInside(pdf[p], item.rect, numbers, what);
                    } else if (item.name == fixedSheetPart::stubCardNumber ||
                               item.name == fixedSheetPart::cardNumber) {
                        expectPrintedInside(pdf[p], item.rect, QString::number(card), what);
                    } else {
                        // Other items are not checked and not counted.
                        continue;
                    }
                    ++checked;
                }
            }
            // Four parts are checked per card: the stub numbers, card numbers, stub card number
            // and card number.
            EXPECT_EQ(checked, 4 * (model.n - first + 1));
        }
    }
}

TEST_F(IssuingTest, ALongFooterPrintsSmallerThenShortenedInsideItsBoxAndIsReportedOnce)
{
    const QString fits = QStringLiteral("Festa junina 2027");
    const QString smaller = QStringLiteral(
        "Paróquia São José: sorteio no dia 24 de junho de 2027, às 20 horas, no salão da "
        "comunidade");
    const QString shortened = QStringLiteral(
        "Paróquia São José: sorteio no dia 24 de junho de 2027, às 20 horas, no salão da "
        "comunidade, com transmissão pela rádio local e entrega dos prêmios logo depois");
    struct Case {
        QString footer;
        bool reported;
    };
    // Set by the first case only, so the cases must keep fits first.
    double designedHeight = 0; // of the footer's words at its designed size
    for (const Case& c : {Case{fits, false}, Case{smaller, false}, Case{shortened, true}}) {
        SCOPED_TRACE(c.footer.toStdString());
        type(emissarControl::footerBox, c.footer);
        leave(emissarControl::footerBox);
        // Only the text too long even at the smaller size is expected to raise the notice.
        if (c.reported)
            fake.dialogs().expectInformContaining(
                "Zelvora", "O rodapé é longo demais para a cartela e foi encurtado para “");
        const std::vector<PdfPage> pdf =
            issueToPdf("RB20005", "1", "3", emissarControl::fourPerSheet);
        EXPECT_TRUE(fake.dialogs().done());
        ASSERT_FALSE(pdf.empty());
        const QRectF box = firstCardBox(fixedSheetPart::footer);
        const QString printed =
            fake.viewer().last().pages[0].textsOf(fixedSheetPart::footer).first();
        expectPrintedInside(pdf[0], box, printed, "footer");
        if (c.reported) {
            // The shortened text ends in an ellipsis, and what comes before it is a prefix of the
            // footer typed.
            ASSERT_TRUE(printed.endsWith(u'…'));
            EXPECT_TRUE(c.footer.startsWith(printed.chopped(1)));
            EXPECT_TRUE(
                fake.dialogs().prompts().back().text.contains(QStringLiteral("“%1”").arg(printed)));
        } else {
            EXPECT_EQ(printed, c.footer);
        }
        const std::vector<PdfWord> words = wordsOnTopLine(pdf[0], box);
        ASSERT_FALSE(words.empty());
        // The height of the first word on the footer's top line stands for the printed size.
        const double height = words.front().box.height();
        if (c.footer == fits)
            designedHeight = height;
        else
            EXPECT_LT(height, designedHeight) << "printed smaller";
    }
}

TEST_F(IssuingTest, ACardTextTallerThanItsBoxPrintsWholeLinesAndIsReportedOncePerIssuing)
{
    QStringList lines;
    // 14 lines, more than a card holds at five or six per sheet but within four.
    for (int i = 1; i <= 14; ++i)
        lines << QStringLiteral("Linha %1 do texto da cartela").arg(i);
    app->cardTextEditor->textBox->setPlainText(lines.join(u'\n'));
    struct Case {
        const char* perSheet;
        int cards;
        bool fits;
    };
    for (const Case& c :
         {Case{emissarControl::sixPerSheet, 6, false}, Case{emissarControl::fivePerSheet, 5, false},
          Case{emissarControl::fourPerSheet, 4, true}}) {
        SCOPED_TRACE(c.perSheet);
        // The notice names the cards per sheet and is expected once for this issuing.
        if (!c.fits)
            fake.dialogs().expectInformContaining(
                "Zelvora", QStringLiteral("O texto da cartela não cabe em %1 cartelas por folha; ")
                               .arg(c.cards));
        const std::vector<PdfPage> pdf = issueToPdf("RB20005", "1", "8", c.perSheet);
        EXPECT_TRUE(fake.dialogs().done());
        ASSERT_FALSE(pdf.empty());
        const QRectF box = firstCardBox("cardText");
        // The words printed in the text box, line by line: whole lines, inside the box. The
        // numbers below start a pixel inside it.
        const double numbersTop = firstCardBox(fixedSheetPart::cardNumbers).top() - wordTolerancePx;
        QMap<int, QStringList> printed;
        for (const PdfWord& w : pdf[0].wordsIn(box)) {
            // Words at or below the numbers' top belong to the numbers, not the text.
            if (w.box.top() >= numbersTop)
                continue;
            // The bottom gets a tolerance of wordTolerancePx; a word outside that is cut by the
            // box.
            EXPECT_TRUE(box.adjusted(0, 0, 0, wordTolerancePx).contains(w.box))
                << "\"" << w.text.toStdString() << "\" at " << describe(w.box)
                << " is cut by the box " << describe(box);
            // Words are grouped by rounded top; the map's sorted keys give the lines from top to
            // bottom.
            printed[qRound(w.box.top())] << w.text;
        }
        QStringList printedLines;
        for (const QStringList& words : printed)
            printedLines << words.join(u' ');
        ASSERT_FALSE(printedLines.isEmpty());
        // The printed lines must be the first lines of the text, in order and whole.
        EXPECT_EQ(printedLines, lines.mid(0, printedLines.size()));
        if (c.fits) {
            EXPECT_EQ(printedLines.size(), lines.size());
        } else {
            EXPECT_LT(printedLines.size(), lines.size());
            EXPECT_TRUE(fake.dialogs().prompts().back().text.endsWith(
                QStringLiteral("só as %1 primeiras de suas %2 linhas serão impressas. Escolha 4 "
                               "cartelas por folha ou encurte o texto.")
                    .arg(printedLines.size())
                    .arg(lines.size())))
                << fake.dialogs().prompts().back().text.toStdString();
        }
    }
}

TEST_F(IssuingTest, AWordWiderThanTheCardTextBoxIsBrokenInsideIt)
{
    // 300 letters, wider than the text box, so the word must be broken across lines.
    const QString word(300, u'W');
    app->cardTextEditor->textBox->setPlainText(word);
    const std::vector<PdfPage> pdf = issueToPdf("RB20005", "1", "4", emissarControl::fourPerSheet);
    ASSERT_FALSE(pdf.empty());
    const QRectF box = firstCardBox("cardText");
    QStringList pieces;
    for (const PdfWord& w : pdf[0].wordsIn(box)) {
        if (!w.text.startsWith(u'W'))
            continue;
        EXPECT_TRUE(box.adjusted(0, 0, wordTolerancePx, wordTolerancePx).contains(w.box))
            << describe(w.box) << " leaves the box " << describe(box);
        pieces << w.text;
    }
    EXPECT_GT(pieces.size(), 1) << "broken into lines";
    // Joined back together, the pieces give the whole word, so no letter is lost.
    EXPECT_EQ(pieces.join(QString()), word);
}

TEST_F(IssuingTest, ACardTextFarLongerThanACardShowsIsRefusedNamingTheLimit)
{
    // One character over the 20,000 limit named in the warning.
    app->cardTextEditor->textBox->setPlainText(QString(20001, u'a'));
    fake.dialogs().expectWarn("Zelvora",
                              "O texto da cartela tem 20.001 caracteres, mais que o limite de "
                              "20.000 de um texto de cartela. Encurte o texto.\n\nNada foi "
                              "emitido.");
    issue("RB20005", "1", "4");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(fake.viewer().reports().empty());

    // With the picture printed instead, the text is not printed and not refused.
    click(emissarControl::pictureChoice);
    issue("RB20005", "1", "4");
    // Only this issuing shows a preview, since the refused one showed none.
    EXPECT_EQ(fake.viewer().reports().size(), 1u);
}
