// Start-up, the choice of the raffle model, the draw options kept between runs, the reset.
#include "ApurixFixture.h"

#include "AtomicFile.h"
#include "FileNames.h"
#include "ModelChooser.h"
#include "Widgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace zelvora;

namespace {

// A model table as the program writes it.
void writeModel(const QString& caption, int cards, bool sortear, bool soval)
{
    // Each call builds Modelo.cds afresh with the four fields the startup tests read back, so a
    // test can start the window with any card count and any stored draw options without going
    // through the model chooser.
    Dataset table(QStringLiteral("Modelo.cds"));
    // ASSERT_TRUE inside a void helper only returns from writeModel when it fails; the calling
    // test keeps running, so a failed write also shows up as mismatches in the later checks.
    ASSERT_TRUE(table.createDataset({{QStringLiteral("Modelo"), FieldType::String, 50},
                                     {QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                                     {QStringLiteral("Sortear"), FieldType::Boolean, 0},
                                     {QStringLiteral("Soval"), FieldType::Boolean, 0}}));
    // Only one record is appended, matching the one-row table that the chooser itself leaves and
    // that the tests read with rows[0] or rows.at(0).
    ASSERT_TRUE(table.append());
    table.setString(u"Modelo", caption);
    table.setInt(u"QuantModelo", cards);
    table.setBool(u"Sortear", sortear);
    table.setBool(u"SoVal", soval);
    ASSERT_TRUE(table.close());
}

} // namespace

// With an empty folder the window starts with no Modelo.cds, so only the picture and the chooser
// may be visible.
TEST_F(ApurixTest, FirstStartShowsOnlyThePictureAndTheModelChooser)
{
    start();
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Zelvora - Módulo de Validação e Sorteio - Versão 1.01"));
    // The window size and the chooser's position are checked as exact pixel values, so any layout
    // change shows up here.
    EXPECT_EQ(form->size(), QSize(1183, 713));
    EXPECT_TRUE(shown(apurixControl::picture));
    EXPECT_FALSE(control<QLabel>(apurixControl::picture)->pixmap().isNull());
    EXPECT_TRUE(shown(apurixControl::modelChooser));
    EXPECT_EQ(control<QWidget>(apurixControl::modelChooser)->pos(), QPoint(13, 225));
    for (const char* hidden : {apurixControl::actions, apurixControl::modelBox,
                               apurixControl::validationPanel, apurixControl::drawPanel})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // There are 17 radio buttons, and none is checked or disabled, so the user must pick one; the
    // first and last object names fix the order, from RB502 to RB1000001.
    ASSERT_EQ(form->modelChooser->modelButtons().size(), 17u);
    for (QRadioButton* b : form->modelChooser->modelButtons()) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    EXPECT_EQ(form->modelChooser->modelButtons()[0]->objectName(), QStringLiteral("RB502"));
    EXPECT_EQ(form->modelChooser->modelButtons()[16]->objectName(), QStringLiteral("RB1000001"));

    // Nothing chosen: nothing happens.
    click(apurixControl::chooseModelButton);
    // The choose button is clicked while no radio button is checked. Nothing is written, the
    // chooser stays, and no dialog of any kind is recorded.
    EXPECT_FALSE(QFile::exists("Modelo.cds"));
    EXPECT_TRUE(shown(apurixControl::modelChooser));
    EXPECT_TRUE(fake.dialogs().prompts().empty());
}

TEST_F(ApurixTest, ChoosingAModelStoresItsCaptionAsShownAndShowsTheModelBox)
{
    start();
    // chooseModel takes the radio button's object name; RB2504 is the 250-card model with 4
    // centenas.
    chooseModel("RB2504");

    TableRows model("Modelo.cds", {});
    ASSERT_TRUE(model.opened);
    ASSERT_EQ(model.rows.size(), 1u);
    // The comparison is literal, so the double space before the 4 must survive from the button
    // caption into the stored field.
    EXPECT_EQ(model.rows[0]["Modelo"].toString(), QStringLiteral("250 cartelas com  4 centenas"));
    EXPECT_EQ(model.rows[0]["QuantModelo"].toInt(), 250);
    // A freshly chosen model stores Sortear false and Soval true. That means no system draw yet,
    // and validated cards only once the system draw is ticked.
    EXPECT_FALSE(model.rows[0]["Sortear"].toBool());
    EXPECT_TRUE(model.rows[0]["Soval"].toBool());

    EXPECT_EQ(label(apurixControl::modelName), QStringLiteral("250 cartelas com  4 centenas"));
    EXPECT_FALSE(shown(apurixControl::modelChooser));
    EXPECT_TRUE(shown(apurixControl::modelBox));
    EXPECT_TRUE(shown(apurixControl::actions));
    // Only the system-draw checkbox is visible at first; its two radio options stay hidden until
    // it is ticked.
    EXPECT_TRUE(shown(apurixControl::systemDrawChoice));
    EXPECT_FALSE(control<QCheckBox>(apurixControl::systemDrawChoice)->isChecked());
    EXPECT_FALSE(shown(apurixControl::allCardsButton));
    EXPECT_FALSE(shown(apurixControl::validatedOnlyButton));
}

TEST_F(ApurixTest, DrawOptionsAreStoredAtOnceAndRestoredAtTheNextStart)
{
    start();
    chooseModel("RB2005");
    // Ticking the box shows both options, with validated-only preselected because Soval is true.
    // The file already holds Sortear true at this point, before any restart.
    click(apurixControl::systemDrawChoice);
    EXPECT_TRUE(shown(apurixControl::allCardsButton));
    EXPECT_TRUE(shown(apurixControl::validatedOnlyButton));
    EXPECT_TRUE(control<QRadioButton>(apurixControl::validatedOnlyButton)->isChecked());
    EXPECT_TRUE(TableRows("Modelo.cds", {}).rows.at(0)["Sortear"].toBool()); // on disk already

    // Choosing all cards writes Soval false to disk at once. restart() then rebuilds the window
    // from that file, and the ticked box and the all-cards option come back.
    click(apurixControl::allCardsButton);
    EXPECT_FALSE(TableRows("Modelo.cds", {}).rows.at(0)["Soval"].toBool());
    restart();
    EXPECT_TRUE(control<QCheckBox>(apurixControl::systemDrawChoice)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(apurixControl::allCardsButton)->isChecked());
    EXPECT_TRUE(shown(apurixControl::allCardsButton));

    // Switching back to validated-only survives its own restart, so both values of Soval are shown
    // to round-trip.
    click(apurixControl::validatedOnlyButton);
    restart();
    EXPECT_TRUE(control<QRadioButton>(apurixControl::validatedOnlyButton)->isChecked());

    // After unticking and restarting, the file holds Sortear false. It also holds Soval true,
    // which is left from the validated-only choice made before the previous restart.
    click(apurixControl::systemDrawChoice); // unticked: the options go
    EXPECT_FALSE(shown(apurixControl::allCardsButton));
    restart();
    EXPECT_FALSE(control<QCheckBox>(apurixControl::systemDrawChoice)->isChecked());
    EXPECT_FALSE(shown(apurixControl::validatedOnlyButton));
    const auto row = TableRows("Modelo.cds", {}).rows.at(0);
    EXPECT_FALSE(row["Sortear"].toBool());
    EXPECT_TRUE(row["Soval"].toBool());
}

TEST_F(ApurixTest, StoredModelFromAnEarlierProgramRestoresTheWindowWithoutRewritingIt)
{
    copyFixture("Modelo.cds"); // 250 cards, Sortear true, Soval false
    // The byte snapshot is taken before start. The comparison after the form is destroyed then
    // proves that neither loading nor closing rewrote the file.
    const QByteArray before = bytesOf("Modelo.cds");
    start();
    EXPECT_EQ(label(apurixControl::modelName), QStringLiteral("250 cartelas com  4 centenas"));
    EXPECT_TRUE(control<QCheckBox>(apurixControl::systemDrawChoice)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(apurixControl::allCardsButton)->isChecked());
    EXPECT_FALSE(control<QRadioButton>(apurixControl::validatedOnlyButton)->isChecked());
    EXPECT_FALSE(shown(apurixControl::modelChooser));
    restart();
    // Destroying the form runs its teardown, where tables could be written back. That is why the
    // bytes are compared only after it.
    form.reset();
    EXPECT_EQ(bytesOf("Modelo.cds"), before);
}

TEST_F(ApurixTest, ResetAsksWithNoAsDefaultAndYesSetsModelAndValidationsAside)
{
    const QString question = QStringLiteral(
        "Você vai apagar as validações feitas e os dados do sorteio. Confirma a inicialização?");
    const QString caption = QStringLiteral("Iniciar o sorteio e validação");
    copyFixture("Modelo.cds");
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds", "Lista.cds");
    const QByteArray model = bytesOf("Modelo.cds");
    const QByteArray validations = bytesOf("ValRifa.cds");
    // The fake clock fixes the backup suffix: 20 December 2026 at 09:05:07 becomes 20261220-090507
    // in the names checked below.
    fake.clock().set(QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7)));
    start();

    // The first confirmation is answered no. Both files and the action panel stay as they were.
    fake.dialogs().expectYesNo(caption, question, false);
    click(apurixControl::startOverButton);
    // The prompt is recorded with defaultYes false, so accepting the default would decline the
    // reset.
    EXPECT_FALSE(fake.dialogs().prompts().back().defaultYes);
    EXPECT_TRUE(QFile::exists("Modelo.cds"));
    EXPECT_TRUE(QFile::exists("ValRifa.cds"));
    EXPECT_TRUE(shown(apurixControl::actions));

    // The second click is answered yes. The information message that follows is matched only by
    // its opening sentence, because it goes on to list the backup names.
    fake.dialogs().expectYesNo(caption, question, true);
    fake.dialogs().expectInformContaining(
        caption, QStringLiteral("Os dados anteriores foram guardados em:"));
    click(apurixControl::startOverButton);
    EXPECT_FALSE(QFile::exists("Modelo.cds"));
    EXPECT_FALSE(QFile::exists("ValRifa.cds"));
    // Lista.cds is the Cart1000 fixture under another name. It is not part of the reset, so it
    // must survive.
    EXPECT_TRUE(QFile::exists("Lista.cds"));
    // Nothing is deleted: both files are kept under a name with the date and time, and the
    // message says where.
    const QString told = fake.dialogs().prompts().back().text;
    for (const auto& [name, bytes] : {std::pair(QStringLiteral("Modelo.cds"), model),
                                      std::pair(QStringLiteral("ValRifa.cds"), validations)}) {
        // For each file there must be exactly one backup, named file.YYYYMMDD-HHMMSS.bak. Its
        // bytes must equal the earlier snapshot, and the message must name it.
        const QStringList kept = QDir().entryList({name + ".*.bak"});
        ASSERT_EQ(kept.size(), 1) << name.toStdString();
        EXPECT_EQ(kept.front(), name + ".20261220-090507.bak"); // the clock's date and time
        // This regular expression checks the name's shape apart from the exact clock value: eight
        // digits, a dash, six digits, then .bak.
        EXPECT_TRUE(
            QRegularExpression("^" + QRegularExpression::escape(name) + R"(\.\d{8}-\d{6}\.bak$)")
                .match(kept.front())
                .hasMatch())
            << kept.front().toStdString();
        EXPECT_EQ(bytesOf(kept.front()), bytes);
        EXPECT_TRUE(told.contains(kept.front())) << told.toStdString();
    }
    EXPECT_TRUE(shown(apurixControl::modelChooser));
    EXPECT_FALSE(shown(apurixControl::actions));
    EXPECT_FALSE(shown(apurixControl::modelBox));
    // After the reset the model caption is empty text again, not the old caption.
    EXPECT_EQ(label(apurixControl::modelName), QString());

    // A new model can be chosen and starts without validations.
    chooseModel("RB1001");
    // RB1001 is the 100-card model with one dezena; its caption also keeps the double space.
    EXPECT_EQ(label(apurixControl::modelName), QStringLiteral("100 cartelas com  1 dezena"));
    click(apurixControl::validationButton);
    // The count of 0 shows that the old ValRifa.cds was set aside and not reloaded for the new
    // model.
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("0"));
    click(apurixControl::leaveValidationButton);

    // A second reset within the same second keeps both sets of copies.
    fake.dialogs().expectYesNo(caption, question, true);
    // This time the information message is only required to mention ValRifa.cds.
    fake.dialogs().expectInformContaining(caption, QStringLiteral("ValRifa.cds"));
    click(apurixControl::startOverButton);
    // The clock has not moved, so the second reset has the same timestamp as the first. A count of
    // 2 for each file shows that the new backups got distinct names and did not overwrite the
    // earlier ones.
    EXPECT_EQ(QDir().entryList({"ValRifa.cds.*.bak"}).size(), 2);
    EXPECT_EQ(QDir().entryList({"Modelo.cds.*.bak"}).size(), 2);
}

TEST_F(ApurixTest, AResetThatCannotWriteWhatIsInMemoryChangesNothing)
{
    copyFixture("Modelo.cds");
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds");
    // The validations are snapshotted before any fault, to prove later that the failed reset left
    // the file untouched.
    const QByteArray validations = bytesOf("ValRifa.cds");
    start();
    click(apurixControl::validationButton);
    {
        // Only the table files fail (the journal, appended to, has no rename).
        ScopedWriteFault fault(WriteStep::Rename);
        // With every rename failing, validating card 5 warns that there is no room. Leaving
        // validation tries to write the tables again and warns a second time.
        fake.dialogs().expectWarn(apurix, noRoom);
        validate("5");
        fake.dialogs().expectWarn(apurix, noRoom);
        click(apurixControl::leaveValidationButton);
        // The reset is confirmed, but because the tables in memory cannot be written first, it
        // ends with a warning that it was not done.
        fake.dialogs().expectYesNo(QStringLiteral("Iniciar o sorteio e validação"),
                                   QStringLiteral("Você vai apagar as validações feitas e os dados "
                                                  "do sorteio. Confirma a inicialização?"),
                                   true);
        fake.dialogs().expectWarn(apurix, QStringLiteral("A inicialização não foi feita."));
        click(apurixControl::startOverButton);
    }
    // Once the fault scope ends, ValRifa.cds is byte-identical, no .bak file exists at all, and
    // the 250-card model is still loaded.
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations);
    EXPECT_TRUE(QDir().entryList({"*.bak"}).isEmpty());
    EXPECT_TRUE(shown(apurixControl::modelBox));
    EXPECT_EQ(label(apurixControl::modelName), QStringLiteral("250 cartelas com  4 centenas"));
    // The card typed while the disk was full is still there, and reaches the file now.
    click(apurixControl::leaveProgramButton);
    form.reset();
    EXPECT_EQ(TableRows("ValRifa.cds").rows.size(), 9u);
}

TEST_F(ApurixTest, ModelParametersFollowTheStoredCardCount)
{
    // Each case pairs a stored card count with the mixing table file and the parameters that the
    // validation step must derive from it.
    struct Case {
        int cards;
        const char* table;
        int digits, space, perCard;
    };
    // 100 cards use Cart100.cds: 2 digits over 100 numbers, 1 per card. 333 cards use
    // Cart1000.cds: 3 digits over 1000, 3 per card. 2500 cards use Cart10000.cds: 4 digits over
    // 10000, 4 per card.
    const Case cases[] = {{100, "Cart100.cds", 2, 100, 1},
                          {333, "Cart1000.cds", 3, 1000, 3},
                          {2500, "Cart10000.cds", 4, 10000, 4}};
    // Cart100.cds is never copied. In the 100-card case the table is built in, as the write-fault
    // test further down shows.
    copyFixture("Cart1000.cds");
    copyFixture("Cart10000.cds");
    for (const Case& c : cases) {
        // Each pass overwrites Modelo.cds with the next card count, with the system draw off and
        // Soval true.
        writeModel(QStringLiteral("modelo"), c.cards, false, true);
        start();
        click(apurixControl::validationButton);
        // The card count and the mixing table are read from the form's tables after the validation
        // button is clicked, because that click is what opens the mixing table.
        EXPECT_EQ(form->tables.cardCount, c.cards);
        EXPECT_EQ(form->tables.mixingTable.fileName(), QString::fromLatin1(c.table));
        EXPECT_TRUE(form->tables.mixingTable.isOpen());
        EXPECT_EQ(form->tables.digits, c.digits);
        EXPECT_EQ(form->tables.spaceSize, c.space);
        EXPECT_EQ(form->tables.numbersPerCard, c.perCard);
        EXPECT_TRUE(shown(apurixControl::validationPanel));
        click(apurixControl::leaveValidationButton);
        // form.reset() closes the window, so the next pass's start() builds a new one from the
        // rewritten model file.
        form.reset();
        removeJournalEverywhere(); // the next model is a raffle of its own
    }
}

TEST_F(ApurixTest, DamagedModelFileOffersChoosingTheModelAgainWithoutTouchingTheValidations)
{
    // Plain text where a table is expected makes Modelo.cds unreadable as a dataset while still
    // existing.
    QFile damaged("Modelo.cds");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("isto não é uma tabela");
    damaged.close();
    copyFixture("ValRifa.cds"); // 8 cards of the 250-card model
    copyFixture("Cart1000.cds");
    const QByteArray model = bytesOf("Modelo.cds");
    const QByteArray validations = bytesOf("ValRifa.cds");
    const QString offer = QStringLiteral("Deseja escolher o modelo da rifa de novo?");
    // The clock gives the suffix 20261220-214000 for the backup of the damaged file.
    fake.clock().set(QDateTime(QDate(2026, 12, 20), QTime(21, 40)));

    // Declined: the window waits with the reset within reach, and asks again when needed.
    fake.dialogs().expectYesNoContaining(apurix, offer, false);
    // The offer to choose the model again comes during start, with no as the default, and its text
    // names Modelo.cds.
    start();
    EXPECT_FALSE(fake.dialogs().prompts().back().defaultYes);
    EXPECT_TRUE(fake.dialogs().prompts().back().text.contains("Modelo.cds"));
    EXPECT_TRUE(shown(apurixControl::actions));
    EXPECT_FALSE(shown(apurixControl::modelChooser));
    fake.dialogs().expectYesNoContaining(apurix, offer, false);
    // Each action that needs the model repeats the offer. Declining keeps the actions enabled and
    // opens no panel.
    click(apurixControl::validationButton);
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_FALSE(shown(apurixControl::validationPanel));
    fake.dialogs().expectYesNoContaining(apurix, offer, false);
    click(apurixControl::drawButton);
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_TRUE(enabled(apurixControl::drawOptions));
    EXPECT_FALSE(shown(apurixControl::drawPanel));
    // After three declined offers, the damaged file is still byte-for-byte as written.
    EXPECT_EQ(bytesOf("Modelo.cds"), model);

    // Accepted: the damaged file is kept aside, the model chosen again, the validations stay.
    fake.dialogs().expectYesNoContaining(apurix, offer, true);
    fake.dialogs().expectInformContaining(
        apurix, QStringLiteral("O arquivo danificado foi guardado como Modelo.cds."));
    // Accepting from the validation button moves the damaged file to its timestamped .bak name and
    // shows the chooser instead of the validation panel.
    click(apurixControl::validationButton);
    EXPECT_TRUE(shown(apurixControl::modelChooser));
    EXPECT_FALSE(shown(apurixControl::actions));
    const QStringList kept = QDir().entryList({"Modelo.cds.*.bak"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front(), QStringLiteral("Modelo.cds.20261220-214000.bak"));
    EXPECT_EQ(bytesOf(kept.front()), model);
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations);
    // Picking the 250-card model again finds the 8 fixture validations still counted, so
    // ValRifa.cds was never touched.
    chooseModel("RB2504");
    click(apurixControl::validationButton);
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("8"));
}

TEST_F(ApurixTest, AResetWithADamagedModelKeepsBothFilesAside)
{
    QFile damaged("Modelo.cds");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("isto não é uma tabela");
    damaged.close();
    // Cart100.cds saved under the validations name is a valid table with the wrong content.
    copyFixture("Cart100.cds", "ValRifa.cds"); // a table, but not of validations
    const QByteArray validations = bytesOf("ValRifa.cds");
    // The choose-again offer at start is declined, so the window reaches the reset button with the
    // damaged model still in place.
    fake.dialogs().expectYesNoContaining(apurix, QStringLiteral("Modelo.cds"), false);
    start();
    fake.dialogs().expectYesNo(QStringLiteral("Iniciar o sorteio e validação"),
                               QStringLiteral("Você vai apagar as validações feitas e os dados do "
                                              "sorteio. Confirma a inicialização?"),
                               true);
    fake.dialogs().expectInformContaining(QStringLiteral("Iniciar o sorteio e validação"),
                                          QStringLiteral("ValRifa.cds."));
    // The reset moves both files aside even though neither could be used, leaving one backup of
    // each and the chooser shown.
    click(apurixControl::startOverButton);
    EXPECT_FALSE(QFile::exists("Modelo.cds"));
    EXPECT_FALSE(QFile::exists("ValRifa.cds"));
    const QStringList kept = QDir().entryList({"ValRifa.cds.*.bak"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(bytesOf(kept.front()), validations);
    EXPECT_EQ(QDir().entryList({"Modelo.cds.*.bak"}).size(), 1);
    EXPECT_TRUE(shown(apurixControl::modelChooser));
}

TEST_F(ApurixTest, MissingMixingTableSaysThatEmissarBuildsIt)
{
    // A 200-card model needs Cart1000.cds, which this test never copies.
    writeModel(QStringLiteral("200 cartelas com 5 centenas"), 200, true, false);
    start();
    fake.dialogs().expectWarn(apurix, QStringLiteral("Cart1000.cds não está nesta pasta"));
    click(apurixControl::validationButton);
    // The warning sends the user to Emissar. The last check shows that this program does not
    // create the table itself.
    EXPECT_TRUE(fake.dialogs().prompts().back().text.contains("abra o Emissar nesta pasta"));
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_FALSE(shown(apurixControl::validationPanel));
    EXPECT_FALSE(QFile::exists("Cart1000.cds"));
}

// A card count no model has is the model file's fault, not a mixing table's.
TEST_F(ApurixTest, ACardCountNoModelHasIsNamedInTheModelFile)
{
    // 21 matches no model's card count, so the warning must blame Modelo.cds. Cart100.cds is
    // present so that any message about a mixing table would show up in the Cart100 check.
    writeModel(QStringLiteral("21 cartelas"), 21, false, true);
    copyFixture("Cart100.cds");
    start();
    fake.dialogs().expectWarn(apurix, QStringLiteral("O arquivo Modelo.cds guarda um número de "
                                                     "cartelas (21) que nenhum modelo tem."));
    click(apurixControl::validationButton);
    // verify() confirms that every expected dialog was shown before the recorded prompts are
    // inspected.
    fake.dialogs().verify();
    EXPECT_FALSE(fake.dialogs().prompts().back().text.contains(QStringLiteral("Cart100")));
    EXPECT_FALSE(shown(apurixControl::validationPanel));
}

// Validations that cannot be read stop the validation and a draw among validated cards; the
// other draws go on without the marks, and the file stays as it is.
TEST_F(ApurixTest, DamagedValidationsStopOnlyWhatNeedsThem)
{
    writeModel(QStringLiteral("200 cartelas com 5 centenas"), 200, true, false);
    copyFixture("Cart1000.cds");
    copyFixture("Cart100.cds", "ValRifa.cds"); // a table, but not of validations
    const QByteArray before = bytesOf("ValRifa.cds");
    const QString noMarks = QStringLiteral("As marcas de validação não estão disponíveis");
    // The warning comes as early as start, because the system-draw option is on and restoring the
    // draw options opens ValRifa.cds.
    fake.dialogs().expectWarn(apurix, QStringLiteral("ValRifa.cds")); // the draw options open it
    start();
    fake.dialogs().expectWarn(apurix, QStringLiteral("ValRifa.cds"));
    click(apurixControl::validationButton);
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_FALSE(shown(apurixControl::validationPanel));

    // All cards, by the system.
    fake.dialogs().expectWarn(apurix, noMarks);
    // The system draw among all cards still opens, after a warning that the marks are unavailable.
    click(apurixControl::drawButton);
    ASSERT_TRUE(shown(apurixControl::drawPanel));
    click(apurixControl::drawNumberButton);
    // A card is drawn, but the validated-mark label stays empty because no validation marks could
    // be read.
    EXPECT_NE(label(apurixControl::drawnCard), QStringLiteral("Fora"));
    EXPECT_EQ(label(apurixControl::validatedMark), QString());
    click(apurixControl::leaveDrawButton);

    // By hand.
    click(apurixControl::systemDrawChoice);
    fake.dialogs().expectWarn(apurix, noMarks);
    // With the checkbox unticked by the previous click, the draw opens in manual mode, shown by
    // the manual-draw box.
    click(apurixControl::drawButton);
    EXPECT_TRUE(shown(apurixControl::drawPanel));
    EXPECT_TRUE(shown(apurixControl::manualDrawBox));
    click(apurixControl::leaveDrawButton);

    // Only validated cards: nothing to draw from.
    click(apurixControl::systemDrawChoice);
    // The box is ticked again and validated-only is chosen. With no readable validations there is
    // nothing to draw from, so the draw panel never opens.
    click(apurixControl::validatedOnlyButton);
    fake.dialogs().expectWarn(apurix, QStringLiteral("O arquivo foi mantido como está"));
    click(apurixControl::drawButton);
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_FALSE(shown(apurixControl::drawPanel));
    click(apurixControl::leaveProgramButton);
    // Even leaving the program does not rewrite the unreadable validations file.
    EXPECT_EQ(bytesOf("ValRifa.cds"), before);
}

TEST_F(ApurixTest, ExitWritesTheTablesAndEndsTheProgram)
{
    start();
    chooseModel("RB2005");
    // Cart1000.cds is copied only after the model is chosen, because it is first needed when
    // validation opens.
    copyFixture("Cart1000.cds");
    click(apurixControl::validationButton);
    validate("5");
    click(apurixControl::leaveValidationButton);
    int closed = 0;
    // The lambda counts emissions of closed, to show that leaving emits it exactly once.
    QObject::connect(form.get(), &ApurixWindow::closed, [&] { ++closed; });
    click(apurixControl::leaveProgramButton);
    EXPECT_EQ(closed, 1);
    // Both tables are closed, and ValRifa.cds holds exactly the one card validated here.
    EXPECT_FALSE(form->tables.model.isOpen());
    EXPECT_FALSE(form->tables.validations.isOpen());
    EXPECT_EQ(TableRows("ValRifa.cds").rows.size(), 1u);
}

TEST_F(ApurixTest, LogoFileReplacesTheBuiltInPicture)
{
    // The red 40×20 JPEG must be shown at its own size. A red value above 200 leaves room for JPEG
    // compression changes.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save("logotipo.jpg"));
    start();
    const QImage shownImage = control<QLabel>(apurixControl::picture)->pixmap().toImage();
    EXPECT_EQ(shownImage.size(), QSize(40, 20));
    EXPECT_GT(qRed(shownImage.pixel(5, 5)), 200);
}

TEST_F(ApurixTest, ALogoCutShortLeavesTheProgramsOwnPicture)
{
    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save("logotipo.jpg"));
    QFile logo("logotipo.jpg");
    // Halving the file cuts the JPEG short, so the window must fall back to the picture
    // brandPicture draws at 424×211.
    ASSERT_TRUE(logo.resize(logo.size() / 2)); // a copy that did not finish
    start();
    const QImage shownImage = control<QLabel>(apurixControl::picture)->pixmap().toImage();
    EXPECT_EQ(shownImage,
              brandPicture(QSize(424, 211), QStringLiteral("Validação e sorteio")).toImage());
}

TEST_F(ApurixTest, TheStoredModelCaptionIsShownAsPlainText)
{
    // The caption has HTML tags and an entity, which must be shown and read aloud literally and
    // not rendered as rich text.
    const QString caption = QStringLiteral("<b>2.000 cartelas</b> &amp; <i>5 milhares</i>");
    writeModel(caption, 2000, false, true);
    start();
    QLabel* shownCaption = control<QLabel>(apurixControl::modelName);
    EXPECT_EQ(shownCaption->text(), caption);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(shownCaption);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), caption) << "read as typed, not as markup";
}

TEST_F(ApurixTest, AMixingTableThatCannotBeWrittenStopsTheModelStep)
{
    start();
    chooseModel("RB1001"); // the 100-number table: built in until its file is written
    click(apurixControl::validationButton);
    click(apurixControl::leaveValidationButton);
    {
        // While renames fail, Cart100.cds cannot be written. The draw button warns with its name,
        // and the panel stays closed.
        ScopedWriteFault fault(WriteStep::Rename);
        fake.dialogs().expectWarn(apurix, QStringLiteral("Cart100.cds"));
        click(apurixControl::drawButton);
    }
    EXPECT_FALSE(shown(apurixControl::drawPanel));
    EXPECT_TRUE(enabled(apurixControl::actions));
    EXPECT_FALSE(QFile::exists("Cart100.cds"));
    // The same click with the disk working writes the table and opens the draw.
    click(
        apurixControl::drawButton); // with room on the disk the table is written and the draw opens
    EXPECT_TRUE(shown(apurixControl::drawPanel));
    EXPECT_TRUE(QFile::exists("Cart100.cds"));
}

TEST_F(ApurixTest, EveryControlHasAnAccessibleName)
{
    copyFixture("Modelo.cds");
    start();
    // Every button's accessible name must equal its visible text.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        EXPECT_EQ(b->accessibleName(), b->text()) << b->objectName().toStdString();
    // The input boxes have fixed accessible names. Digit boxes 1 to 5 name the decimal places from
    // units up to tens of thousands.
    const std::pair<QString, const char*> boxes[] = {
        {apurixControl::batchBox, "Lote"},      {apurixControl::entryBox, "Lançamento"},
        {apurixControl::cardBox, "Cartela"},    {apurixControl::digitBox(1), "Unidade"},
        {apurixControl::digitBox(2), "Dezena"}, {apurixControl::digitBox(3), "Centena"},
        {apurixControl::digitBox(4), "Milhar"}, {apurixControl::digitBox(5), "Dezena de milhar"}};
    for (const auto& [name, accessible] : boxes)
        EXPECT_EQ(control<QLineEdit>(name)->accessibleName(), QString::fromUtf8(accessible))
            << name.toStdString();
    // Any other line edit must at least have a non-empty accessible name.
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->accessibleName().isEmpty()) << e->objectName().toStdString();
    // Result labels: read by their text, described by what they show.
    for (const char* name :
         {apurixControl::drawnCard, apurixControl::validatedMark, apurixControl::cardNumbers,
          apurixControl::batchAndEntry, apurixControl::validatedCount, apurixControl::lastValidated,
          apurixControl::modelName}) {
        QLabel* l = control<QLabel>(name);
        EXPECT_FALSE(l->accessibleDescription().isEmpty()) << name;
        // Setting new text and reading the accessible name back shows that these labels are read
        // by their current text and not by a fixed name.
        l->setText(QStringLiteral("57"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("57")) << name;
    }
}
