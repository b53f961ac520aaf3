#pragma once

#include "Services.h"

namespace zelvora {

// The real prompts: message boxes with Portuguese buttons and Qt's file, colour, font and print
// dialogs, all parented to the active window.
class QtDialogs : public Dialogs {
public:
    void inform(const QString& caption, const QString& text) override;
    void warn(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text, bool defaultYes) override;
    Answer askYesNoCancel(const QString& caption, const QString& text) override;
    int choose(const QString& caption, const QString& text, const QStringList& options,
               int defaultOption) override;

    std::optional<QString> openFile(const QString& title, const QString& filter,
                                    const QString& folder) override;
    // Does not confirm overwriting: the callers ask themselves, in their own words, before they
    // replace a file.
    std::optional<QString> saveFile(const QString& title, const QString& filter,
                                    const QString& suggested) override;

    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    bool setUpPrinter(QPrinter& printer) override;
};

} // namespace zelvora
