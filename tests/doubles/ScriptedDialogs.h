#pragma once

#include "Services.h"

#include <deque>
#include <string>
#include <vector>

namespace zelvora {

// Dialogs for tests: the test lists the prompts it expects, in order, each with its answer.
// A prompt that was not expected, or whose caption or text differ, fails the test and gets the
// safe answer (No, Cancel, nothing chosen); expectations left at the end fail the test too.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Inform, Warn, YesNo, YesNoCancel, Choice, OpenFile, SaveFile, Color, Font, Printer };

    // A prompt as the code showed it.
    struct Prompt {
        Kind kind;
        QString caption;         // file dialogs: their title
        QString text;            // file dialogs: the filter; Printer: the file proposed for
                                 // printing to a file
        bool defaultYes = false; // YesNo: whether Yes was the default button
        QString path;            // OpenFile: the folder; SaveFile: the suggested name;
                                 // Choice: the default button; Printer: the job's name
        QStringList options;     // Choice: its buttons
        // Colour and font prompts keep the initial choice in `text` (name, QFont::toString).
    };

    ScriptedDialogs() = default;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    ~ScriptedDialogs() override; // verify()

    void expectInform(const QString& caption, const QString& text);
    // Matches a warning with this caption whose text contains `textContains`.
    void expectWarn(const QString& caption, const QString& textContains);
    void expectYesNo(const QString& caption, const QString& text, bool answer);
    // The same for texts that hold a file's name, a date or a system error: a part of the text
    // is matched.
    void expectInformContaining(const QString& caption, const QString& textContains);
    void expectYesNoContaining(const QString& caption, const QString& textContains, bool answer);
    void expectYesNoCancel(const QString& caption, const QString& text, Answer answer);
    // A choice with this caption whose text contains `textContains`, answered with the button
    // whose text is `answer` (or closed without a choice when `answer` names none).
    void expectChoice(const QString& caption, const QString& textContains, const QString& answer);
    // The file, colour, font and print dialogs are matched by their kind alone.
    void expectOpenFile(std::optional<QString> answer);
    void expectSaveFile(std::optional<QString> answer);
    void expectColor(std::optional<QColor> answer);
    void expectFont(std::optional<QFont> answer);
    // An accepted print dialog may send the printing to a PDF file instead of a printer.
    void expectPrinter(bool accept, const QString& pdfFile = {});

    // Every prompt shown so far, the unexpected ones included.
    const std::vector<Prompt>& prompts() const { return m_prompts; }
    // True when every expectation was met.
    bool done() const { return m_expected.empty(); }
    // Fails the test once if expectations are left, and forgets them.
    void verify();

    void inform(const QString& caption, const QString& text) override;
    void warn(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text, bool defaultYes) override;
    Answer askYesNoCancel(const QString& caption, const QString& text) override;
    int choose(const QString& caption, const QString& text, const QStringList& options,
               int defaultOption) override;
    std::optional<QString> openFile(const QString& title, const QString& filter,
                                    const QString& folder) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter,
                                    const QString& suggested) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    bool setUpPrinter(QPrinter& printer) override;

private:
    struct Expectation {
        explicit Expectation(Kind kind) : kind(kind) {}

        Kind kind;
        QString caption;
        QString text;
        bool textIsPart = false; // the text only has to contain `text`
        bool yes = false;        // YesNo, Printer
        Answer answer = Answer::Cancel;
        std::optional<QString> path; // file dialogs: the path chosen; Choice: the button
        std::optional<QColor> color;
        std::optional<QFont> font;
    };

    Expectation& expectMessage(Kind kind, const QString& caption, const QString& text);
    std::optional<Expectation> take(Prompt asked);
    static bool matches(const Expectation& e, const Prompt& asked);
    static std::string describe(Kind kind, const QString& caption, const QString& text);

    std::deque<Expectation> m_expected;
    std::vector<Prompt> m_prompts;
};

} // namespace zelvora
