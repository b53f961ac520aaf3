// The Loteria Federal draw rule declared in Apurix, printed on every card of the fixed sheets
// when the tick beside the footer asks for it, read from the folder at issuing.
#include "AtomicFile.h"
#include "CdsFormat.h"
#include "EmissarFixture.h"
#include "FederalRule.h"
#include "LayoutEditor.h"
#include "Notices.h"
#include "PdfExport.h"
#include "PrintedWords.h"

#include <QCheckBox>
#include <QMap>

#include <functional>

using namespace zelvora;
using report::PageContent;

namespace {

// Declared for the 2.000-card model, as Apurix writes it.
FederalRule declaredRule(int cards = 2000, int digits = 4)
{
    FederalRule rule;
    rule.cards = cards;
    rule.digits = digits;
    rule.kind = FederalRuleKind::Uniform;
    rule.extraction = QDate(2026, 12, 19);
    rule.emitted = 96000;
    return rule;
}
const QString declaredLine = QStringLiteral(
    "Sorteio pela Loteria Federal de 19/12/2026 — último algarismo do 1º ao 4º prêmio");

void declare(const FederalRule& rule)
{
    // The file is written as a CDS table under federalRuleFileName(), which is where issuing reads
    // the rule. An ASSERT failing here returns only from this helper, so callers carry on with
    // whatever the folder then holds.
    ASSERT_TRUE(writeWholeFile(federalRuleFileName(), writeCds(federalRuleTable(rule))));
}

// What the page shows, part by part, to compare two issuings of the same cards.
QStringList placed(const PageContent& page)
{
    QStringList items;
    for (const report::PlacedItem& item : page.items) {
        // Each item becomes one string holding its name, record number, rectangle and text.
        // Comparing two such lists therefore catches a part that moved or resized, not only a
        // changed text.
        items.append(QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                         .arg(item.name)
                         .arg(item.recNo)
                         .arg(item.rect.left())
                         .arg(item.rect.top())
                         .arg(item.rect.width())
                         .arg(item.rect.height())
                         .arg(item.text));
    }
    return items;
}

class FederalRuleTest : public EmissarTest {
protected:
    void SetUp() override
    {
        // The base setup must run before start(), and every test here relies on the controls it
        // brings up being reachable through control<>.
        EmissarTest::SetUp();
        start();
    }

    // The lookup can yield null. The first test asserts it does not before using the box.
    QCheckBox* tick() { return control<QCheckBox>(emissarControl::federalRuleChoice); }

    void issue(const char* model, int first, int last, const char* perSheet)
    {
        // The steps follow a user's order: model, first and last card, cards per sheet, then the
        // issue button. Any dialog a test expects must be queued on the fakes before this call, as
        // the warning and inform tests do.
        click(model);
        type(emissarControl::firstCardBox, QString::number(first));
        type(emissarControl::lastCardBox, QString::number(last));
        click(perSheet);
        click(emissarControl::issueButton);
    }

    // Issues and reads back the first page of the sheets' PDF, saved while the preview is open.
    PdfPage issueToPdf(const char* model, int first, int last, const char* perSheet)
    {
        PdfPage firstPage;
        // The export runs inside the preview callback because the sheets exist to export only
        // while the preview is open. An ASSERT failing in the lambda leaves only the lambda, so
        // firstPage stays empty and the callers' checks fail instead.
        fake.viewer().whileOpen([&](const RecordedReport&) {
            ASSERT_TRUE(report::exportPdf(fixedSheet(), "cartelas.pdf", {}));
            // Only the first page is read, and exactly one must come back.
            const std::vector<PdfPage> pages = readPdfText("cartelas.pdf", 1, 1);
            ASSERT_EQ(pages.size(), 1u);
            firstPage = pages[0];
        });
        issue(model, first, last, perSheet);
        // The hook is cleared so later issues in the same test preview without exporting again.
        fake.viewer().whileOpen({});
        return firstPage;
    }
};

TEST_F(FederalRuleTest, TheTickStandsBesideTheFooterBoxUnticked)
{
    QCheckBox* box = tick();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Imprimir a regra do sorteio");
    EXPECT_EQ(box->accessibleName(), "Imprimir a regra do sorteio");
    EXPECT_FALSE(box->isChecked());
    QWidget* panel = control<QWidget>(emissarControl::footerPanel);
    EXPECT_EQ(box->parentWidget(), panel);
    // This is the footer panel's exact place in the window; the tick must sit wholly inside it.
    EXPECT_EQ(panel->geometry(), QRect(8, 282, 921, 40));
    EXPECT_TRUE(panel->rect().contains(box->geometry()));
    const QRect footer = edit(emissarControl::footerBox)->geometry();
    EXPECT_FALSE(footer.intersects(box->geometry()));
    // The footer box ends left of where the tick begins, so the tick stands to its right.
    EXPECT_LT(footer.right(), box->geometry().left());
    // A width below the size hint would clip the caption.
    EXPECT_GE(box->geometry().width(), box->sizeHint().width()) << "the caption shows whole";
}

TEST_F(FederalRuleTest, EveryCardPrintsTheDeclaredRuleWholeAboveItsNumbersClearOfTheRest)
{
    declare(declaredRule());
    control<QCheckBox>(emissarControl::checkCodeChoice)->setChecked(true);
    control<QCheckBox>(emissarControl::qrCodeChoice)->setChecked(true);
    tick()->setChecked(true);
    // Each sheet kind is paired with how many cards it holds. The first page must then carry one
    // copy of the declared line per card: four, five or six.
    for (const auto& [perSheet, cards] :
         {std::pair(emissarControl::fourPerSheet, 4), std::pair(emissarControl::fivePerSheet, 5),
          std::pair(emissarControl::sixPerSheet, 6)}) {
        SCOPED_TRACE(perSheet);
        const PdfPage words = issueToPdf("RB20005", 1, 12, perSheet);
        const PageContent& page = fake.viewer().last().pages.at(0);
        EXPECT_EQ(page.textsOf(sheetPart::federalRule), QStringList(cards, declaredLine));
        for (int card = 1; card <= cards; ++card) {
            SCOPED_TRACE(card);
            const QRectF rule = placedBox(page, sheetPart::federalRule, card);
            expectPrintedInside(words, rule, declaredLine, "rule line");
            // The card: right of the dotted cut line, within the band's height.
            const QRectF cut = placedBox(page, sheetPart::cutLine, card);
            // The card area runs from the middle of the cut line to the page's right edge, over
            // the cut line's height. This keeps the rule off the stub.
            const QRectF onCard(QPointF(cut.center().x(), cut.top()),
                                QPointF(report::pageWidthPx, cut.bottom()));
            EXPECT_TRUE(onCard.contains(rule)) << describe(rule) << " in " << describe(onCard);
            // Nothing else printed where it prints, and its words clear of every other box.
            for (const QString& part :
                 {sheetPart::cardText, sheetPart::cardPicture, sheetPart::cardNumbers,
                  sheetPart::footer, sheetPart::checkCode, sheetPart::qrCode,
                  sheetPart::cardNumberCaption, sheetPart::cardNumber})
                EXPECT_FALSE(rule.intersects(placedBox(page, part, card))) << part.toStdString();
            // The rule's words are checked against the words on the top line of each neighbouring
            // box, not just its rectangle. Boxes may clear while glyphs still overlap.
            const std::vector<PdfWord> ruleWords = wordsOnTopLine(words, rule);
            for (const QString& part : {sheetPart::cardNumbers, sheetPart::footer,
                                        sheetPart::checkCode, sheetPart::cardNumber}) {
                for (const PdfWord& other : wordsOnTopLine(words, placedBox(page, part, card))) {
                    for (const PdfWord& w : ruleWords)
                        EXPECT_FALSE(w.box.intersects(other.box))
                            << "\"" << w.text.toStdString() << "\" over " << part.toStdString()
                            << " \"" << other.text.toStdString() << "\"";
                }
            }
            // Shrinking the box by the tolerance on every side keeps words of neighbouring parts
            // touching its edge out of the count. An equal count then means nothing else prints
            // inside the rule.
            const QRectF within =
                rule.adjusted(wordTolerancePx, wordTolerancePx, -wordTolerancePx, -wordTolerancePx);
            EXPECT_EQ(words.wordsIn(within).size(), ruleWords.size());
            // Just above the numbers, centred on them.
            const QRectF numbers = placedBox(page, sheetPart::cardNumbers, card);
            // The rule ends within one pixel of the numbers' top.
            EXPECT_NEAR(rule.bottom(), numbers.top(), 1);
            // The margins left and right of the words must match within two pixels. With numbers
            // spanning 100 to 300 and words from 120 to 280, both margins are 20.
            EXPECT_NEAR(ruleWords.front().box.left() - numbers.left(),
                        numbers.right() - ruleWords.back().box.right(), 2);
        }
    }
    EXPECT_TRUE(fake.dialogs().done());
}

TEST_F(FederalRuleTest, UntickedTheSheetIsAsItWasWithoutTheRule)
{
    declare(declaredRule());
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    // This snapshot is taken unticked, with a rule declared. Ticking and unticking again must give
    // back this exact layout, so the rule leaves no trace when off.
    const QStringList before = placed(fake.viewer().last().pages.at(0));
    EXPECT_TRUE(fake.viewer().last().pages.at(0).textsOf(sheetPart::federalRule).isEmpty());

    tick()->setChecked(true);
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_EQ(fake.viewer().last().pages.at(0).textsOf(sheetPart::federalRule).size(), 4);
    EXPECT_NE(placed(fake.viewer().last().pages.at(0)), before);

    tick()->setChecked(false);
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_EQ(placed(fake.viewer().last().pages.at(0)), before);
    EXPECT_TRUE(fake.dialogs().done());
}

TEST_F(FederalRuleTest, WithoutARuleForTheIssuedModelNothingIsIssuedAndTheUserToldWhy)
{
    struct Case {
        const char* what;
        std::function<void()> folder;
        QString message;
    };
    // This is appended to each message except the damaged-file case, whose expected text is only
    // the file name.
    const QString nothingIssued = QStringLiteral("\n\nNada foi emitido.");
    const Case cases[] = {
        {"no rule declared", [] {},
         "Não há regra de sorteio pela Loteria Federal declarada nesta pasta (RegraFederal.cds). "
         "Declare a regra no Apurix ou desmarque \"Imprimir a regra do sorteio\"." +
             nothingIssued},
        {"a rule of another model", [] { declare(declaredRule(200, 3)); },
         "A regra declarada no Apurix é do modelo de 200 cartelas; as cartelas emitidas são do "
         "modelo de 2.000 cartelas. Declare a regra deste modelo no Apurix ou desmarque "
         "\"Imprimir a regra do sorteio\"." +
             nothingIssued},
        {"a table of something else",
         [] {
             // This is a readable CDS table whose single integer column is not a rule, so reading
             // succeeds but understanding fails.
             TableData other;
             other.define({{QStringLiteral("Cartela"), FieldType::Integer, 0}});
             other.setInt(0, other.appendRow(), 17);
             ASSERT_TRUE(writeWholeFile(federalRuleFileName(), writeCds(other)));
         },
         "O arquivo RegraFederal.cds não guarda uma regra de sorteio pela Loteria Federal que o "
         "programa entenda." +
             nothingIssued},
        {"a damaged file", [] { writeFile("RegraFederal.cds", "não é uma tabela"); },
         "RegraFederal.cds"},
    };
    tick()->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed before each case so one case's folder never leaks into the next.
        QFile::remove(federalRuleFileName());
        c.folder();
        fake.dialogs().expectWarn(emissarCaption(), c.message);
        issue("RB20005", 1, 8, emissarControl::fivePerSheet);
        EXPECT_TRUE(fake.dialogs().done());
        // A refused issue must open no preview at all.
        EXPECT_TRUE(fake.viewer().reports().empty()) << "nothing previewed or printed";
    }
    // Declared for this model, the cards issue.
    declare(declaredRule());
    // Five per sheet over eight cards still puts five rule lines on the first page.
    issue("RB20005", 1, 8, emissarControl::fivePerSheet);
    ASSERT_EQ(fake.viewer().reports().size(), 1u);
    EXPECT_EQ(fake.viewer().last().pages.at(0).textsOf(sheetPart::federalRule).size(), 5);
}

TEST_F(FederalRuleTest, ALongerCardTextIsReportedAsTheRuleLineLeavesIt)
{
    // Sixteen lines fit a card of 4 per sheet; the rule line takes the room of one.
    QStringList lines;
    // The 16 lines here fit without the rule, as the first issue shows with no dialog.
    for (int i = 1; i <= 16; ++i)
        lines << QStringLiteral("Linha %1 do texto da cartela").arg(i);
    app->cardTextEditor->textBox->setPlainText(lines.join(u'\n'));
    declare(declaredRule());
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_TRUE(fake.dialogs().done()) << "fits without the rule";

    tick()->setChecked(true);
    // With the rule on, one line's room is lost, so only 15 of 16 print and the user is told so.
    fake.dialogs().expectInformContaining(
        emissarCaption(), "O texto da cartela não cabe em 4 cartelas por folha; só as 15 "
                          "primeiras de suas 16 linhas serão impressas. Encurte o texto ou use "
                          "letras menores.");
    const PdfPage words = issueToPdf("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_TRUE(fake.dialogs().done());
    // The PDF holds the lines the warning says, whole, above the rule line.
    const PageContent& page = fake.viewer().last().pages.at(0);
    const QRectF text = placedBox(page, sheetPart::cardText, 1);
    const QRectF rule = placedBox(page, sheetPart::federalRule, 1);
    QMap<int, QStringList> printed;
    // The bottom is trimmed by the tolerance so words of the part below that touch the text box
    // are not counted as card text.
    for (const PdfWord& w : words.wordsIn(text.adjusted(0, 0, 0, -wordTolerancePx))) {
        EXPECT_LE(w.box.bottom(), rule.top() + wordTolerancePx) << w.text.toStdString();
        // Words are grouped into lines by their rounded top; tops of 100.4 and 100.2 both become
        // 100 and join one line. QMap keeps keys ascending, so lines come out top to bottom.
        printed[qRound(w.box.top())] << w.text;
    }
    QStringList printedLines;
    for (const QStringList& line : printed)
        printedLines << line.join(u' ');
    // The printed lines must be exactly the first 15, matching what the warning promised.
    EXPECT_EQ(printedLines, lines.mid(0, 15));
}

TEST_F(FederalRuleTest, TheFourTo28SheetHasNoRuleLineAndSaysSo)
{
    // As the footer box, the tick is there whatever the sheet; that sheet has no row for it.
    tick()->setChecked(true);
    fake.dialogs().expectInform(
        emissarCaption(), "A folha de 4 a 28 cartelas não tem rodapé nem a linha da regra do "
                          "sorteio: \"Imprimir a regra do sorteio\" vale só para as folhas de 4, "
                          "5 e 6 cartelas com canhoto.");
    // The variable sheet only informs rather than refusing, and then opens the layout editor.
    issue("RB20005", 1, 10, emissarControl::variableSheetChoice);
    EXPECT_TRUE(fake.dialogs().done());
    LayoutEditor& editor = *app->layoutEditor;
    EXPECT_TRUE(editor.isVisible()) << "the cards issue without it";
    // Issuing from the editor must still produce one report, without the rule.
    editor.findChild<QPushButton*>(emissarControl::layoutIssueButton)->click(); // "Emite"
    ASSERT_EQ(fake.viewer().reports().size(), 1u);
    // The editor is closed so it does not stay open once the test ends.
    editor.close();
}

} // namespace
