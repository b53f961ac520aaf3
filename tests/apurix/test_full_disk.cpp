// Writes on a real file system that is full: nothing already on disk is lost, and the window
// says the save failed instead of counting on it.
#include "ApurixFixture.h"

#include "AtomicFile.h"
#include "SmallFileSystem.h"
#include "WorkingFolderLock.h"

#include <QApplication>
#include <QRadioButton>

using namespace zelvora;

namespace {

class FullDiskTest : public ApurixTest {
protected:
    void SetUp() override
    {
        ApurixTest::SetUp();
        if (!disk.mounted())
            GTEST_SKIP() << "needs a small file system of its own to fill, and this machine does "
                            "not let the test mount one ("
                         << disk.whyNot().toStdString() << ")";
        ASSERT_TRUE(QDir::setCurrent(disk.path()));
    }

    // Apurix on the raffle of the fixtures (250 cards, 8 validated, a system draw among all
    // cards), validating, with the disk filled.
    void validateOnAFullDisk()
    {
        copyFixture("Cart1000.cds");
        copyFixture("Modelo.cds");
        copyFixture("ValRifa.cds");
        start();
        click(apurixControl::validationButton);
        ASSERT_TRUE(disk.fill());
    }

    testing_fs::SmallFileSystem disk{1200};
};

} // namespace

TEST_F(FullDiskTest, AWholeFileWriteOnAFullDiskFailsAndKeepsTheOldFile)
{
    copyFixture("ValRifa.cds");
    const QByteArray before = bytesOf("ValRifa.cds");
    ASSERT_TRUE(disk.fill());
    // A small file reaches the disk when it is flushed, a large one on the way.
    for (const qsizetype size : {qsizetype(100), qsizetype(300000)}) {
        SCOPED_TRACE(size);
        const Status s = writeWholeFile("ValRifa.cds", QByteArray(size, 'n'));
        ASSERT_FALSE(s);
        EXPECT_TRUE(s.message().contains(noRoom)) << s.message().toStdString();
        EXPECT_EQ(bytesOf("ValRifa.cds"), before);
        EXPECT_EQ(folderEntries(), (QStringList{"ValRifa.cds", "enchimento.bin"}));
    }
}

TEST_F(FullDiskTest, AnAppendOnAFullDiskFailsAndLeavesNoHalfLine)
{
    // A file filling its last block exactly, and one with room for part of the line only.
    for (const qsizetype size : {qsizetype(4096), qsizetype(4000)}) {
        SCOPED_TRACE(size);
        const QByteArray before(size, 'x');
        ASSERT_TRUE(writeWholeFile("Auditoria.log", before));
        ASSERT_TRUE(disk.fill());
        const Status s = appendToFile("Auditoria.log", QByteArray(500, 'y') + '\n');
        ASSERT_FALSE(s);
        EXPECT_TRUE(s.message().contains(noRoom)) << s.message().toStdString();
        EXPECT_EQ(bytesOf("Auditoria.log"), before);
        disk.makeRoom();
    }
    EXPECT_TRUE(appendToFile("Auditoria.log", "z\n"));
    EXPECT_EQ(bytesOf("Auditoria.log"), QByteArray(4000, 'x') + "z\n");
}

TEST_F(FullDiskTest, ValidationsAndDrawOptionsTypedOnAFullDiskAreKeptUntilThereIsRoom)
{
    ASSERT_NO_FATAL_FAILURE(validateOnAFullDisk());
    const QByteArray validations = bytesOf("ValRifa.cds");
    const QByteArray model = bytesOf("Modelo.cds");

    fake.dialogs().expectWarn(apurix, noRoom);
    validate("5");
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations) << "the file on disk stays whole";
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("9"));
    fake.dialogs().expectWarn(apurix, noRoom);
    click(apurixControl::leaveValidationButton);
    fake.dialogs().expectWarn(apurix, QStringLiteral("Modelo.cds"));
    click(apurixControl::validatedOnlyButton);
    EXPECT_EQ(bytesOf("Modelo.cds"), model);
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations);

    disk.makeRoom();
    click(apurixControl::validationButton);
    validate("6"); // written with the card typed while the disk was full
    click(apurixControl::leaveValidationButton);
    click(apurixControl::leaveProgramButton);
    form.reset();
    TableRows rows("ValRifa.cds");
    ASSERT_TRUE(rows.opened);
    QList<int> cards;
    for (const QVariantMap& row : rows.rows)
        cards << row["Cartela"].toInt();
    EXPECT_EQ(cards.size(), 10);
    EXPECT_TRUE(cards.contains(5) && cards.contains(6));
    EXPECT_TRUE(TableRows("Modelo.cds", {}).rows.at(0)["Soval"].toBool());
}

TEST_F(FullDiskTest, LeavingOnAFullDiskOffersACopyElsewhereBeforeTheWindowCloses)
{
    ASSERT_NO_FATAL_FAILURE(validateOnAFullDisk());
    const QByteArray validations = bytesOf("ValRifa.cds");
    fake.dialogs().expectWarn(apurix, noRoom);
    validate("5");

    int closed = 0;
    QObject::connect(form.get(), &ApurixWindow::closed, [&] { ++closed; });
    QTemporaryDir elsewhere;
    const QString copy = QDir(elsewhere.path()).filePath("ValRifa.cds");
    fake.dialogs().expectChoice(apurix, noRoom, QStringLiteral("Salvar uma cópia em outro lugar"));
    fake.dialogs().expectSaveFile(copy);
    fake.dialogs().expectInformContaining(apurix,
                                          QStringLiteral("Uma cópia de ValRifa.cds foi gravada"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations);
    TableRows kept(copy);
    ASSERT_TRUE(kept.opened);
    EXPECT_EQ(kept.rows.size(), 9u);
}

// The folder lock cannot be made on a full disk: said so, not blamed on the folder's rights.
TEST_F(FullDiskTest, AFolderOnAFullDiskIsSaidToBeFull)
{
    ASSERT_TRUE(disk.fill());
    WorkingFolderLock lock;
    fake.dialogs().expectWarn(apurix, noRoom);
    EXPECT_FALSE(lock.acquire(fake.dialogs()));
    fake.dialogs().verify();
    EXPECT_FALSE(fake.dialogs().prompts().back().text.contains(QStringLiteral("permi")));
}

int main(int argc, char** argv)
{
    testing_fs::enterOwnMountNamespace(); // before the application starts any thread
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
