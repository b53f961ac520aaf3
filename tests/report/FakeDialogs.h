#pragma once

#include "Services.h"

#include <QPrinter>
#include <QStringList>

#include <functional>

// Dialogs answered by the test: the save dialog gives `savePath`, questions get `yes`, the print
// dialog runs `setUpPrinter` (nothing = the user cancelled). Notices are recorded.
class FakeDialogs : public zelvora::Dialogs {
public:
    std::optional<QString> savePath;
    bool yes = true;
    std::function<void(QPrinter&)> printerSetup;

    QStringList warnings;  // "caption: text"
    QStringList questions; // texts asked
    QStringList saveFilters;

    void inform(const QString&, const QString&) override {}
    void warn(const QString& caption, const QString& text) override
    {
        warnings << caption + ": " + text;
    }
    bool askYesNo(const QString&, const QString& text, bool) override
    {
        questions << text;
        return yes;
    }
    zelvora::Answer askYesNoCancel(const QString&, const QString& text) override
    {
        questions << text;
        return yes ? zelvora::Answer::Yes : zelvora::Answer::No;
    }
    int choose(const QString&, const QString& text, const QStringList&, int) override
    {
        questions << text;
        return -1;
    }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString&, const QString& filter, const QString&) override
    {
        saveFilters << filter;
        return savePath;
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    bool setUpPrinter(QPrinter& printer) override
    {
        if (!printerSetup)
            return false;
        printerSetup(printer);
        return true;
    }
};

// The print dialog's answer of printing to a PDF file: the printers of a test machine.
inline std::function<void(QPrinter&)> printToFile(const QString& path, int from = 0, int to = 0)
{
    return [path, from, to](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
    };
}
