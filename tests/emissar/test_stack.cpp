#include "EmissarFixture.h"

#include "FileNames.h"
#include "MergeFiles.h"

#include <QDir>
#include <QMouseEvent>

using namespace zelvora;

namespace {

QList<QByteArray> linesOf(const QString& file)
{
    QList<QByteArray> lines = bytesOf(resolveFileName(file)).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The card number a merge file line starts with.
int cardOf(const QByteArray& line) { return line.left(line.indexOf(';')).toInt(); }

} // namespace

class StackTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        start();
    }

    // A double click on a model button: the click that comes with it selects the model first.
    void doubleClick(const char* model)
    {
        auto* button = control<QRadioButton>(model);
        button->click();
        const QPointF at(5, 5);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }

    QString label(const char* name) { return control<QLabel>(name)->text(); }
    bool panelShown() { return !control<QWidget>("PanelPilha")->isHidden(); }

    void stack(const char* model, const QString& perSheet)
    {
        doubleClick(model);
        type("EditNCF", perSheet);
        leave("EditNCF");
        click("ButtonOKGera");
    }
};

TEST_F(StackTest, DoubleClickOpensThePanelForTheModelsMergeFile)
{
    stack("RB2005", "4");
    ASSERT_EQ(label("LabelDestino"), "RIFA200P4.CSV");

    doubleClick("RB3333");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(label("LabelOrigem"), "RIFA333.CSV");
    EXPECT_EQ(form().StackSourceFile, "RIFA333.CSV");
    EXPECT_EQ(label("LabelDestino"), "");
    EXPECT_EQ(text("EditNCF"), "");
    EXPECT_EQ(form().StackTargetFile, "RIFA200P4.CSV"); // kept until a new count is given

    type("EditNCF", "6");
    leave("EditNCF");
    EXPECT_EQ(label("LabelDestino"), "RIFA333P6.CSV");
    EXPECT_EQ(form().StackTargetFile, "RIFA333P6.CSV");
}

TEST_F(StackTest, CardsPerSheetOutsideTwoToFiftyAreNotTaken)
{
    for (const char* typed : {"1", "51", "0", "abc", "", "-4"}) {
        doubleClick("RB20005");
        type("EditNCF", typed);
        leave("EditNCF");
        EXPECT_EQ(label("LabelDestino"), "") << typed;
        click("ButtonOKGera");
        EXPECT_TRUE(panelShown()) << typed;
    }
    EXPECT_EQ(QDir().entryList({"*P*.CSV"}, QDir::Files), QStringList());

    type("EditNCF", " 50 ");
    leave("EditNCF");
    EXPECT_EQ(label("LabelDestino"), "RIFA2000P50.CSV");
}

TEST_F(StackTest, RowsGoOutSheetBySheetWithTheHeaderKept)
{
    stack("RB2005", "4");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(fake.dialogs().prompts().empty());
    const QList<QByteArray> source = linesOf("RIFA200.CSV");
    const QList<QByteArray> target = linesOf("RIFA200P4.CSV");
    ASSERT_EQ(target.size(), 201);
    EXPECT_EQ(target[0], source[0]);
    EXPECT_TRUE(target[0].endsWith('\r'));
    const std::vector<int> firstSheet{cardOf(target[1]), cardOf(target[2]), cardOf(target[3]),
                                      cardOf(target[4])};
    EXPECT_EQ(firstSheet, (std::vector<int>{1, 51, 101, 151}));
    const std::vector<int> lastSheet{cardOf(target[197]), cardOf(target[198]),
                                     cardOf(target[199]), cardOf(target[200])};
    EXPECT_EQ(lastSheet, (std::vector<int>{50, 100, 150, 200}));
    EXPECT_EQ(target[2], source[51]); // whole rows, as the source has them

    // A count that does not divide the cards: every row once, no filler rows.
    stack("RB3333", "4");
    QList<QByteArray> rows = linesOf("RIFA333P4.CSV").mid(1);
    QList<QByteArray> sourceRows = linesOf("RIFA333.CSV").mid(1);
    std::sort(rows.begin(), rows.end());
    std::sort(sourceRows.begin(), sourceRows.end());
    EXPECT_EQ(rows, sourceRows);
}

TEST_F(StackTest, AMergeFileSavedByAnotherEditorGivesTheSameStack)
{
    stack("RB2005", "4");
    const QByteArray expected = bytesOf("RIFA200P4.CSV");
    const QByteArray original = bytesOf("RIFA200.CSV");
    struct Case {
        const char* what;
        QByteArray source;
    };
    const Case cases[] = {
        {"CR line ends", QByteArray(original).replace("\r\n", "\r")},
        {"LF line ends and a blank line at the end", QByteArray(original).replace("\r\n", "\n") + "\n"},
        {"blank lines at the end", original + "\r\n \r\n"},
    };
    for (const Case& c : cases) {
        {
            QFile f("RIFA200.CSV");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.source);
        }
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
    ASSERT_TRUE(form().TableCart100.open()); // already open, or opened from its file
    const MixingRows rows = mixingRowsOf(form().TableCart100.data());
    const MergeFile rifa50 = mergeFilesOfSpace(100).at(0);
    ASSERT_EQ(rifa50.fileName, "RIFA50.CSV");
    EXPECT_EQ(bytesOf("RIFA50.CSV"), mergeFileContent(rifa50, rows));
    const QList<QByteArray> target = linesOf("RIFA50P2.CSV");
    ASSERT_EQ(target.size(), 51);
    EXPECT_EQ(cardOf(target[1]), 1);
    EXPECT_EQ(cardOf(target[2]), 26);
}

TEST_F(StackTest, TheCountIsTakenAgainWhenTheFileIsMade)
{
    doubleClick("RB20005");
    type("EditNCF", "4");
    leave("EditNCF");
    ASSERT_EQ(label("LabelDestino"), "RIFA2000P4.CSV");
    type("EditNCF", "5"); // changed, and the button pressed without leaving the box
    click("ButtonOKGera");
    EXPECT_FALSE(fileExistsAnyCase("RIFA2000P4.CSV"));
    const QList<QByteArray> target = linesOf("RIFA2000P5.CSV");
    ASSERT_EQ(target.size(), 2001);
    EXPECT_EQ(cardOf(target[2]), 401);
    EXPECT_EQ(form().StackTargetFile, "RIFA2000P5.CSV");

    doubleClick("RB20005");
    type("EditNCF", "4");
    leave("EditNCF");
    type("EditNCF", "1");
    fake.dialogs().expectWarn("Zelvora", "de 2 a 50 cartelas por folha");
    click("ButtonOKGera");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(fileExistsAnyCase("RIFA2000P4.CSV"));
}

TEST_F(StackTest, FilesThatCannotBeReadOrWrittenAreReportedAndNothingIsHalfWritten)
{
    // An edited merge file with a line longer than the line table holds.
    QByteArray edited = bytesOf("RIFA250.CSV");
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
    EXPECT_FALSE(fileExistsAnyCase("RIFA250P5.CSV"));

    // A target that cannot be written: a folder stands where the file would go.
    ASSERT_TRUE(QDir().mkdir("RIFA500P2.CSV"));
    fake.dialogs().expectWarn("Zelvora", "Não foi possível gravar o arquivo RIFA500P2.CSV");
    stack("RB5002", "2");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(QFileInfo("RIFA500P2.CSV").isDir());

    // A source that cannot be read: the reason is given in Portuguese.
    ASSERT_TRUE(QFile::remove("RIFA1000.CSV"));
    ASSERT_TRUE(QDir().mkdir("RIFA1000.CSV"));
    fake.dialogs().expectWarn(
        "Zelvora", "Não foi possível ler o arquivo RIFA1000.CSV: é uma pasta, não um arquivo.");
    stack("RB10001", "2");
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_FALSE(fileExistsAnyCase("RIFA1000P2.CSV"));
}
