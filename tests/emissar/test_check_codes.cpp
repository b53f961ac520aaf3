// Check codes and QR codes on the printed cards: made with the folder's raffle key, each card's
// own on the card and on the stub, where they belong on both sheets, and read back from the PDF.
#include "Catalogue.h"
#include "CheckCode.h"
#include "EarlierLayouts.h"
#include "EmissarFixture.h"
#include "FixedCardSheet.h"
#include "LayoutEditor.h"
#include "Notices.h"
#include "PdfExport.h"
#include "PrintedQrCodes.h"
#include "PrintedWords.h"
#include "RaffleKey.h"
#include "VariableCardSheet.h"

#include <QCheckBox>
#include <QPushButton>

#include <sys/stat.h>

using namespace zelvora;
using report::PageContent;

namespace {

// Resolution at which the first PDF page is rasterised for QR scanning; onPage turns scan pixels
// back into report pixels by multiplying by report::pixelsPerInch / scanDpi.
constexpr int scanDpi = 200;

// What a part prints on the page: parts the layout editor parks off the page print nothing.
QStringList printedTexts(const PageContent& page, const QString& part)
{
    // Texts of every item named `part`, in the page's item order, so duplicates stay and the count
    // equals the number of cards that printed it.
    QStringList texts;
    for (const report::PlacedItem& item : page.items) {
        // An item counts only with a non-empty text and a rect touching the page, so an empty
        // result means the part printed nothing at all, even if the editor placed it off the page.
        if (item.name == part && !item.text.isEmpty() &&
            item.rect.intersects(QRectF(0, 0, report::pageWidthPx, report::pageHeightPx)))
            texts.append(item.text);
    }
    // Empty when no item matches.
    return texts;
}
// Least side, 15 mm in report pixels, that each scanned QR symbol must have.
const double qrLeastSidePx = 15 * report::pixelsPerMm;

// The parts of card `recNo` printed on `page` (labels with a text, and the QR code) that cover
// another of its parts.
std::vector<std::string> partsCoveringOthers(const PageContent& page, int recNo)
{
    // Pointers into page.items, which stays alive for the whole call, so no item is copied.
    std::vector<const report::PlacedItem*> parts;
    for (const report::PlacedItem& item : page.items) {
        // A QR code counts whatever its text; a label counts only when it has text, so empty
        // labels may overlap freely.
        const bool printed = item.kind == report::Element::Kind::QrCode ||
                             (item.kind == report::Element::Kind::Label && !item.text.isEmpty());
        // Only this card's parts that touch the page are compared; parts parked off the page
        // cannot cover anything printed.
        if (item.recNo == recNo && printed &&
            item.rect.intersects(QRectF(0, 0, report::pageWidthPx, report::pageHeightPx)))
            parts.push_back(&item);
    }
    std::vector<std::string> found;
    // j starts after i, so each overlapping pair is reported once, with both names and rects.
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (parts[i]->rect.intersects(parts[j]->rect))
                found.push_back(parts[i]->name.toStdString() + " " + describe(parts[i]->rect) +
                                " and " + parts[j]->name.toStdString() + " " +
                                describe(parts[j]->rect));
        }
    }
    return found;
}

// Each test starts with the program running: EmissarTest's own setup first, then start().
class CheckCodeTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        start();
    }

    // Drives the main window as a user would: model, first and last card, order, cards per sheet,
    // then the issue button. The order defaults to mixed.
    void issue(const char* model, int first, int last, const char* perSheet,
               const char* order = emissarControl::mixedChoice)
    {
        click(model);
        type(emissarControl::firstCardBox, QString::number(first));
        type(emissarControl::lastCardBox, QString::number(last));
        click(order);
        click(perSheet);
        click(emissarControl::issueButton);
    }

    // Sets both ticks directly with setChecked rather than by clicking.
    void chooseCodes(bool codes, bool qrCodes)
    {
        control<QCheckBox>(emissarControl::checkCodeChoice)->setChecked(codes);
        control<QCheckBox>(emissarControl::qrCodeChoice)->setChecked(qrCodes);
    }

    // What the cards must print: the key's code of the card's numbers line as issued.
    QString expectedCaption(const RaffleModel& model, int card)
    {
        // The mixing table's file is read afresh at each call and indexed by the card number
        // itself, so the expected caption follows the latest issuing;
        // TheCodeBindsTheNumbersAsPrinted relies on this, since both orders must match it and yet
        // differ.
        const QString line = textsInFile(model.mixingTable.toString())[card];
        return checkCodeCaption(checkCode(bytesOf("Chave.key"), model, card, line));
    }

    // The PDF of the sheets the preview shows, its first page's words and its QR codes.
    // The card sheet previewed next, its first page read back from a PDF while it is open.
    void readFirstPageWhileOpen()
    {
        // The callback runs while the viewer shows a report: it exports the shown sheet to
        // codigos.pdf, keeps page 1's words and scans its QR codes. Call it before the issue or
        // emite that opens the viewer; the results land in the members below. A failed ASSERT only
        // leaves the lambda.
        fake.viewer().whileOpen([this](const RecordedReport&) {
            ASSERT_TRUE(report::exportPdf(shownSheet(), "codigos.pdf", {}));
            const std::vector<PdfPage> pages = readPdfText("codigos.pdf", 1, 1);
            ASSERT_EQ(pages.size(), 1u);
            words = pages[0];
            scanned = scanPdfPage("codigos.pdf", 1, scanDpi);
        });
    }

    // A QR code found on the rendered page, in report pixels.
    static QRectF onPage(const ScannedQrCode& code)
    {
        // Example: at 200 dpi, a symbol 400 scan pixels wide is 2 inches, so 2 ×
        // report::pixelsPerInch report pixels.
        const double scale = report::pixelsPerInch / scanDpi;
        return QRectF(code.box.left() * scale, code.box.top() * scale, code.box.width() * scale,
                      code.box.height() * scale);
    }

    // No word and no QR symbol of the page read back lies within 5 mm of the paper's edge.
    void expectClearOfThePapersEdge(const std::string& what) const
    {
        // The printable area is the page inset by the clearance on all four sides.
        const double clearance = sheetPart::edgeClearanceMm * report::pixelsPerMm;
        const QRectF clear(clearance, clearance, report::pageWidthPx - 2 * clearance,
                           report::pageHeightPx - 2 * clearance);
        // pdftotext's rounding, and one pixel of the scan.
        const QRectF allowed =
            clear.adjusted(-wordTolerancePx, -wordTolerancePx, wordTolerancePx, wordTolerancePx);
        // Fails at once on an empty read, so the loops below cannot pass by checking nothing.
        ASSERT_FALSE(words.words.empty()) << what;
        for (const PdfWord& w : words.words)
            EXPECT_TRUE(allowed.contains(w.box))
                << what << ": \"" << w.text.toStdString() << "\" at " << describe(w.box);
        // Same guard for QR codes: the page must have at least one symbol scanned.
        ASSERT_FALSE(scanned.empty()) << what;
        for (const ScannedQrCode& s : scanned)
            EXPECT_TRUE(allowed.contains(onPage(s)))
                << what << ": the QR code " << s.text.toStdString() << " at "
                << describe(onPage(s));
    }

    // Overwritten each time the viewer opens with the callback set, so after an issue they
    // describe that issue's first page.
    PdfPage words;
    std::vector<ScannedQrCode> scanned;
};

TEST_F(CheckCodeTest, TheFirstIssueMakesTheFolderItsKeyCodesOrNot)
{
    // The folder starts without a key.
    EXPECT_FALSE(QFile::exists("Chave.key"));
    EXPECT_FALSE(control<QCheckBox>(emissarControl::qrCodeChoice)->isEnabled())
        << "no QR code without a code";
    // The first issue makes the key even with the code tick off.
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    const QByteArray key = bytesOf("Chave.key");
    // A new key is exactly raffleKeyBytes long.
    EXPECT_EQ(key.size(), raffleKeyBytes);
    struct stat info {};
    ASSERT_EQ(::stat("Chave.key", &info), 0);
    // Only the owner may read or write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Without the tick, nothing of it prints.
    const PageContent& page = fake.viewer().last().pages.at(0);
    for (const QString& part : {sheetPart::checkCode, sheetPart::stubCheckCode, sheetPart::qrCode})
        EXPECT_TRUE(printedTexts(page, part).isEmpty()) << part.toStdString();

    // Later issuings keep it.
    chooseCodes(true, true);
    EXPECT_TRUE(control<QCheckBox>(emissarControl::qrCodeChoice)->isEnabled());
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    // Later issues reuse the key byte for byte rather than making a new one.
    EXPECT_EQ(bytesOf("Chave.key"), key);
    // No dialog that the test expected is left unshown.
    EXPECT_TRUE(fake.dialogs().done());
}

TEST_F(CheckCodeTest, EveryCardPrintsItsOwnCodeOnCardAndStubAndItsQrCodeOnTheCard)
{
    const RaffleModel& model = *modelByControlName(u"RB20005");
    chooseCodes(true, true);
    // Set once; every issue in the loop reopens the viewer and refreshes words and scanned for
    // that case.
    readFirstPageWhileOpen();
    // Four, five and six cards a sheet, in both orders, each issuing 12 cards so the first page is
    // full.
    const struct {
        const char* perSheet;
        int cards;
        const char* order;
    } cases[] = {{emissarControl::fourPerSheet, 4, emissarControl::mixedChoice},
                 {emissarControl::fivePerSheet, 5, emissarControl::ascendingChoice},
                 {emissarControl::sixPerSheet, 6, emissarControl::mixedChoice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards << " per sheet, " << c.order);
        issue("RB20005", 1, 12, c.perSheet, c.order);
        const PageContent& page = fake.viewer().last().pages.at(0);
        QStringList payloads;
        for (int card = 1; card <= c.cards; ++card) {
            const QString caption = expectedCaption(model, card);
            // The cut line's centre divides the stub on its left from the card on its right.
            const double cut = placedBox(page, sheetPart::cutLine, card).center().x();
            const QRectF onCard = placedBox(page, sheetPart::checkCode, card);
            const QRectF onStub = placedBox(page, sheetPart::stubCheckCode, card);
            expectPrintedInside(words, onCard, caption, "card's code");
            // The stub's code must print left of the cut.
            expectPrintedInside(words, onStub, caption, "stub's code", cut);
            EXPECT_GT(onCard.left(), cut);
            // Beside the card number, clear of it and of the footer.
            for (const QString& part :
                 {sheetPart::footer, sheetPart::cardNumberCaption, sheetPart::cardNumber})
                EXPECT_FALSE(onCard.intersects(placedBox(page, part, card))) << part.toStdString();
            // Tops within 3 px, so the card's code stands level with its card number.
            EXPECT_NEAR(onCard.top(), placedBox(page, sheetPart::cardNumber, card).top(), 3);

            // The QR code on the card, in its band, with no printed word under it.
            const QRectF qr = placedBox(page, sheetPart::qrCode, card);
            const QRectF cutLine = placedBox(page, sheetPart::cutLine, card);
            EXPECT_GT(qr.left(), cut);
            // The QR code lies within the cut line's vertical extent, allowing 1 px either way.
            EXPECT_GE(qr.top(), cutLine.top() - 1);
            EXPECT_LE(qr.bottom(), cutLine.bottom() + 1);
            // Any word read inside the QR code's box is a failure.
            for (const PdfWord& w : words.wordsIn(qr))
                ADD_FAILURE() << "\"" << w.text.toStdString() << "\" under the QR code of card "
                              << card;
            // The payload uses the caption's second space-separated field, the code without its
            // label.
            payloads.append(checkCodePayload(model, card, caption.section(u' ', 1)));
            // Only the symbol carrying this card's payload is checked: it must lie in the card's
            // QR box and be at least 15 mm wide.
            for (const ScannedQrCode& s : scanned) {
                if (s.text == payloads.back()) {
                    EXPECT_TRUE(qr.contains(onPage(s))) << "card " << card;
                    EXPECT_GE(onPage(s).width(), qrLeastSidePx) << "card " << card;
                }
            }
        }
        // Sorted, so the comparison proves each card's payload was scanned once and no other
        // symbol appeared, whatever the scan order.
        payloads.sort();
        EXPECT_EQ(scannedTexts(scanned), payloads);
    }
    EXPECT_TRUE(fake.dialogs().done());
}

TEST_F(CheckCodeTest, NoWordCodeOrQrCodeOfTheFixedSheetsPrintsNearThePapersEdge)
{
    chooseCodes(true, true);
    readFirstPageWhileOpen();
    // The widest numbers lines and card numbers of the catalogue.
    const struct {
        const char* model;
        int first, last;
        const char* perSheet;
    } cases[] = {{"RB200005", 19991, 20000, emissarControl::fourPerSheet},
                 {"RB200005", 19991, 20000, emissarControl::fivePerSheet},
                 {"RB1000001", 99991, 100000, emissarControl::sixPerSheet}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.model) + ", " + c.perSheet;
        issue(c.model, c.first, c.last, c.perSheet, emissarControl::ascendingChoice);
        // The card count comes from the last character of the per-sheet control's name, so these
        // names must end in their count.
        const int cards = QByteArray(c.perSheet).right(1).toInt();
        // One QR symbol for each card on the first page.
        EXPECT_EQ(int(scanned.size()), cards) << what;
        expectClearOfThePapersEdge(what);
    }
    EXPECT_TRUE(fake.dialogs().done());
}

TEST_F(CheckCodeTest, TheCodeBindsTheNumbersAsPrinted)
{
    // The same card in ascending and in mixed order prints other numbers, so another code; a
    // card of another model with the same numbers line, another code too.
    const RaffleModel& model = *modelByControlName(u"RB20005");
    // Codes without QR codes.
    chooseCodes(true, false);
    QStringList captions;
    for (const char* order : {emissarControl::ascendingChoice, emissarControl::mixedChoice}) {
        // Card 7 alone, once in each order.
        issue("RB20005", 7, 7, emissarControl::fourPerSheet, order);
        const QStringList printed =
            printedTexts(fake.viewer().last().pages.at(0), sheetPart::checkCode);
        // Exactly one card's code on the page.
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0], expectedCaption(model, 7)) << order;
        captions.append(printed[0]);
    }
    // Both orders must print different codes for the same card.
    EXPECT_NE(captions[0], captions[1]);
    EXPECT_TRUE(printedTexts(fake.viewer().last().pages.at(0), sheetPart::qrCode).isEmpty())
        << "no QR code unless asked";
}

TEST_F(CheckCodeTest, AKeyThatCannotBeUsedStopsCodesAndIsNeverReplaced)
{
    // A key file of 17 bytes that the program cannot use.
    writeFile("Chave.key", QByteArray(17, 'x'));
    chooseCodes(true, true);
    // A warning naming the key file is expected.
    fake.dialogs().expectWarn(emissarCaption(), "Chave.key");
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_TRUE(fake.dialogs().done());
    // With codes asked for, a bad key stops the issue before anything reaches the viewer.
    EXPECT_EQ(fake.viewer().reports().size(), 0u) << "nothing printed without the codes asked for";
    // The bad key is left as it was, not replaced.
    EXPECT_EQ(bytesOf("Chave.key"), QByteArray(17, 'x'));

    // Without codes the cards issue as ever; the key stays as it is.
    chooseCodes(false, false);
    // With both ticks off the issue goes ahead despite the bad key.
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_EQ(fake.viewer().reports().size(), 1u);
    EXPECT_EQ(bytesOf("Chave.key"), QByteArray(17, 'x'));
}

TEST_F(CheckCodeTest, AKeyOthersCouldReadIsMadeTheOwnersAndTheUserTold)
{
    // A key of the right length, but readable by group and others.
    writeFile("Chave.key", QByteArray(raffleKeyBytes, '\x5a'));
    ASSERT_EQ(::chmod("Chave.key", 0644), 0);
    chooseCodes(true, false);
    // The user is told that other users could read it.
    fake.dialogs().expectInformContaining(emissarCaption(), "outros usuários");
    issue("RB20005", 1, 4, emissarControl::fourPerSheet);
    EXPECT_TRUE(fake.dialogs().done());
    struct stat info {};
    ASSERT_EQ(::stat("Chave.key", &info), 0);
    // The mode is narrowed to owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The issue still prints the four cards' codes.
    EXPECT_EQ(printedTexts(fake.viewer().last().pages.at(0), sheetPart::checkCode).size(), 4);
}

// ---------------------------------------------------------------- the variable sheet

class VariableCheckCodeTest : public CheckCodeTest {
protected:
    // The layout editor that a variable-sheet issue opens.
    LayoutEditor& editor() { return *app->layoutEditor; }
    // Finds an editor box by its object name.
    QPushButton* box(const QString& name) { return findControl<QPushButton>(editor(), name); }
    // Issues from the editor and returns the report the viewer recorded last.
    const RecordedReport& emite()
    {
        box(emissarControl::layoutIssueButton)->click();
        return fake.viewer().last();
    }
};

TEST_F(VariableCheckCodeTest, TheEditorPlacesTheCodesAndTheSheetPrintsThemThere)
{
    const RaffleModel& model = *modelByControlName(u"RB20005");
    chooseCodes(true, true);
    // The variable sheet opens the layout editor.
    issue("RB20005", 1, 10, emissarControl::variableSheetChoice);
    for (const char* name : {emissarControl::checkCodeBox, emissarControl::stubCheckCodeBox,
                             emissarControl::qrCodeBox})
        EXPECT_TRUE(box(name)->isVisibleTo(&editor())) << name;
    // Every box starts inside the card.
    const QRect card = box(emissarControl::numberBox(1))->parentWidget()->rect();
    for (const char* name : {emissarControl::checkCodeBox, emissarControl::stubCheckCodeBox,
                             emissarControl::qrCodeBox})
        EXPECT_TRUE(card.contains(box(name)->geometry())) << name;
    // Moved to chosen places so the sheet can be shown to follow the editor.
    box(emissarControl::qrCodeBox)->move(290, 100);
    box(emissarControl::checkCodeBox)->move(230, 190);

    // Set before emite so the export catches that report.
    readFirstPageWhileOpen();
    const RecordedReport& shown = emite();
    const PageContent& page = shown.pages.at(0);
    QStringList payloads;
    for (int cardNumber = 1; cardNumber <= 10; ++cardNumber) {
        const QString caption = expectedCaption(model, cardNumber);
        const QRectF number1 = placedBox(page, VariableCardSheet::numberPart(1), cardNumber);
        // Each part where its box stands on the card, the card's top left being number 1's
        // place less the box's.
        const QPointF cardOrigin =
            number1.topLeft() - QPointF(box(emissarControl::numberBox(1))->pos());
        const QRectF onCard = placedBox(page, sheetPart::checkCode, cardNumber);
        EXPECT_EQ(onCard.topLeft(), cardOrigin + QPointF(230, 190));
        expectPrintedInside(words, onCard, caption, "card's code");
        expectPrintedInside(words, placedBox(page, sheetPart::stubCheckCode, cardNumber), caption,
                            "stub's code");
        const QRectF qr = placedBox(page, sheetPart::qrCode, cardNumber);
        EXPECT_EQ(qr.topLeft(), cardOrigin + QPointF(290, 100));
        payloads.append(checkCodePayload(model, cardNumber, caption.section(u' ', 1)));
        for (const ScannedQrCode& s : scanned) {
            if (s.text == payloads.back()) {
                EXPECT_TRUE(qr.contains(onPage(s))) << cardNumber;
                EXPECT_GE(onPage(s).width(), qrLeastSidePx);
            }
        }
    }
    payloads.sort();
    EXPECT_EQ(scannedTexts(scanned), payloads);
    // Clears the callback so the issues below export no PDF.
    fake.viewer().whileOpen({});

    // Without the stub's numbers the stub's code goes too; without the QR tick, the QR code.
    editor().findChild<QCheckBox*>(emissarControl::noStubChoice)->click();
    control<QCheckBox>(emissarControl::qrCodeChoice)->setChecked(false);
    EXPECT_FALSE(box(emissarControl::stubCheckCodeBox)->isVisibleTo(&editor()));
    EXPECT_FALSE(box(emissarControl::qrCodeBox)->isVisibleTo(&editor()));
    const PageContent& fewer = emite().pages.at(0);
    // All ten cards still print the card's code.
    EXPECT_EQ(printedTexts(fewer, sheetPart::checkCode).size(), 10);
    EXPECT_TRUE(printedTexts(fewer, sheetPart::stubCheckCode).isEmpty());
    EXPECT_TRUE(printedTexts(fewer, sheetPart::qrCode).isEmpty());
    // Without codes, none.
    chooseCodes(false, false);
    EXPECT_FALSE(box(emissarControl::checkCodeBox)->isVisibleTo(&editor()));
    EXPECT_TRUE(printedTexts(emite().pages.at(0), sheetPart::checkCode).isEmpty());
    editor().close();
}

TEST_F(VariableCheckCodeTest, VariaveisCdsKeepsThePlacesOfTheCodes)
{
    chooseCodes(true, true);
    issue("RB20005", 1, 10, emissarControl::variableSheetChoice);
    // The places are moved and the editor closed.
    box(emissarControl::checkCodeBox)->move(250, 120);
    box(emissarControl::stubCheckCodeBox)->move(20, 185);
    box(emissarControl::qrCodeBox)->move(300, 20);
    editor().close();

    // After a restart the three boxes must stand where they were left.
    app.reset();
    start();
    EXPECT_EQ(box(emissarControl::checkCodeBox)->pos(), QPoint(250, 120));
    EXPECT_EQ(box(emissarControl::stubCheckCodeBox)->pos(), QPoint(20, 185));
    EXPECT_EQ(box(emissarControl::qrCodeBox)->pos(), QPoint(300, 20));
}

TEST_F(VariableCheckCodeTest, ALayoutFileOfTheEarlierProgramsKeepsItsPlacesAndTheCodesTheirs)
{
    // The program is stopped before the earlier layout file is copied in and read.
    app.reset();
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/Variaveis.cds"), "Variaveis.cds"));
    // Opened directly, to compare its stored places with the editor's.
    Dataset layout(QStringLiteral("Variaveis.cds"));
    ASSERT_TRUE(layout.open());
    start();
    // The file is kept after it is read.
    EXPECT_TRUE(QFile::exists("Variaveis.cds")) << "read, not dropped";
    // The codes stand beside the card numbers, inside the card.
    const QRect card = box(emissarControl::numberBox(1))->parentWidget()->rect();
    for (const char* name : {emissarControl::checkCodeBox, emissarControl::stubCheckCodeBox,
                             emissarControl::qrCodeBox})
        EXPECT_TRUE(card.contains(box(name)->geometry()))
            << name << " at " << box(name)->geometry().x() << "," << box(name)->geometry().y()
            << " " << box(name)->width() << "x" << box(name)->height() << " in " << card.width()
            << "x" << card.height();
    // Its own boxes where it put them.
    EXPECT_EQ(box(emissarControl::numberBox(1))->pos(),
              QPoint(layout.intValue(u"Q1Left"), layout.intValue(u"Q1Top")));
}

TEST_F(VariableCheckCodeTest, NoWordCodeOrQrCodeOfTheDefault4To28SheetPrintsNearThePapersEdge)
{
    // Cards 19991 to 20000 in ascending order, so card 19990 + n is record n.
    const RaffleModel& model = *modelByControlName(u"RB200005");
    chooseCodes(true, true);
    issue("RB200005", 19991, 20000, emissarControl::variableSheetChoice,
          emissarControl::ascendingChoice);
    readFirstPageWhileOpen();
    const PageContent& page = emite().pages.at(0);
    // One QR symbol for each of the ten cards.
    EXPECT_EQ(scanned.size(), 10u);
    expectClearOfThePapersEdge("the default 4 a 28 sheet");
    for (int recNo = 1; recNo <= 10; ++recNo) {
        SCOPED_TRACE(testing::Message() << "card " << 19990 + recNo);
        for (const std::string& overlap : partsCoveringOthers(page, recNo))
            ADD_FAILURE() << overlap;
        const QString caption = expectedCaption(model, 19990 + recNo);
        // Both codes must read as the expected caption.
        expectBoxReads(words, placedBox(page, sheetPart::checkCode, recNo), caption, "card's code");
        expectBoxReads(words, placedBox(page, sheetPart::stubCheckCode, recNo), caption,
                       "stub's code");
    }
}

TEST_F(VariableCheckCodeTest, CodesPlacedForAnEarlierLayoutFileCoverNoOtherBoxOnAnyGrid)
{
    const RaffleModel& model = *modelByControlName(u"RB20005");
    for (int columns = 1; columns <= 4; ++columns) {
        // The QR code where the card has room for it beside the earlier programs' boxes.
        const bool qrCodes = columns <= 2;
        SCOPED_TRACE(testing::Message() << columns << " columns" << (qrCodes ? ", QR codes" : ""));
        // A fresh start for each grid, reading that grid's earlier layout file of five rows.
        app.reset();
        writeEarlierLayoutFile(columns, 5);
        start();
        chooseCodes(true, qrCodes);
        // 5 × columns cards, one for each cell of the grid.
        issue("RB20005", 1, 5 * columns, emissarControl::variableSheetChoice,
              emissarControl::ascendingChoice);
        readFirstPageWhileOpen();
        const PageContent& page = emite().pages.at(0);
        // The detail band's height, taken from a sheet built for the current job.
        const double bandHeight = VariableCardSheet(form().currentJob()).printout.detail.height;
        for (int card = 1; card <= 5 * columns; ++card) {
            SCOPED_TRACE(testing::Message() << "card " << card);
            for (const std::string& overlap : partsCoveringOthers(page, card))
                ADD_FAILURE() << overlap;
            // On its card, and the card's words where they belong.
            const QRectF top = placedBox(page, sheetPart::card, card);
            // A card's cell is its top left with the full band height; the codes must lie inside
            // it.
            const QRectF cell(top.topLeft(), QSizeF(top.width(), bandHeight));
            const QString caption = expectedCaption(model, card);
            for (const QString& part : {sheetPart::checkCode, sheetPart::stubCheckCode}) {
                const QRectF box = placedBox(page, part, card);
                EXPECT_TRUE(cell.contains(box)) << part.toStdString() << " at " << describe(box);
                expectBoxReads(words, box, caption, part.toStdString());
            }
            if (qrCodes) {
                EXPECT_TRUE(cell.contains(placedBox(page, sheetPart::qrCode, card)));
            }
        }
        // Exactly one symbol per card with QR codes, none without.
        EXPECT_EQ(int(scanned.size()), qrCodes ? 5 * columns : 0);
        // The callback is cleared and the editor closed before the next grid restarts the program.
        fake.viewer().whileOpen({});
        editor().close();
    }
}

} // namespace
