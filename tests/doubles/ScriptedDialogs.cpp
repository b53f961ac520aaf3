/*
 * Stands in for the program's prompts with a script. A test queues expectations in the order the
 * prompts should appear, each with its answer. Each prompt method records what was asked and
 * passes it to take, which compares it with the front expectation and hands back that
 * expectation's answer. On any mismatch it adds a GoogleTest failure and returns the answer of a
 * dismissed prompt: no, Cancel, -1 or no value. Expectations still queued when the object goes
 * fail the test from the destructor.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace zelvora {

namespace {

// The name of the ScriptedDialogs method behind each kind, so failure messages read like the
// calls; "?" only for a value outside the enumeration.
const char* nameOf(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Inform:
        return "inform";
    case ScriptedDialogs::Kind::Warn:
        return "warn";
    case ScriptedDialogs::Kind::YesNo:
        return "askYesNo";
    case ScriptedDialogs::Kind::YesNoCancel:
        return "askYesNoCancel";
    case ScriptedDialogs::Kind::Choice:
        return "choose";
    case ScriptedDialogs::Kind::OpenFile:
        return "openFile";
    case ScriptedDialogs::Kind::SaveFile:
        return "saveFile";
    case ScriptedDialogs::Kind::Color:
        return "chooseColor";
    case ScriptedDialogs::Kind::Font:
        return "chooseFont";
    case ScriptedDialogs::Kind::Printer:
        return "setUpPrinter";
    }
    return "?";
}

} // namespace

// A test that ends with scripted prompts never shown fails, even if it never calls verify itself.
ScriptedDialogs::~ScriptedDialogs()
{
    verify();
}

void ScriptedDialogs::expectInform(const QString& caption, const QString& text)
{
    expectMessage(Kind::Inform, caption, text);
}

void ScriptedDialogs::expectWarn(const QString& caption, const QString& textContains)
{
    // A warning's text only has to contain these words.
    expectMessage(Kind::Warn, caption, textContains).textIsPart = true;
}

void ScriptedDialogs::expectYesNo(const QString& caption, const QString& text, bool answer)
{
    // yes is what askYesNo will return for this prompt.
    expectMessage(Kind::YesNo, caption, text).yes = answer;
}

void ScriptedDialogs::expectInformContaining(const QString& caption, const QString& textContains)
{
    expectMessage(Kind::Inform, caption, textContains).textIsPart = true;
}

void ScriptedDialogs::expectYesNoContaining(const QString& caption, const QString& textContains,
                                            bool answer)
{
    Expectation& e = expectMessage(Kind::YesNo, caption, textContains);
    e.textIsPart = true;
    e.yes = answer;
}

void ScriptedDialogs::expectYesNoCancel(const QString& caption, const QString& text, Answer answer)
{
    expectMessage(Kind::YesNoCancel, caption, text).answer = answer;
}

void ScriptedDialogs::expectChoice(const QString& caption, const QString& textContains,
                                   const QString& answer)
{
    Expectation& e = expectMessage(Kind::Choice, caption, textContains);
    e.textIsPart = true;
    // For a choice the answer is the option's text; choose turns it into that option's index among
    // those shown.
    e.path = answer;
}

void ScriptedDialogs::expectOpenFile(std::optional<QString> answer)
{
    // No value stands for a dialog closed without a file, and openFile returns exactly that.
    m_expected.emplace_back(Kind::OpenFile).path = std::move(answer);
}

void ScriptedDialogs::expectSaveFile(std::optional<QString> answer)
{
    m_expected.emplace_back(Kind::SaveFile).path = std::move(answer);
}

void ScriptedDialogs::expectColor(std::optional<QColor> answer)
{
    m_expected.emplace_back(Kind::Color).color = answer;
}

void ScriptedDialogs::expectFont(std::optional<QFont> answer)
{
    m_expected.emplace_back(Kind::Font).font = std::move(answer);
}

void ScriptedDialogs::expectPrinter(bool accept, const QString& pdfFile)
{
    // Refusing makes setUpPrinter return false and leaves the printer untouched; accepting with no
    // PDF file clears the output file name.
    Expectation& e = m_expected.emplace_back(Kind::Printer);
    e.yes = accept;
    if (!pdfFile.isEmpty())
        e.path = pdfFile;
}

void ScriptedDialogs::verify()
{
    if (m_expected.empty())
        return;
    std::string left;
    for (const auto& e : m_expected)
        left += "\n  " + describe(e.kind, e.caption, e.text);
    // Cleared so that the destructor, after an explicit verify, does not report the same prompts
    // twice.
    m_expected.clear();
    ADD_FAILURE() << "Expected prompts that were never shown:" << left;
}

void ScriptedDialogs::inform(const QString& caption, const QString& text)
{
    take({Kind::Inform, caption, text, false, {}, {}});
}

void ScriptedDialogs::warn(const QString& caption, const QString& text)
{
    take({Kind::Warn, caption, text, false, {}, {}});
}

bool ScriptedDialogs::askYesNo(const QString& caption, const QString& text, bool defaultYes)
{
    // defaultYes is only recorded; the answer comes from the script, and an unscripted or
    // mismatched question answers no.
    const auto e = take({Kind::YesNo, caption, text, defaultYes, {}, {}});
    return e && e->yes;
}

Answer ScriptedDialogs::askYesNoCancel(const QString& caption, const QString& text)
{
    const auto e = take({Kind::YesNoCancel, caption, text, false, {}, {}});
    return e ? e->answer : Answer::Cancel;
}

int ScriptedDialogs::choose(const QString& caption, const QString& text,
                            const QStringList& options, int defaultOption)
{
    // Records the default option's text, which is empty when defaultOption is out of range, and
    // all options. With options A and B and a scripted answer of B it returns 1; an answer not
    // among them gives -1.
    const auto e = take({Kind::Choice, caption, text, false, options.value(defaultOption), options});
    return e && e->path ? int(options.indexOf(*e->path)) : -1;
}

std::optional<QString> ScriptedDialogs::openFile(const QString& title, const QString& filter,
                                                 const QString& folder)
{
    // Title and filter are recorded as caption and text, and the folder alongside, but matches
    // checks none of them for file prompts.
    const auto e = take({Kind::OpenFile, title, filter, false, folder, {}});
    return e ? e->path : std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title, const QString& filter,
                                                 const QString& suggested)
{
    const auto e = take({Kind::SaveFile, title, filter, false, suggested, {}});
    return e ? e->path : std::nullopt;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial)
{
    // The initial colour's name is recorded as the text for failure messages only; matches ignores
    // it.
    const auto e = take({Kind::Color, {}, initial.name(), false, {}, {}});
    return e ? e->color : std::nullopt;
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont& initial)
{
    const auto e = take({Kind::Font, {}, initial.toString(), false, {}, {}});
    return e ? e->font : std::nullopt;
}

bool ScriptedDialogs::setUpPrinter(QPrinter& printer)
{
    // The printer's output file and document name are recorded so a failure message shows them.
    const auto e =
        take({Kind::Printer, {}, printer.outputFileName(), false, printer.docName(), {}});
    // As the real dialog leaves the printer: printing to the file chosen, or to a printer.
    if (e && e->yes && e->path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*e->path);
    } else if (e && e->yes) {
        printer.setOutputFileName(QString());
    }
    return e && e->yes;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectMessage(Kind kind, const QString& caption,
                                                             const QString& text)
{
    // Returns the new expectation so the callers can set its answer and how its text is compared.
    Expectation& e = m_expected.emplace_back(kind);
    e.caption = caption;
    e.text = text;
    return e;
}

// A prompt of another kind than the next expected one leaves that expectation in place: it is
// most likely an extra prompt, and the scripted ones after it can still be met. A prompt of the
// right kind with other words uses the expectation up.
std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::take(Prompt asked)
{
    // Every prompt is recorded, unexpected ones too, so a test can look at all that was shown.
    m_prompts.push_back(asked);
    const std::string shown = describe(asked.kind, asked.caption, asked.text);
    if (m_expected.empty()) {
        ADD_FAILURE() << "Unexpected prompt " << shown << "; no more prompts were expected";
        return std::nullopt;
    }
    const std::string wanted =
        describe(m_expected.front().kind, m_expected.front().caption, m_expected.front().text);
    if (m_expected.front().kind != asked.kind) {
        ADD_FAILURE() << "Unexpected prompt " << shown << "; expected " << wanted;
        return std::nullopt;
    }
    Expectation e = std::move(m_expected.front());
    m_expected.pop_front();
    // The expectation is already used up here, so the prompt after this one is checked against the
    // next in the script. For example, with Inform Save/Done expected, Inform Save/Failed fails
    // and returns no answer.
    if (!matches(e, asked)) {
        ADD_FAILURE() << "Prompt " << shown << " does not match the expected " << wanted
                      << (e.textIsPart ? " (text to contain)" : "");
        return std::nullopt;
    }
    return e;
}

bool ScriptedDialogs::matches(const Expectation& e, const Prompt& asked)
{
    // Only message prompts compare caption and text; a file, colour, font or printer prompt
    // matches once its kind agrees.
    switch (e.kind) {
    case Kind::Inform:
    case Kind::YesNo:
    case Kind::YesNoCancel:
    case Kind::Warn:
    case Kind::Choice:
        // expectWarn with Disk and full matches warn with Disk and "The disk is full", while
        // expectInform with the same words needs the text to be exactly "full".
        return asked.caption == e.caption &&
               (e.textIsPart ? asked.text.contains(e.text) : asked.text == e.text);
    default:
        return true;
    }
}

std::string ScriptedDialogs::describe(Kind kind, const QString& caption, const QString& text)
{
    // For a warning with caption Disk and text full this gives warn("Disk", "full").
    return std::string(nameOf(kind)) + "(\"" + caption.toStdString() + "\", \"" +
           text.toStdString() + "\")";
}

} // namespace zelvora
