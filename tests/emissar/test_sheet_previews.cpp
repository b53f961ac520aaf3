/*
 * Drives the Emissar window through its controls and checks the preview windows that issuing cards
 * opens, and the cards the layout editor's own "Emite" prints. SheetPreviewTest gives the app a
 * real PreviewViewer, so each preview is a top-level window the test can find among the
 * application's widgets. issueAndPreview arms a zero-delay timer before clicking. It then expects
 * that timer to have fired by the time the clicks return, so the preview must run its own event
 * loop until the callback closes it. savedWords saves a preview's PDF through the fake save dialog
 * and reads its text back. EditorCardsTest instead reads the reports recorded by the fake viewer.
 */
#include "EmissarFixture.h"

#include "AtomicFile.h"
#include "LayoutEditor.h"
#include "NumberListReport.h"
#include "PdfText.h"
#include "PreviewViewer.h"
#include "PreviewWindow.h"
#include "PrintOrders.h"
#include "VariableCardSheet.h"

#include <QCheckBox>
#include <QDir>
#include <QTimer>

#include <functional>

using namespace zelvora;
using report::PreviewWindow;

namespace {

// The preview windows on screen.
std::vector<PreviewWindow*> openPreviews()
{
    std::vector<PreviewWindow*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A preview that was closed but still exists is hidden, so it is left out here and never
        // taken for a new one.
        if (auto* preview = qobject_cast<PreviewWindow*>(w); preview && preview->isVisible())
            open.push_back(preview);
    }
    return open;
}

void clickIn(QWidget& window, const QString& name)
{
    // When no button of that name exists nothing is clicked, and the effect shows only as a later
    // expectation failing.
    if (auto* button = findControl<QAbstractButton>(window, name))
        button->click();
}

} // namespace

// Emissar with the real preview windows, which stay open while the other windows are used.
class SheetPreviewTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        // Without this, closing the last preview window would make Qt quit the application in the
        // middle of a test.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        Services services = fake.services();
        // Every service comes from the fake except the preview one, which is the real viewer
        // member, so previews open as real windows.
        app = std::make_unique<Emissar>(Services{services.dialogs, services.sounds, viewer,
                                                 services.browser, services.random, services.clock,
                                                 services.waiter});
    }

    enum class Sheet { Fixed, Variable };

    // Issues the cards and previews them; for the variable sheet through the layout editor's
    // "Emite". `whileOpen` runs with the new preview on screen, which it must close.
    void issueAndPreview(Sheet sheet, const char* first, const char* last,
                         const std::function<void(PreviewWindow&)>& whileOpen)
    {
        // Snapshot of the previews already open, so the timer below can tell the new one apart,
        // even when this call is nested inside another preview's callback.
        const std::vector<PreviewWindow*> before = openPreviews();
        bool ran = false;
        // A zero-delay timer fires only once an event loop runs, which here is during the clicks
        // below. It hands over the first window not in the snapshot and returns, so whileOpen runs
        // at most once.
        QTimer::singleShot(0, [&] {
            for (PreviewWindow* w : openPreviews()) {
                if (std::find(before.begin(), before.end(), w) == before.end()) {
                    ran = true;
                    whileOpen(*w);
                    return;
                }
            }
        });
        // The model button is clicked first, before the card range is typed in.
        click("RB20005");
        type(emissarControl::firstCardBox, QString::fromLatin1(first));
        type(emissarControl::lastCardBox, QString::fromLatin1(last));
        click(sheet == Sheet::Fixed ? emissarControl::fourPerSheet
                                    : emissarControl::variableSheetChoice);
        click(emissarControl::issueButton);
        // Issuing a variable sheet does not open a preview by itself; the layout editor's issue
        // button does.
        if (sheet == Sheet::Variable)
            clickIn(*app->layoutEditor, emissarControl::layoutIssueButton);
        // If no new window showed up, whileOpen never ran and the failure is reported here.
        EXPECT_TRUE(ran) << "no new preview opened";
    }

    // The words of the PDF the preview saves.
    QStringList savedWords(PreviewWindow& preview, const QString& name)
    {
        // The file goes to the working folder, and the fake save dialog is told beforehand to
        // answer with this path.
        const QString path = QDir::current().filePath(name);
        fake.dialogs().expectSaveFile(path);
        clickIn(preview, "savePdfButton");
        QStringList words;
        // The texts of every page are joined in page order, so a word from any page is found.
        for (const PdfPage& page : readPdfText(path))
            words += page.texts();
        return words;
    }

    // Built with the fake's dialogs, so the real preview's save and print prompts are answered and
    // recorded by the same fake. As a member it exists before SetUp hands it to Emissar.
    report::PreviewViewer viewer{fake.dialogs()};
};

TEST_F(SheetPreviewTest, IssuingAgainClosesTheOpenPreviewAndTheNewOnePrintsWhatItShows)
{
    using Case = std::pair<Sheet, Sheet>;
    // Every pairing of the two sheet kinds, so the closing is checked whichever kind was open
    // first and whichever comes next.
    for (const auto& [firstSheet, secondSheet] :
         {Case{Sheet::Fixed, Sheet::Fixed}, Case{Sheet::Fixed, Sheet::Variable},
          Case{Sheet::Variable, Sheet::Fixed}, Case{Sheet::Variable, Sheet::Variable}}) {
        // The enum values as numbers name the case in failure messages, for example "0 then 1" for
        // fixed then variable.
        const QString which =
            QStringLiteral("%1 then %2").arg(int(firstSheet)).arg(int(secondSheet));
        // Starts true, so if the second preview never opens the check below still fails.
        bool firstStillOpen = true;
        QStringList secondWords;
        issueAndPreview(firstSheet, "1", "2", [&](PreviewWindow& first) {
            issueAndPreview(secondSheet, "9", "10", [&](PreviewWindow& second) {
                // Read while the second preview is on screen: opening it must already have hidden
                // the first.
                firstStillOpen = first.isVisible();
                secondWords = savedWords(second, QStringLiteral("second.pdf"));
                second.close();
            });
            first.close(); // if it was left open
        });
        EXPECT_FALSE(firstStillOpen) << which.toStdString();
        // Cards 9 and 10 must be in the saved PDF and card 1 must not, so the file holds the
        // second issue and none of the first.
        EXPECT_TRUE(secondWords.contains("0009")) << which.toStdString();
        EXPECT_TRUE(secondWords.contains("8010")) << which.toStdString();
        EXPECT_FALSE(secondWords.contains("0001")) << which.toStdString();
        EXPECT_TRUE(openPreviews().empty());
        // Closes the editor a variable case may have opened, so each case starts from the same
        // state.
        app->layoutEditor->close();
    }
}

TEST_F(SheetPreviewTest, ASavedPdfHasTheCardsOfThePreviewAfterTheLayoutEditorClosed)
{
    // The editor's closing releases its cards; a fixed preview opened meanwhile keeps its own.
    click(emissarControl::variableSheetChoice);
    // Issuing with the variable sheet chosen opens the layout editor with cards 1 to 2, while the
    // fixed preview below is then issued for cards 3 to 4.
    click(emissarControl::issueButton);
    issueAndPreview(Sheet::Fixed, "3", "4", [&](PreviewWindow& preview) {
        app->layoutEditor->close();
        const QStringList words = savedWords(preview, QStringLiteral("fixed.pdf"));
        EXPECT_TRUE(words.contains("0003"));
        EXPECT_TRUE(words.contains("8004"));
        preview.close();
    });
}

TEST_F(SheetPreviewTest, SavingProposesANameInTheWorkingFolderThatSaysWhatTheFileHolds)
{
    issueAndPreview(Sheet::Fixed, "1", "500", [&](PreviewWindow& preview) {
        // The save dialog is made to cancel, and the fake still records the path it was offered;
        // the print dialog below is refused the same way.
        fake.dialogs().expectSaveFile(std::nullopt);
        clickIn(preview, "savePdfButton");
        fake.dialogs().expectPrinter(false);
        clickIn(preview, "printButton");
        preview.close();
    });
    const auto& prompts = fake.dialogs().prompts();
    // For the card sheet, save comes before print, so the last two prompts are the save, then the
    // print.
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_EQ(prompts[prompts.size() - 2].path,
              QDir::current().filePath("Cartelas 2000x5 de 1 a 500.pdf"));
    // The print dialog is given the job's name, and proposes printing to a file of that name in
    // the working folder.
    EXPECT_EQ(prompts.back().path, "Cartelas 2000x5 de 1 a 500");
    EXPECT_EQ(prompts.back().text, QDir::current().filePath("Cartelas 2000x5 de 1 a 500.pdf"));

    // The list titles hold a "/" the file names must not.
    for (const auto& [model, first, last, name] :
         {std::tuple("RB2005", "0", "999", "Lista 200x5 de 000 a 999"),
          std::tuple("RB1000001", "00017", "20016", "Lista 100000x1 de 00017 a 20016")}) {
        // For a number list the print button is pressed before save, so here the second-last
        // prompt is the print job name and the last is the saved file path. An ASSERT inside this
        // lambda returns only from the lambda.
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(openPreviews().size(), 1u);
            fake.dialogs().expectPrinter(false);
            clickIn(*openPreviews().front(), "printButton");
            fake.dialogs().expectSaveFile(std::nullopt);
            clickIn(*openPreviews().front(), "savePdfButton");
            openPreviews().front()->close();
        });
        click(model);
        type(emissarControl::firstNumberBox, first);
        type(emissarControl::lastNumberBox, last);
        click(emissarControl::numberListButton);
        ASSERT_GE(prompts.size(), 2u);
        EXPECT_EQ(prompts[prompts.size() - 2].path, name);
        EXPECT_EQ(prompts.back().path, QDir::current().filePath(QString(name) + ".pdf"));
    }
}

TEST_F(SheetPreviewTest, CardsSavedOrPrintedAreRecordedWithTheirOrderAndAPreviewAloneIsNot)
{
    // Reads the print orders file and renders the runs recorded for space 2000. A missing or
    // unreadable file fails the expectation.
    const auto recorded = [] {
        PrintOrders orders;
        EXPECT_TRUE(PrintOrders::readFile(PrintOrders::fileName(), orders));
        return printedRunsText(orders.runsOf(2000));
    };
    // A preview closed without saving or printing must leave no print orders file at all.
    issueAndPreview(Sheet::Fixed, "1", "8", [](PreviewWindow& preview) { preview.close(); });
    EXPECT_FALSE(QFile::exists(PrintOrders::fileName()));

    issueAndPreview(Sheet::Fixed, "1", "8", [&](PreviewWindow& preview) {
        savedWords(preview, QStringLiteral("cartelas.pdf"));
        preview.close();
    });
    // Saving the PDF counts as printing: cards 1 to 8 are recorded in ascending order.
    EXPECT_EQ(recorded(), "1-8 crescente");

    // The mixed order is chosen before issuing cards 5 to 6, so the two printed cards are recorded
    // with it.
    click(emissarControl::mixedChoice);
    issueAndPreview(Sheet::Variable, "5", "6", [&](PreviewWindow& preview) {
        // The fake printer accepts and prints to impresso.pdf in the working folder.
        fake.dialogs().expectPrinter(true, QDir::current().filePath("impresso.pdf"));
        clickIn(preview, "printButton");
        preview.close();
    });
    app->layoutEditor->close();
    EXPECT_TRUE(QFile::exists("impresso.pdf"));
    // Printing 5 to 6 mixed splits the earlier run: 1-8 becomes 1-4 ascending, 5-6 mixed and 7-8
    // ascending.
    EXPECT_EQ(recorded(), "1-4 crescente; 5-6 misturada; 7-8 crescente");
}

// ---------------------------------------------------------------- the layout editor's cards

class EditorCardsTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        start();
    }

    // Each step is one click or one typing, in the order a user would use the main window: model,
    // range, order, sheet, issue.
    void issue(const char* first, const char* last, const char* order, const char* sheet)
    {
        click("RB20005");
        type(emissarControl::firstCardBox, QString::fromLatin1(first));
        type(emissarControl::lastCardBox, QString::fromLatin1(last));
        click(order);
        click(sheet);
        click(emissarControl::issueButton);
    }

    // The card numbers and first numbers the layout editor's "Emite" prints.
    QStringList emite()
    {
        // Counts the reports the fake viewer has received, so an "Emite" that opened no preview is
        // noticed instead of the previous report being read.
        const size_t before = fake.viewer().reports().size();
        clickIn(*app->layoutEditor, emissarControl::layoutIssueButton);
        if (fake.viewer().reports().size() == before) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        const report::PageContent& page = fake.viewer().last().pages.at(0);
        // Card numbers first, then first numbers, all from page 0 of the last report. Cards 1 to 2
        // give {"Ct.1", "Ct.2", "0001", "0002"}.
        return page.textsOf("cardNumber") + page.textsOf("number1");
    }
};

TEST_F(EditorCardsTest, EmitePrintsTheCardsItWasOpenedForWhateverWasIssuedSince)
{
    const QStringList opened{"Ct.1", "Ct.2", "0001", "0002"};
    issue("1", "2", emissarControl::ascendingChoice, emissarControl::variableSheetChoice);
    // ASSERT, because every later check compares against this list.
    ASSERT_EQ(emite(), opened);

    // A fixed sheet issued and previewed meanwhile, in the other order.
    issue("1", "2", emissarControl::mixedChoice, emissarControl::fourPerSheet);
    EXPECT_EQ(emite(), opened);

    // An issuing that could not write the mixing table.
    fake.dialogs().expectWarn("Zelvora", "não há espaço livre no disco");
    {
        // While it is in scope, writes fail at the write step, so this issuing cannot save its
        // mixing table and shows the disk-full warning expected above.
        ScopedWriteFault full(WriteStep::Write);
        issue("5", "6", emissarControl::mixedChoice, emissarControl::fourPerSheet);
    }
    // done() checks that the expected warning was shown.
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_EQ(emite(), opened);

    app->layoutEditor->close();
}

// ---------------------------------------------------------------- choices made without a click

TEST_F(EmissarTest, ChoicesMadeFromTheKeyboardApplyAsClicksDo)
{
    start();
    // setChecked is what a keyboard or an accessibility tool does: the button toggles, no click.
    control<QRadioButton>("RB502")->setChecked(true);
    EXPECT_EQ(text(emissarControl::lastCardBox), "50");
    EXPECT_EQ(text(emissarControl::lastNumberBox), "99");

    control<QRadioButton>(emissarControl::pictureChoice)->setChecked(true);
    EXPECT_EQ(fixedCardSheet().element("cardText").geometry.width(), 0);
    // With the picture choice, the card text gets no width and the picture gets 392.
    EXPECT_EQ(fixedCardSheet().element("cardPicture").geometry.width(), 392);
    EXPECT_TRUE(control<QPushButton>(emissarControl::pictureButton)->isEnabled());

    auto* noStub = app->layoutEditor->findChild<QCheckBox*>(emissarControl::noStubChoice);
    ASSERT_NE(noStub, nullptr);
    // Flips whatever the box starts at, so the check holds either way.
    noStub->setChecked(!noStub->isChecked());
    EXPECT_EQ(app->layoutEditor->stubSuppressed, noStub->isChecked());
    auto* noGrid = app->layoutEditor->findChild<QCheckBox*>(emissarControl::noFramesChoice);
    ASSERT_NE(noGrid, nullptr);
    noGrid->setChecked(true);
    // The variable sheet is rebuilt from the current job, so the setting must have reached the job
    // itself.
    EXPECT_EQ(VariableCardSheet(form().currentJob()).element("number1").frames, report::NoFrame);
}
