/*
 * Checks the stack panel, which rewrites a model's merge file so that its rows come out sheet by
 * sheet. StackTest opens the panel with a real double-click event on a model button, sent after
 * the plain click that selects the model. stack() then types the cards-per-sheet count and leaves
 * the box, which names the target file, and presses the button that writes it. The tests read the
 * written CSV back line by line. They compare card numbers, bytes, the panel's labels, warnings
 * from the fake dialogs and what screen readers are told.
 */
#include "EmissarFixture.h"

#include "FileNames.h"
#include "MergeFiles.h"
#include "StackPanel.h"

#include <QAccessible>
#include <QDir>
#include <QLocale>
#include <QMouseEvent>

using namespace zelvora;

namespace {

QList<QByteArray> linesOf(const QString& file)
{
    // Splitting on '\n' leaves each line's '\r' in place, so byte-level line ends can be compared.
    // The empty piece after a final newline is dropped.
    QList<QByteArray> lines = bytesOf(resolveFileName(file)).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The card number a merge file line starts with.
int cardOf(const QByteArray& line)
{
    return line.left(line.indexOf(';')).toInt();
}

} // namespace

class StackTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        start();
    }

    // A double click on a model button: the click that comes with it selects the model first.
    void doubleClickOn(const char* model)
    {
        auto* button = control<QRadioButton>(model);
        // A real double click is preceded by a single click, so the model is selected before the
        // double-click event arrives.
        button->click();
        // A point inside the button, given in both local and global coordinates as the event
        // needs.
        const QPointF at(5, 5);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }

    // isHidden looks only at the panel's own hidden state, so the result does not depend on the
    // main window being shown.
    bool panelShown() { return !control<QWidget>(emissarControl::stackPanel)->isHidden(); }

    void stack(const char* model, const QString& perSheet)
    {
        doubleClickOn(model);
        type(emissarControl::stackCardsPerSheetBox, perSheet);
        // Leaving the box is when the count is taken and the target name is shown.
        leave(emissarControl::stackCardsPerSheetBox);
        click(emissarControl::makeStackFileButton);
    }
};

TEST_F(StackTest, DoubleClickOpensThePanelForTheModelsMergeFile)
{
    stack("RB2005", "4");
    ASSERT_EQ(label(emissarControl::stackTargetFile), "RIFA200P4.CSV");

    // Switching model refreshes the source label and clears the target label and the box.
    doubleClickOn("RB3333");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(label(emissarControl::stackSourceFile), "RIFA333.CSV");
    EXPECT_EQ(form().stackPanel->sourceFile(), "RIFA333.CSV");
    EXPECT_EQ(label(emissarControl::stackTargetFile), "");
    EXPECT_EQ(text(emissarControl::stackCardsPerSheetBox), "");
    EXPECT_EQ(form().stackPanel->targetFile(), "RIFA200P4.CSV"); // kept until a new count is given

    type(emissarControl::stackCardsPerSheetBox, "6");
    leave(emissarControl::stackCardsPerSheetBox);
    EXPECT_EQ(label(emissarControl::stackTargetFile), "RIFA333P6.CSV");
    EXPECT_EQ(form().stackPanel->targetFile(), "RIFA333P6.CSV");
}

TEST_F(StackTest, CardsPerSheetOutsideTwoToFiftyAreNotTaken)
{
    // Out-of-range, non-numeric, empty and negative counts all leave the target unnamed, and the
    // button does not close the panel.
    for (const char* typed : {"1", "51", "0", "abc", "", "-4"}) {
        doubleClickOn("RB20005");
        type(emissarControl::stackCardsPerSheetBox, typed);
        leave(emissarControl::stackCardsPerSheetBox);
        EXPECT_EQ(label(emissarControl::stackTargetFile), "") << typed;
        click(emissarControl::makeStackFileButton);
        EXPECT_TRUE(panelShown()) << typed;
    }
    // No stacked file of any name was written by the attempts above.
    EXPECT_EQ(QDir().entryList({"*P*.CSV"}, QDir::Files), QStringList());

    // Surrounding spaces are accepted, and 50 is the top of the allowed range.
    type(emissarControl::stackCardsPerSheetBox, " 50 ");
    leave(emissarControl::stackCardsPerSheetBox);
    EXPECT_EQ(label(emissarControl::stackTargetFile), "RIFA2000P50.CSV");
}

TEST_F(StackTest, RowsGoOutSheetBySheetWithTheHeaderKept)
{
    stack("RB2005", "4");
    EXPECT_TRUE(panelShown()); // open, to say what it wrote
    EXPECT_TRUE(fake.dialogs().prompts().empty());
    const QList<QByteArray> source = linesOf("RIFA200.CSV");
    const QList<QByteArray> target = linesOf("RIFA200P4.CSV");
    // 200 cards plus the header line.
    ASSERT_EQ(target.size(), 201);
    EXPECT_EQ(target[0], source[0]);
    EXPECT_TRUE(target[0].endsWith('\r'));
    const std::vector<int> firstSheet{cardOf(target[1]), cardOf(target[2]), cardOf(target[3]),
                                      cardOf(target[4])};
    // With 200 cards and 4 per sheet, each sheet takes one card from each block of 50: the first
    // holds 1, 51, 101, 151 and the last 50, 100, 150, 200.
    EXPECT_EQ(firstSheet, (std::vector<int>{1, 51, 101, 151}));
    const std::vector<int> lastSheet{cardOf(target[197]), cardOf(target[198]), cardOf(target[199]),
                                     cardOf(target[200])};
    EXPECT_EQ(lastSheet, (std::vector<int>{50, 100, 150, 200}));
    EXPECT_EQ(target[2], source[51]); // whole rows, as the source has them

    // A count that does not divide the cards: every row once, no filler rows.
    stack("RB3333", "4");
    // 333 is not a multiple of 4, so only the set of rows is compared, sorted, with the header
    // left out.
    QList<QByteArray> rows = linesOf("RIFA333P4.CSV").mid(1);
    QList<QByteArray> sourceRows = linesOf("RIFA333.CSV").mid(1);
    std::sort(rows.begin(), rows.end());
    std::sort(sourceRows.begin(), sourceRows.end());
    EXPECT_EQ(rows, sourceRows);
}

TEST_F(StackTest, AMergeFileSavedByAnotherEditorGivesTheSameStack)
{
    stack("RB2005", "4");
    // The bytes stacked from the file as first written are what every variant below must give.
    const QByteArray expected = bytesOf("RIFA200P4.CSV");
    const QByteArray original = bytesOf("RIFA200.CSV");
    struct Case {
        const char* what;
        QByteArray source;
    };
    const Case cases[] = {
        {"CR line ends", QByteArray(original).replace("\r\n", "\r")},
        {"LF line ends and a blank line at the end",
         QByteArray(original).replace("\r\n", "\n") + "\n"},
        {"blank lines at the end", original + "\r\n \r\n"},
    };
    for (const Case& c : cases) {
        {
            QFile f("RIFA200.CSV");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.source);
        }
        // Removed first, so the file compared next comes from this run.
        ASSERT_TRUE(QFile::remove("RIFA200P4.CSV"));
        stack("RB2005", "4");
        EXPECT_TRUE(fake.dialogs().prompts().empty()) << c.what;
        EXPECT_EQ(bytesOf("RIFA200P4.CSV"), expected) << c.what;
    }
}

TEST_F(StackTest, TheLargestMergeFileIsStackedAndAnOldTargetReplaced)
{
    {
        QFile old("RIFA100000P2.CSV");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old stack");
    }
    stack("RB1000001", "2");
    const QList<QByteArray> target = linesOf("RIFA100000P2.CSV");
    // 100000 cards plus the header. With 2 per sheet, card 1 shares its sheet with card 50001.
    ASSERT_EQ(target.size(), 100001);
    EXPECT_EQ(target[0], "Cartela;MixA;OrdA\r");
    EXPECT_EQ(cardOf(target[1]), 1);
    EXPECT_EQ(cardOf(target[2]), 50001);
    EXPECT_EQ(cardOf(target[100000]), 100000);
}

TEST_F(StackTest, AMissingMergeFileIsWrittenFromTheMixingTableFirst)
{
    // The 100-number table is the built-in one: its merge files were never written.
    ASSERT_FALSE(fileExistsAnyCase("RIFA50.CSV"));
    stack("RB502", "2");
    EXPECT_TRUE(fake.dialogs().prompts().empty());
    // Whether the table was open already or is opened here, its rows are what RIFA50.CSV must have
    // been written from.
    ASSERT_TRUE(form().mixingTable(100).open()); // already open, or opened from its file
    const MixingRows rows = mixingRowsOf(form().mixingTable(100).data());
    const MergeFile rifa50 = mergeFilesOfSpace(100).at(0);
    ASSERT_EQ(rifa50.fileName, "RIFA50.CSV");
    EXPECT_EQ(bytesOf("RIFA50.CSV"), mergeFileContent(rifa50, rows));
    const QList<QByteArray> target = linesOf("RIFA50P2.CSV");
    ASSERT_EQ(target.size(), 51);
    EXPECT_EQ(cardOf(target[1]), 1);
    // 50 cards at 2 per sheet: the first sheet holds cards 1 and 26.
    EXPECT_EQ(cardOf(target[2]), 26);
}

TEST_F(StackTest, TheCountIsTakenAgainWhenTheFileIsMade)
{
    doubleClickOn("RB20005");
    type(emissarControl::stackCardsPerSheetBox, "4");
    leave(emissarControl::stackCardsPerSheetBox);
    ASSERT_EQ(label(emissarControl::stackTargetFile), "RIFA2000P4.CSV");
    type(emissarControl::stackCardsPerSheetBox,
         "5"); // changed, and the button pressed without leaving the box
    // The button takes the count still in the box, 5, not the 4 shown when the box was left.
    click(emissarControl::makeStackFileButton);
    EXPECT_FALSE(fileExistsAnyCase("RIFA2000P4.CSV"));
    const QList<QByteArray> target = linesOf("RIFA2000P5.CSV");
    ASSERT_EQ(target.size(), 2001);
    // 2000 cards at 5 per sheet make 400 sheets, so the second row is card 401.
    EXPECT_EQ(cardOf(target[2]), 401);
    EXPECT_EQ(form().stackPanel->targetFile(), "RIFA2000P5.CSV");

    doubleClickOn("RB20005");
    type(emissarControl::stackCardsPerSheetBox, "4");
    leave(emissarControl::stackCardsPerSheetBox);
    // An invalid count typed after a valid one: the button warns and writes no file under the
    // earlier name.
    type(emissarControl::stackCardsPerSheetBox, "1");
    fake.dialogs().expectWarn("Zelvora", "de 2 a 50 cartelas por folha");
    click(emissarControl::makeStackFileButton);
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(fileExistsAnyCase("RIFA2000P4.CSV"));
}

TEST_F(StackTest, FilesThatCannotBeReadOrWrittenAreReportedAndNothingIsHalfWritten)
{
    // An edited merge file with a line longer than the line table holds.
    QByteArray edited = bytesOf("RIFA250.CSV");
    // An 80-byte line is put right after the header line.
    edited.insert(edited.indexOf("\r\n") + 2, QByteArray(80, 'x') + "\r\n");
    {
        QFile f("RIFA250.CSV");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(edited);
    }
    fake.dialogs().expectWarn("Zelvora", "RIFA250.CSV");
    stack("RB2504", "5");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(panelShown());
    // Reading failed, so no target file exists at all.
    EXPECT_FALSE(fileExistsAnyCase("RIFA250P5.CSV"));

    // A target that cannot be written: a folder stands where the file would go.
    ASSERT_TRUE(QDir().mkdir("RIFA500P2.CSV"));
    fake.dialogs().expectWarn("Zelvora", "Não foi possível gravar o arquivo RIFA500P2.CSV");
    stack("RB5002", "2");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(panelShown());
    // The folder in the target's place is left as it was.
    EXPECT_TRUE(QFileInfo("RIFA500P2.CSV").isDir());

    // A source that cannot be read: the reason is given in Portuguese.
    ASSERT_TRUE(QFile::remove("RIFA1000.CSV"));
    ASSERT_TRUE(QDir().mkdir("RIFA1000.CSV"));
    fake.dialogs().expectWarn(
        "Zelvora", "Não foi possível ler o arquivo RIFA1000.CSV: é uma pasta, não um arquivo.");
    stack("RB10001", "2");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_FALSE(fileExistsAnyCase("RIFA1000P2.CSV"));
    // A failed run leaves the result label empty.
    EXPECT_EQ(label(emissarControl::stackResult), "");
}

TEST_F(StackTest, ThePanelSaysWhatItWrote)
{
    struct Case {
        const char* model;
        const char* perSheet;
        const char* target;
        const char* said;
    };
    const Case cases[] = {
        {"RB2005", "4", "RIFA200P4.CSV", "RIFA200P4.CSV gravado: 200 cartelas em 50 folhas."},
        {"RB3333", "4", "RIFA333P4.CSV", "RIFA333P4.CSV gravado: 333 cartelas em 84 folhas."},
        {"RB1000001", "50", "RIFA100000P50.CSV",
         "RIFA100000P50.CSV gravado: 100.000 cartelas em 2.000 folhas."},
        {"RB5002", "2", "RIFA500P2.CSV", "RIFA500P2.CSV gravado: 1 cartela em 1 folha."},
    };
    {
        // One card left in an edited merge file.
        QFile edited("RIFA500.CSV");
        ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
        // A header and one card row, which gives the one-card case.
        edited.write("Cartela;MixA;MixB;OrdA;OrdB;\r\n1;123;456;001;501;\r\n");
    }
    for (const Case& c : cases) {
        stack(c.model, c.perSheet);
        EXPECT_EQ(label(emissarControl::stackResult), QString::fromUtf8(c.said));
        // The count said is the count written.
        const QString written =
            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(linesOf(c.target).size() - 1);
        EXPECT_TRUE(label(emissarControl::stackResult).contains(": " + written + " cartela"))
            << c.target;
    }

    doubleClickOn("RB2005"); // a new choice forgets the last file written
    EXPECT_EQ(label(emissarControl::stackResult), "");

    // A file that could not be written leaves no word of an earlier one.
    stack("RB2005", "4");
    ASSERT_FALSE(label(emissarControl::stackResult).isEmpty());
    ASSERT_TRUE(QDir().mkdir("RIFA200P5.CSV"));
    fake.dialogs().expectWarn("Zelvora", "RIFA200P5.CSV");
    type(emissarControl::stackCardsPerSheetBox, "5");
    click(emissarControl::makeStackFileButton);
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_EQ(label(emissarControl::stackResult), "");
}

// What a screen reader reads: the labels' texts, and what each text is.
TEST_F(StackTest, ScreenReadersReadTheFileLabels)
{
    const auto readerSays = [this](const char* label, QAccessible::Text what) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control<QLabel>(label));
        // With no accessible interface, "(nothing)" is compared, so the failure shows a readable
        // value.
        return face ? face->text(what) : QString("(nothing)");
    };
    struct Case {
        const char* model;
        const char* perSheet;
        const char* source;
        const char* target;
        const char* written;
    };
    const Case cases[] = {
        {"RB3333", "6", "RIFA333.CSV", "RIFA333P6.CSV",
         "RIFA333P6.CSV gravado: 333 cartelas em 56 folhas."},
        {"RB20005", "5", "RIFA2000.CSV", "RIFA2000P5.CSV",
         "RIFA2000P5.CSV gravado: 2.000 cartelas em 400 folhas."},
    };
    for (const Case& c : cases) {
        stack(c.model, c.perSheet);
        EXPECT_EQ(readerSays(emissarControl::stackSourceFile, QAccessible::Name), c.source);
        EXPECT_EQ(readerSays(emissarControl::stackTargetFile, QAccessible::Name), c.target);
        EXPECT_EQ(readerSays(emissarControl::stackResult, QAccessible::Name),
                  QString::fromUtf8(c.written));
    }
    // The descriptions stay fixed whatever was stacked.
    EXPECT_EQ(readerSays(emissarControl::stackSourceFile, QAccessible::Description),
              "Arquivo selecionado");
    EXPECT_EQ(readerSays(emissarControl::stackTargetFile, QAccessible::Description),
              "Arquivo a gerar");
    EXPECT_EQ(readerSays(emissarControl::stackResult, QAccessible::Description), "Arquivo gerado");
}

TEST_F(StackTest, EnterInTheBoxMakesTheFileAsTheButtonDoes)
{
    doubleClickOn("RB20005");
    type(emissarControl::stackCardsPerSheetBox, "4");
    // Return both takes the count and writes the file, without the box being left or the button
    // pressed.
    pressKey(emissarControl::stackCardsPerSheetBox, Qt::Key_Return);
    EXPECT_EQ(label(emissarControl::stackTargetFile), "RIFA2000P4.CSV");
    const QList<QByteArray> target = linesOf("RIFA2000P4.CSV");
    ASSERT_EQ(target.size(), 2001);
    // 2000 cards at 4 per sheet make 500 sheets, so the second row is card 501.
    EXPECT_EQ(cardOf(target[2]), 501);
    EXPECT_EQ(label(emissarControl::stackResult),
              "RIFA2000P4.CSV gravado: 2.000 cartelas em 500 folhas.");

    // A count outside 2 to 50 makes nothing, as with the button.
    doubleClickOn("RB20005");
    type(emissarControl::stackCardsPerSheetBox, "51");
    pressKey(emissarControl::stackCardsPerSheetBox, Qt::Key_Return);
    EXPECT_EQ(label(emissarControl::stackTargetFile), "");
    // Unlike the button after a valid count, Return on 51 shows no warning, and it writes nothing.
    EXPECT_TRUE(fake.dialogs().prompts().empty());
    EXPECT_EQ(QDir().entryList({"RIFA2000P51*"}, QDir::Files), QStringList());
}
