/*
 * Tests of the main window, driven through the EmissarTest fixture: start() builds the window,
 * click, type and leave act on controls by name, and fake's dialogs, browser and viewer record
 * what the program shows or opens. The tests check the first and second start (mixing tables and
 * CSV merge files on disk), what happens with a table that is unreadable or damaged, and reading
 * Rodape.txt as UTF-8 or code page 1252. They also check captions and accessible names, model
 * buttons filling the range boxes, and the card sheet following the text/picture, picture, colour
 * and footer choices. Each expected dialog is queued on fake.dialogs() before the action that
 * raises it.
 */
#include "EmissarFixture.h"

#include "Catalogue.h"
#include "CodePage.h"
#include "Dataset.h"
#include "Footer.h"
#include "Links.h"

#include <QFileInfo>
#include <QImage>

using namespace zelvora;

namespace {

// The colour of the numbers as the button shows it; the card sheet's numbers must agree.
QColor numbersColor(FixedCardSheet& cart, QPushButton* button)
{
    // Returning the button's colour lets the caller compare it with the colour it chose, while the
    // check inside makes sure the sheet agrees, so one call covers both.
    const QColor onButton = button->palette().color(QPalette::ButtonText);
    EXPECT_EQ(cart.element("cardNumbers").color, onButton);
    return onButton;
}

} // namespace

TEST_F(EmissarTest, FirstStartBuildsTheTablesAndShowsTheDefaultModel)
{
    MainWindow& w = start();
    // Eleven files must exist after a first start: a .cds table for the 1000, 10000 and 100000
    // spaces and eight CSV merge files.
    for (const char* file : {"Cart1000.cds", "Cart10000.cds", "Cart100000.cds", "RIFA200.CSV",
                             "RIFA1000.CSV", "RIFA2000.CSV", "RIFA10000.CSV", "RIFA20000.CSV",
                             "RIF10000.CSV", "RIF5000.CSV", "RIFA100000.CSV"})
        EXPECT_TRUE(QFile::exists(file)) << file;
    // The 100 space has its built-in table; it is no reason to write merge files.
    EXPECT_FALSE(QFile::exists("RIFA50.CSV"));
    // Each of the four tables, the 100 one included, must be open with one record per number, e.g.
    // mixingTable(1000) with 1000 records.
    for (int m : {100, 1000, 10000, 100000}) {
        EXPECT_TRUE(w.mixingTable(m).isOpen()) << m;
        EXPECT_EQ(w.mixingTable(m).recordCount(), m);
    }

    EXPECT_EQ(w.windowTitle(), "Zelvora Versão 3.21");
    // Model RB20005 is checked by default, and the range boxes that follow (cards 1 to 2000,
    // numbers 0 to 9999) come from it.
    EXPECT_TRUE(control<QRadioButton>("RB20005")->isChecked());
    EXPECT_EQ(w.currentModel()->caption, u"2.000 cartelas com 5 milhares");
    EXPECT_EQ(text(emissarControl::firstCardBox), "1");
    EXPECT_EQ(text(emissarControl::lastCardBox), "2000");
    EXPECT_EQ(text(emissarControl::firstNumberBox), "0");
    EXPECT_EQ(text(emissarControl::lastNumberBox), "9999");
    EXPECT_EQ(text(emissarControl::footerBox), designedFooterText());
    EXPECT_TRUE(control<QRadioButton>(emissarControl::textChoice)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(emissarControl::fourPerSheet)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(emissarControl::ascendingChoice)->isChecked());
    // With the text choice checked, only the text button is usable.
    EXPECT_FALSE(control<QPushButton>(emissarControl::pictureButton)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(emissarControl::textButton)->isEnabled());
    EXPECT_TRUE(control<QWidget>(emissarControl::numberSearchPanel)->isHidden());
    EXPECT_TRUE(control<QWidget>(emissarControl::stackPanel)->isHidden());
    // A clean first start raises no prompt at all.
    EXPECT_TRUE(fake.dialogs().prompts().empty());
}

TEST_F(EmissarTest, SecondStartOpensTheTablesWrittenByTheFirst)
{
    start();
    // The bytes written by the first start, kept to show that the second start reuses them.
    const QByteArray built = bytesOf("Cart10000.cds");
    const QByteArray mergeFile = bytesOf("RIFA2000.CSV");
    // app.reset() drops the first window, so the next start() begins again over the same folder
    // and its files.
    app.reset();
    QFile::remove("RIFA2000.CSV"); // as when the first start was killed before writing it
    start();
    // A byte-equal table shows that the second start opened the existing table and did not write a
    // new one.
    EXPECT_EQ(bytesOf("Cart10000.cds"), built);
    // The merge file comes back identical, so it is derived from the table alone.
    EXPECT_EQ(bytesOf("RIFA2000.CSV"), mergeFile); // written again from the table
}

TEST_F(EmissarTest, ATableThatCannotBeReadStopsTheStartAndIsLeftAsItIs)
{
    start();
    app.reset();
    // Cart100.cds, written at the close, lacks its merge files: a start that went on would
    // write them.
    const QStringList before = folderEntries();
    // This precondition matters: if the start went on, RIFA100.CSV would appear and the final
    // folder comparison would catch it.
    ASSERT_FALSE(before.contains("RIFA100.CSV"));
    // A folder in its place: unreadable for any user, root included.
    ASSERT_TRUE(QFile::remove("Cart10000.cds"));
    // A folder under the table's name cannot be read by any user, root included, so the failure
    // does not depend on who runs the tests.
    ASSERT_TRUE(QDir().mkdir("Cart10000.cds"));
    fake.dialogs().expectWarn("Zelvora", "Não foi possível ler o arquivo Cart10000.cds: é uma "
                                         "pasta, não um arquivo. A tabela de números misturados "
                                         "não foi substituída");
    // The start stops, and the returned window reports that it is not ready.
    EXPECT_FALSE(start().isReady());
    EXPECT_TRUE(fake.dialogs().done());
    app.reset();
    // The folder is neither removed nor renamed to make room for a new table.
    EXPECT_TRUE(QFileInfo("Cart10000.cds").isDir());
    // The comparison expects folderEntries() not to list the Cart10000.cds folder, so that name is
    // dropped from the earlier listing.
    QStringList left = before;
    left.removeAll("Cart10000.cds");
    EXPECT_EQ(folderEntries(), left); // nothing set aside, rebuilt or written
}

TEST_F(EmissarTest, ADamagedTableIsKeptAsideRebuiltAndReported)
{
    // Written in lower case, the file is still taken as Cart10000.cds, and the message shows that
    // the kept copy keeps the spelling found on disk.
    writeFile("cart10000.cds", "not a table");
    fake.dialogs().expectInform(
        "Zelvora",
        "O arquivo Cart10000.cds está danificado e foi guardado como cart10000.cds.damaged."
        "\n\nUma nova tabela de números misturados foi criada. Cartelas já impressas em números "
        "misturados não correspondem mais à nova tabela.");
    MainWindow& w = start();
    // The damaged copy holds exactly the old bytes.
    EXPECT_EQ(bytesOf("cart10000.cds.damaged"), QByteArray("not a table"));
    // A fresh table with one record per number replaces the damaged one, and the merge files are
    // written from it.
    EXPECT_EQ(w.mixingTable(10000).recordCount(), 10000);
    EXPECT_TRUE(QFile::exists("RIFA2000.CSV"));
}

TEST_F(EmissarTest, FooterComesFromTheFirstLineOfRodapeTxt)
{
    // Code page 1252 with CR LF: only the first line becomes the footer, with its accents and dash
    // decoded.
    writeFile("Rodape.txt", toCp1252(u"Paróquia São José – prêmio: TV\r\nsegunda linha\r\n"));
    start();
    EXPECT_EQ(text(emissarControl::footerBox), QString::fromUtf8("Paróquia São José – prêmio: TV"));
}

// Rodape.txt saved by a Linux editor (UTF-8) or by the earlier programs (code page 1252).
TEST_F(EmissarTest, FooterFileIsReadAsUtf8OrAsTheCodePage)
{
    const QString footer = QString::fromUtf8("Paróquia São José – prêmio: TV");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Four encodings, with and without a byte order mark and with LF, CR LF or no line end, must
    // all yield the same first line.
    const Case cases[] = {
        {"UTF-8, LF", footer.toUtf8() + "\nsegunda linha ç\n"},
        {"UTF-8 with its byte order mark, CR LF", "\xEF\xBB\xBF" + footer.toUtf8() + "\r\nç\r\n"},
        {"code page 1252, CR LF", toCp1252(footer) + "\r\n"},
        {"code page 1252, no line end", toCp1252(footer)},
    };
    for (const Case& c : cases) {
        writeFile("Rodape.txt", c.bytes);
        // readFooterFile() is called directly, so each case rereads the file just overwritten.
        EXPECT_EQ(readFooterFile(), footer) << c.what;
    }
}

TEST_F(EmissarTest, ControlsCarryTheirCaptionsHintsAndAccessibleNames)
{
    start();
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // Each button's caption and tooltip; an empty hint means the button must have no tooltip.
    const Case buttons[] = {
        {emissarControl::howItWorksButton, "Como funciona o programa", ""},
        {emissarControl::corelVideoButton, "Montando sua cartela no Corel", ""},
        {emissarControl::apurixVideoButton, "Módulo de validação e sorteio (vendido separadamente)",
         ""},
        {emissarControl::textChoice, "Texto", ""},
        {emissarControl::pictureChoice, "Imagem", ""},
        {emissarControl::pictureButton, "Imagem da cartela", ""},
        {emissarControl::textButton, "Texto da cartela", ""},
        {emissarControl::numberColourButton, "Cor dos números", ""},
        {emissarControl::issueButton, "Emite as cartelas de rifa", ""},
        {emissarControl::fourPerSheet, "4 ", "Com canhoto"},
        {emissarControl::fivePerSheet, "5 ", "Com canhoto"},
        {emissarControl::sixPerSheet, "6 ", "Com canhoto"},
        {emissarControl::variableSheetChoice, "4 a 28", "Sem canhoto com números alocáveis"},
        {emissarControl::ascendingChoice, "Ordem crescente", ""},
        {emissarControl::mixedChoice, "Números misturados", ""},
        {emissarControl::numberListButton, "Llista números misturados ", ""},
        {emissarControl::numberSearchButton, "Pesquisa número", ""},
        {emissarControl::findCardButton, "Procurar cartela", ""},
        {emissarControl::leaveSearchButton, "Sai", ""},
        {emissarControl::makeStackFileButton, "Gera o arquivo", ""},
        {emissarControl::leaveStackButton, "Sai", ""},
        {"RB2504", "250 cartelas com  4 centenas", ""},
        {"RB1000001", "100.000 cartelas com 1 milhar", ""},
    };
    for (const Case& c : buttons) {
        auto* b = control<QAbstractButton>(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        // The accessible name is the caption trimmed, e.g. "4 " gives "4" and the caption ending
        // in a space loses it.
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(c.caption).trimmed()) << c.name;
    }
    // Edit boxes have no caption, so only their accessible names are checked.
    const std::pair<const char*, const char*> edits[] = {
        {emissarControl::firstCardBox, "Primeira cartela"},
        {emissarControl::lastCardBox, "Última cartela"},
        {emissarControl::firstNumberBox, "Primeiro número"},
        {emissarControl::lastNumberBox, "Último número"},
        {emissarControl::footerBox, "Texto do rodapé"},
        {emissarControl::searchedNumberBox, "Número"},
        {emissarControl::stackCardsPerSheetBox, "Cartelas por folha"}};
    for (const auto& [name, accessible] : edits)
        EXPECT_EQ(edit(name)->accessibleName(), QString::fromUtf8(accessible)) << name;
    // There are exactly 17 model buttons, and every one must be usable.
    EXPECT_EQ(form().modelButtons.size(), 17u);
    for (QRadioButton* b : form().modelButtons)
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(EmissarTest, ModelButtonsSetTheRangeBoxes)
{
    start();
    struct Case {
        const char* button;
        const char* last;
        const char* listEnd;
    };
    // For five-digit models the last-number box stops at 19999, so 0 to 19999 is 20,000 numbers,
    // the most a list accepts; RB1000001 shows 100000 cards but 19999.
    for (const Case& c :
         {Case{"RB502", "50", "99"}, Case{"RB3333", "333", "999"},
          Case{"RB1000001", "100000", "19999"}, Case{"RB250004", "25000", "19999"}}) {
        // The boxes are dirtied first, so the test sees the click reset them to 1 and 0.
        type(emissarControl::firstCardBox, "77");
        type(emissarControl::firstNumberBox, "5");
        click(c.button);
        EXPECT_TRUE(control<QRadioButton>(c.button)->isChecked());
        EXPECT_EQ(text(emissarControl::firstCardBox), "1") << c.button;
        EXPECT_EQ(text(emissarControl::lastCardBox), c.last) << c.button;
        EXPECT_EQ(text(emissarControl::firstNumberBox), "0") << c.button;
        EXPECT_EQ(text(emissarControl::lastNumberBox), c.listEnd) << c.button;
        // The current model follows the button, matched by its control name.
        EXPECT_EQ(form().currentModel()->controlName, QString::fromLatin1(c.button));
    }
}

TEST_F(EmissarTest, TextAndPictureSwitchOnTheCardSheet)
{
    start();
    // As designed until switched: up to 5 mm from the paper's right edge.
    EXPECT_EQ(fixedCardSheet().element("cardText").geometry.width(), 545);
    click(emissarControl::pictureChoice);
    EXPECT_FALSE(control<QPushButton>(emissarControl::textButton)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(emissarControl::pictureButton)->isEnabled());
    // Picture mode gives the picture the width and empties the text box.
    EXPECT_EQ(fixedCardSheet().element("cardText").geometry.width(), 0);
    EXPECT_EQ(fixedCardSheet().element("cardPicture").geometry.width(), 392);
    click(emissarControl::textChoice);
    EXPECT_TRUE(control<QPushButton>(emissarControl::textButton)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(emissarControl::pictureButton)->isEnabled());
    // Switched back, the text gets 392, not the designed 545: once switched, text and picture
    // share the same width.
    EXPECT_EQ(fixedCardSheet().element("cardText").geometry.width(), 392);
    EXPECT_EQ(fixedCardSheet().element("cardPicture").geometry.width(), 0);
}

TEST_F(EmissarTest, CardPictureLoadsAndAFailedChoiceKeepsIt)
{
    start();
    // A real 40 by 30 JPEG and a file with a .jpg name that holds no picture.
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save("fundo.jpg"));
    writeFile("quebrada.jpg", "not a picture");
    click(emissarControl::pictureChoice);

    // The open-file dialog answers with the good picture's full path.
    fake.dialogs().expectOpenFile(QDir::current().filePath("fundo.jpg"));
    click(emissarControl::pictureButton);
    const QImage& loaded = fixedCardSheet().element("cardPicture").picture;
    EXPECT_EQ(loaded.size(), QSize(40, 30));

    fake.dialogs().expectOpenFile(std::nullopt); // cancelled: the last name is loaded again
    click(emissarControl::pictureButton);
    EXPECT_EQ(fixedCardSheet().element("cardPicture").picture.size(), QSize(40, 30));

    // A broken picture must leave the earlier picture on the sheet.
    fake.dialogs().expectOpenFile(QDir::current().filePath("quebrada.jpg"));
    click(emissarControl::pictureButton);
    EXPECT_EQ(fixedCardSheet().element("cardPicture").picture.size(), QSize(40, 30));
    // The last prompt recorded is the open-file dialog, checked by its caption.
    EXPECT_EQ(fake.dialogs().prompts().back().caption, "Imagem  JPG de fundo");
}

TEST_F(EmissarTest, CancellingTheColourDialogKeepsTheColour)
{
    start();
    auto* button = control<QPushButton>(emissarControl::numberColourButton);
    // The colour dialog answers red, which must reach both the button and the sheet.
    fake.dialogs().expectColor(QColor(Qt::red));
    click(emissarControl::numberColourButton);
    EXPECT_EQ(numbersColor(fixedCardSheet(), button), QColor(Qt::red));
    // std::nullopt stands for a cancelled dialog; red must stay on both.
    fake.dialogs().expectColor(std::nullopt);
    click(emissarControl::numberColourButton);
    EXPECT_EQ(numbersColor(fixedCardSheet(), button), QColor(Qt::red));
    // The stub's numbers keep their designed colour.
    EXPECT_EQ(fixedCardSheet().element("stubNumbers").color, QColor(Qt::black));
}

TEST_F(EmissarTest, LeavingTheFooterOrTheLastBoxesCopiesTheFooter)
{
    start();
    // Leaving any of these three boxes copies the footer box's text to the sheet's footer element.
    for (const char* box :
         {emissarControl::footerBox, emissarControl::lastCardBox, emissarControl::lastNumberBox}) {
        type(emissarControl::footerBox, QString("Rodapé via %1").arg(box));
        leave(box);
        EXPECT_EQ(fixedCardSheet().element("footer").caption, QString("Rodapé via %1").arg(box));
    }
    // Leaving the first-card box copies nothing, so the footer keeps the text from the last loop
    // pass, made for lastNumberBox, whose control name the expected text shows.
    type(emissarControl::footerBox, "não copiado");
    leave(emissarControl::firstCardBox);
    EXPECT_EQ(fixedCardSheet().element("footer").caption, "Rodapé via EditNFim");
}

TEST_F(EmissarTest, VideoButtonsOpenTheirAddresses)
{
    start();
    click(emissarControl::howItWorksButton);
    click(emissarControl::corelVideoButton);
    click(emissarControl::apurixVideoButton);
    // The browser records the addresses in click order, one per button.
    EXPECT_EQ(fake.browser().urls(),
              QList<QUrl>({links::howItWorksVideo(), links::corelVideo(), links::apurixVideo()}));
}

TEST_F(EmissarTest, WithoutABrowserTheVideoButtonsShowTheAddress)
{
    start();
    fake.browser().setInstalled(false);
    const std::pair<const char*, QUrl> videos[] = {
        {emissarControl::howItWorksButton, links::howItWorksVideo()},
        {emissarControl::corelVideoButton, links::corelVideo()},
        {emissarControl::apurixVideoButton, links::apurixVideo()}};
    // Without a browser each button shows its own address in a notice, and the address is still
    // recorded as tried.
    for (const auto& [button, address] : videos) {
        fake.dialogs().expectInform(
            "Zelvora", "Não foi possível abrir um navegador de internet neste computador. Para "
                       "ver o vídeo, abra este endereço em um navegador:\n\n" +
                           address.toString());
        click(button);
        EXPECT_TRUE(fake.dialogs().done()) << button;
        EXPECT_EQ(fake.browser().urls().last(), address);
    }

    fake.browser().setInstalled(true); // opened in the browser: nothing more to say
    click(emissarControl::corelVideoButton);
    // Three prompts, one per earlier click: the click with a browser added none.
    EXPECT_EQ(fake.dialogs().prompts().size(), 3u);
}

TEST_F(EmissarTest, SearchAndStackPanelsOpenAndClose)
{
    MainWindow& w = start();
    // The window is shown and made active so that keyboard focus can be checked.
    w.show();
    QApplication::setActiveWindow(&w);
    click(emissarControl::numberSearchButton);
    EXPECT_TRUE(control<QWidget>(emissarControl::numberSearchPanel)->isVisible());
    // Opening the search panel puts the cursor in the number box.
    EXPECT_EQ(QApplication::focusWidget(), edit(emissarControl::searchedNumberBox));
    type(emissarControl::searchedNumberBox, "123");
    // The answer is set by hand so that leaving the box can be seen to clear it.
    control<QLabel>(emissarControl::searchAnswer)->setText("Cartela :5");
    leave(emissarControl::searchedNumberBox);
    EXPECT_EQ(control<QLabel>(emissarControl::searchAnswer)->text(), "");
    click(emissarControl::leaveSearchButton);
    EXPECT_FALSE(control<QWidget>(emissarControl::numberSearchPanel)->isVisible());
    // Closing the panel keeps the typed number.
    EXPECT_EQ(text(emissarControl::searchedNumberBox), "123");

    // The stack panel is shown directly, since no click in this test opens it.
    control<QWidget>(emissarControl::stackPanel)->show();
    click(emissarControl::leaveStackButton);
    EXPECT_FALSE(control<QWidget>(emissarControl::stackPanel)->isVisible());
}

TEST_F(EmissarTest, CardTextButtonShowsTheEditorWhoseDocumentTheSheetPrints)
{
    start();
    click(emissarControl::textButton);
    EXPECT_TRUE(app->cardTextEditor->isVisible());
    // The sheet prints the editor's own document object, so edits reach the sheet without being
    // copied.
    EXPECT_EQ(fixedCardSheet().element("cardText").document,
              app->cardTextEditor->textBox->document());
}
