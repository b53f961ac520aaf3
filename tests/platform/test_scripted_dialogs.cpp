/*
 * Tests ScriptedDialogs, a Dialogs double driven by a queue of expectations. Each expect call
 * appends the next prompt awaited and its scripted answer. Each prompt call consumes the front
 * expectation when the kinds agree, records the prompt and returns the scripted answer. A
 * mismatched or extra prompt raises a non-fatal gtest failure and gets the safe answer, and
 * leftover expectations fail at verify() or destruction. gtest-spi's EXPECT_NONFATAL_FAILURE
 * captures these failures so the tests can check their messages.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace zelvora;
using Kind = ScriptedDialogs::Kind;

TEST(ScriptedDialogs, ScriptedSequenceGivesItsAnswersInOrderAndRecordsEveryPrompt)
{
    ScriptedDialogs d;
    QPrinter printer;
    QFont font("Arial", 14);
    d.expectInform("Rifa", "Tabela gravada.");
    // For warnings the expected text is a part. The full warning shown below contains
    // "Cart100.cds" and matches.
    d.expectWarn("Erro", "Cart100.cds");
    // The scripted answers are given against the caller's opposite defaults, so the answers must
    // come from the script and not from the default.
    d.expectYesNo("Sair", "Deseja sair?", true);
    d.expectYesNo("Sair", "Deseja sair?", false);
    d.expectYesNoCancel("Salvar", "Salvar alterações?", Answer::No);
    d.expectOpenFile(QString("/tmp/a.rtf"));
    // nullopt scripts a save dialog that the user cancelled.
    d.expectSaveFile(std::nullopt);
    d.expectColor(QColor(Qt::red));
    d.expectFont(font);
    d.expectPrinter(true);
    d.expectPrinter(false);

    d.inform("Rifa", "Tabela gravada.");
    d.warn("Erro", "Não foi possível gravar Cart100.cds.");
    EXPECT_TRUE(d.askYesNo("Sair", "Deseja sair?", false));
    EXPECT_FALSE(d.askYesNo("Sair", "Deseja sair?", true));
    EXPECT_EQ(d.askYesNoCancel("Salvar", "Salvar alterações?"), Answer::No);
    // The filter and starting folder are not part of this expectation. They are only recorded in
    // the prompt.
    EXPECT_EQ(d.openFile("Abrir", "Rich Text Files (*.RTF)", "/home"), QString("/tmp/a.rtf"));
    EXPECT_EQ(d.saveFile("Salvar como", "CSV (*.CSV)", "Rifa.CSV"), std::nullopt);
    EXPECT_EQ(d.chooseColor(Qt::black), QColor(Qt::red));
    EXPECT_EQ(d.chooseFont(QFont()), font);
    EXPECT_TRUE(d.setUpPrinter(printer));
    EXPECT_FALSE(d.setUpPrinter(printer));
    // done() is true once every expectation has been consumed.
    EXPECT_TRUE(d.done());

    // Every call is recorded, including file dialogs. In a file-dialog prompt, the filter goes in
    // `text` and the starting path in `path`.
    const auto& p = d.prompts();
    ASSERT_EQ(p.size(), 11u);
    const std::vector<Kind> kinds{Kind::Inform,      Kind::Warn,     Kind::YesNo,    Kind::YesNo,
                                  Kind::YesNoCancel, Kind::OpenFile, Kind::SaveFile, Kind::Color,
                                  Kind::Font,        Kind::Printer,  Kind::Printer};
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(p[i].kind, kinds[i]) << "prompt " << i;
    // The record keeps the full text shown, not the part that was expected.
    EXPECT_EQ(p[1].text, "Não foi possível gravar Cart100.cds.");
    EXPECT_FALSE(p[2].defaultYes);
    EXPECT_TRUE(p[3].defaultYes);
    EXPECT_EQ(p[5].caption, "Abrir");
    EXPECT_EQ(p[5].text, "Rich Text Files (*.RTF)");
    EXPECT_EQ(p[5].path, "/home");
    EXPECT_EQ(p[6].path, "Rifa.CSV");
}

namespace {

// Pairs a script of expectations with a prompt that should mismatch. `failure` is a substring the
// single failure message must contain.
struct MismatchCase {
    const char* name;
    std::function<void(ScriptedDialogs&)> script;
    // Shows the prompt; true when the answer was the safe one.
    std::function<bool(ScriptedDialogs&, QPrinter&)> askGivesSafeAnswer;
    const char* failure;
};

// These are fragments of the two failure messages, one for a same-kind mismatch and one for a
// prompt with nothing left to expect.
const char* const differs = "does not match the expected";
const char* const unexpected = "no more prompts were expected";

// Each mismatch fails once, gives the safe answer, and (same kind) uses the expectation up.
const MismatchCase mismatchCases[] = {
    {"yes/no with another caption", [](auto& d) { d.expectYesNo("Sair", "Deseja sair?", true); },
     [](auto& d, auto&) { return !d.askYesNo("Fechar", "Deseja sair?", true); }, differs},
    {"inform with another text", [](auto& d) { d.expectInform("Rifa", "Pronto."); },
     [](auto& d, auto&) {
         // inform() returns nothing, so only the failure and the used-up expectation are checked.
         d.inform("Rifa", "Feito.");
         return true;
     },
     differs},
    {"warn not containing the part", [](auto& d) { d.expectWarn("Erro", "Cart100.cds"); },
     [](auto& d, auto&) {
         // The text lacks the expected part "Cart100.cds", so it differs even though the kind
         // matches.
         d.warn("Erro", "Não foi possível gravar Cart200.cds.");
         return true;
     },
     differs},
    {"yes/no/cancel with another text",
     [](auto& d) { d.expectYesNoCancel("Salvar", "Salvar?", Answer::Yes); },
     [](auto& d, auto&) { return d.askYesNoCancel("Salvar", "Gravar?") == Answer::Cancel; },
     differs},
    {"unexpected yes/no", [](auto&) {},
     [](auto& d, auto&) { return !d.askYesNo("Sair", "Deseja sair?", true); }, unexpected},
    {"unexpected yes/no/cancel", [](auto&) {},
     [](auto& d, auto&) { return d.askYesNoCancel("Salvar", "Salvar?") == Answer::Cancel; },
     unexpected},
    {"unexpected open", [](auto&) {},
     [](auto& d, auto&) { return !d.openFile("Abrir", "*.RTF", ".").has_value(); }, unexpected},
    {"unexpected save", [](auto&) {},
     [](auto& d, auto&) { return !d.saveFile("Salvar", "*.RTF", "a.RTF").has_value(); },
     unexpected},
    {"unexpected colour", [](auto&) {},
     [](auto& d, auto&) { return !d.chooseColor(Qt::red).has_value(); }, unexpected},
    {"unexpected font", [](auto&) {},
     [](auto& d, auto&) { return !d.chooseFont(QFont()).has_value(); }, unexpected},
    {"unexpected printer", [](auto&) {}, [](auto& d, auto& p) { return !d.setUpPrinter(p); },
     unexpected},
};

} // namespace

TEST(ScriptedDialogs, MismatchedOrUnexpectedPromptFailsOnceAndGetsTheSafeAnswer)
{
    QPrinter printer;
    // Each case gets a fresh object, so no expectation is carried from one case to the next.
    for (const auto& c : mismatchCases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs d;
        c.script(d);
        bool safe = false;
        // The macro requires exactly one non-fatal failure containing the fragment. The assignment
        // inside it captures the answer.
        EXPECT_NONFATAL_FAILURE(safe = c.askGivesSafeAnswer(d, printer), c.failure);
        EXPECT_TRUE(safe);
        // A same-kind mismatch uses its expectation up, and the unexpected cases had none, so
        // every case ends done.
        EXPECT_TRUE(d.done());
        // The mismatched or unexpected prompt is still recorded.
        EXPECT_EQ(d.prompts().size(), 1u);
    }
}

TEST(ScriptedDialogs, PromptOfAnotherKindKeepsTheExpectationForTheNextPrompt)
{
    ScriptedDialogs d;
    d.expectYesNo("Sair", "Deseja sair?", true);
    // A warning while a yes/no is awaited fails, and the message names the awaited prompt. The
    // yes/no expectation stays queued.
    EXPECT_NONFATAL_FAILURE(d.warn("Erro", "Disco cheio."),
                            "expected askYesNo(\"Sair\", \"Deseja sair?\")");
    // The default false is overridden by the scripted true, which shows the expectation survived
    // the mismatch.
    EXPECT_TRUE(d.askYesNo("Sair", "Deseja sair?", false));
    EXPECT_TRUE(d.done());
}

namespace {

// Destroying the object with two expectations left gives one failure listing both. The test looks
// for the second one's text.
void leaveTwoExpectations()
{
    ScriptedDialogs d;
    d.expectInform("Rifa", "Pronto.");
    d.expectYesNo("Sair", "Deseja sair?", true);
}

void verifyThenDestroy()
{
    ScriptedDialogs d;
    d.expectInform("Rifa", "Pronto.");
    // verify() reports the leftover and clears it, since done() is true afterwards. The macro's
    // one-failure rule shows the destructor does not report it again.
    d.verify();
    EXPECT_TRUE(d.done());
}

} // namespace

TEST(ScriptedDialogs, LeftoverExpectationsFailOnceListingEach)
{
    EXPECT_NONFATAL_FAILURE(leaveTwoExpectations(), "askYesNo(\"Sair\", \"Deseja sair?\")");
    EXPECT_NONFATAL_FAILURE(verifyThenDestroy(), "inform(\"Rifa\", \"Pronto.\")");
}

TEST(ScriptedDialogs, ChoiceIsAnsweredByItsButtonTextAndRecordsTheOptions)
{
    const QStringList options{"Tentar de novo", "Salvar uma cópia", "Sair sem gravar"};
    ScriptedDialogs d;
    // The expected text is a part of the shown text, and the answer is a button text. "Sair sem
    // gravar" is options[2], so choose() returns 2.
    d.expectChoice("Gravar", "disco cheio", "Sair sem gravar");
    // An answer that names no option gives -1, as if the box closed without a choice.
    d.expectChoice("Gravar", "disco", "nenhum destes"); // the box closed without a choice
    d.expectInformContaining("Rifa", "guardado como");
    d.expectYesNoContaining("Rifa", "de novo?", true);
    EXPECT_EQ(d.choose("Gravar", "O disco cheio parou a gravação.", options, 0), 2);
    // The record's `path` holds the default option's text: index 0 gives "Tentar de novo" and
    // index 1 gives "Salvar uma cópia".
    EXPECT_EQ(d.choose("Gravar", "O disco cheio parou a gravação.", options, 1), -1);
    d.inform("Rifa", "O arquivo foi guardado como Modelo.cds.1.bak.");
    EXPECT_TRUE(d.askYesNo("Rifa", "Escolher o modelo de novo?", false));
    EXPECT_TRUE(d.done());
    ASSERT_EQ(d.prompts().size(), 4u);
    EXPECT_EQ(d.prompts()[0].options, options);
    EXPECT_EQ(d.prompts()[0].path, "Tentar de novo");
    EXPECT_EQ(d.prompts()[1].path, "Salvar uma cópia");

    ScriptedDialogs other;
    other.expectChoice("Gravar", "rede", "Sair sem gravar");
    int answer = 0;
    // "rede" is not part of the text, so the choice mismatches and returns -1.
    EXPECT_NONFATAL_FAILURE(answer = other.choose("Gravar", "O disco cheio parou.", options, 0),
                            "does not match");
    EXPECT_EQ(answer, -1) << "a choice that does not match closes the box";
}
