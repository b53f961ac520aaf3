#pragma once

#include "Clock.h"
#include "Random.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QPrinter;
class QWidget;

namespace zelvora {

namespace report {
class Report;
}

// Everything a window asks of the user or of the outside goes through these services, so tests
// answer the prompts and record what was shown instead of opening real dialogs.

enum class Answer { Yes, No, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal notice with the information icon and OK.
    virtual void inform(const QString& caption, const QString& text) = 0;
    // Modal notice of a fault (a file that cannot be read or written) with the warning icon.
    virtual void warn(const QString& caption, const QString& text) = 0;
    // Yes/No question; the default button is Yes when defaultYes.
    virtual bool askYesNo(const QString& caption, const QString& text, bool defaultYes) = 0;
    virtual Answer askYesNoCancel(const QString& caption, const QString& text) = 0;
    // A question whose answers are the buttons `options`, with `defaultOption` as the default
    // button: the index chosen, or -1 when the box was closed without a choice.
    virtual int choose(const QString& caption, const QString& text, const QStringList& options,
                       int defaultOption) = 0;

    // File dialogs: the chosen path, or nothing when the user cancelled. `filter` is in Qt's
    // form ("Rich Text Files (*.RTF)").
    virtual std::optional<QString> openFile(const QString& title, const QString& filter,
                                            const QString& folder) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& filter,
                                            const QString& suggested) = 0;

    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    // The print dialog on `printer`; false when the user cancelled.
    virtual bool setUpPrinter(QPrinter& printer) = 0;
};

class Sounds {
public:
    virtual ~Sounds() = default;
    // Plays a wave file of the working folder without waiting; a missing file plays nothing.
    virtual void play(const QString& fileName) = 0;
};

class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    // Shows the report's pages and returns when the user closes the preview.
    virtual void preview(report::Report& report) = 0;
    // Closes every open preview of the report: its pages are drawn from the report's table when
    // shown, printed or saved, so a preview must not outlive the cards it was opened for.
    // Viewers that return at once have nothing open.
    virtual void closePreviews(report::Report& /*report*/) {}
};

class Browser {
public:
    virtual ~Browser() = default;
    // Opens the address in the user's browser; false when no program could be started for it
    // (no browser installed), so the window can give the address to the user instead.
    virtual bool openUrl(const QUrl& url) = 0;
};

class Waiter {
public:
    virtual ~Waiter() = default;
    // Waits ms milliseconds while window events keep being handled.
    virtual void delay(int ms) = 0;
};

struct Services {
    Dialogs& dialogs;
    Sounds& sounds;
    ReportViewer& viewer;
    Browser& browser;
    Random& random;
    Clock& clock;
    Waiter& waiter;
};

} // namespace zelvora
