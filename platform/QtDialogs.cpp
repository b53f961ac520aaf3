/*
 * Implements Dialogs with Qt's modal widgets, all parented to the active window. runBox() builds
 * each standard message box: plain, selectable text, Portuguese labels on whichever standard
 * buttons the box has, and a closed box mapped to its escape button. choose() builds its own
 * buttons instead. The file, colour, font and print dialogs turn Qt's cancel signals (an empty
 * path, an invalid colour, a false flag or a rejected dialog) into nothing or false.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace zelvora {

namespace {

// Pairs a standard button with the label it gets in every box that has that button.
struct ButtonText {
    QMessageBox::StandardButton button;
    const char* text;
};

// Qt's own button texts follow the installed translation; ours are fixed Portuguese.
constexpr ButtonText buttonTexts[] = {
    {QMessageBox::Ok, "OK"},
    {QMessageBox::Yes, "Sim"},
    {QMessageBox::No, "Não"},
    {QMessageBox::Cancel, "Cancelar"},
};

// The escape button also answers for a box closed from its title bar, so it decides what a
// dismissed question means.
struct BoxSetup {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton escapeButton;
};

QMessageBox::StandardButton runBox(const BoxSetup& setup, const QString& caption,
                                   const QString& text)
{
    QMessageBox box(setup.icon, caption, text, setup.buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // file names and stored texts are never markup
    // A file name or a web address in a message can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // box.button() is null for buttons the box lacks, so inform() relabels only OK.
    for (const auto& b : buttonTexts) {
        if (QAbstractButton* button = box.button(b.button))
            button->setText(QString::fromUtf8(b.text));
    }
    box.setDefaultButton(setup.defaultButton);
    box.setEscapeButton(setup.escapeButton);
    box.exec();
    // A box closed without a button (the window's close box) counts as its escape button.
    const auto clicked = box.standardButton(box.clickedButton());
    return clicked == QMessageBox::NoButton ? setup.escapeButton : clicked;
}

// Qt's file dialogs return an empty string when cancelled.
std::optional<QString> chosenPath(const QString& path)
{
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

void QtDialogs::inform(const QString& caption, const QString& text)
{
    runBox({QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok}, caption,
           text);
}

void QtDialogs::warn(const QString& caption, const QString& text)
{
    runBox({QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok}, caption,
           text);
}

bool QtDialogs::askYesNo(const QString& caption, const QString& text, bool defaultYes)
{
    const BoxSetup setup{QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                         defaultYes ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No};
    return runBox(setup, caption, text) == QMessageBox::Yes;
}

Answer QtDialogs::askYesNoCancel(const QString& caption, const QString& text)
{
    const BoxSetup setup{QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                         QMessageBox::Cancel};
    switch (runBox(setup, caption, text)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

int QtDialogs::choose(const QString& caption, const QString& text, const QStringList& options,
                      int defaultOption)
{
    // Uses no standard buttons, so none of the Portuguese relabelling applies. Each option becomes
    // its own ActionRole button, in order.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> buttons;
    for (const QString& option : options)
        buttons.push_back(box.addButton(option, QMessageBox::ActionRole));
    // An out-of-range defaultOption, -1 for instance, leaves the box without a default button.
    if (defaultOption >= 0 && defaultOption < int(buttons.size()))
        box.setDefaultButton(buttons[size_t(defaultOption)]);
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    // Closing without a click leaves clickedButton() matching none of the options, and the answer
    // is -1. Otherwise it is the option's position: the second button gives 1.
    return chosen == buttons.end() ? -1 : int(chosen - buttons.begin());
}

std::optional<QString> QtDialogs::openFile(const QString& title, const QString& filter,
                                           const QString& folder)
{
    return chosenPath(
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter));
}

std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& filter,
                                           const QString& suggested)
{
    return chosenPath(QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested,
                                                   filter, nullptr,
                                                   QFileDialog::DontConfirmOverwrite));
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    const QColor color =
        QColorDialog::getColor(initial, QApplication::activeWindow(), QStringLiteral("Cor"));
    // QColorDialog returns an invalid colour when cancelled.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial)
{
    bool ok = false;
    const QFont font =
        QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), QStringLiteral("Fonte"));
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

bool QtDialogs::setUpPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The dialog writes the user's settings into the caller's printer.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zelvora
