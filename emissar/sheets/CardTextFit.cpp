/*
 * Checks whether a card's rich text fits its box by laying it out at the box width and counting
 * the whole lines that fit its height. If some lines are cut, it builds the user warning: how many
 * lines print, and the first alternative box that would hold the text whole.
 */
#include "CardTextFit.h"

#include "Report.h"
#include "RichTextCache.h"
#include "TextFit.h"

#include <QTextDocument>

namespace zelvora {

std::optional<QString> cardTextWarning(const report::Element& text, int cardsPerSheet,
                                       const std::vector<TextBoxChoice>& choices)
{
    // Hidden, missing, zero-width or empty texts never warn.
    if (!text.visible || !text.document || text.geometry.width() <= 0 || text.document->isEmpty())
        return std::nullopt;
    // One cache serves the printed box and every choice.
    report::RichTextCache texts;
    const report::WholeLines printed = report::wholeLines(
        texts.laidOut(*text.document, text.geometry.width()), text.geometry.height());
    // When every line prints, the choices are never tried.
    if (printed.shown == printed.total)
        return std::nullopt;
    std::optional<QString> fitsOn;
    // Choices are tried in the given order, and the first one that shows every line is named in
    // the advice.
    for (const TextBoxChoice& choice : choices) {
        const report::WholeLines lines = report::wholeLines(
            texts.laidOut(*text.document, choice.box.width()), choice.box.height());
        if (lines.shown == lines.total) {
            fitsOn = choice.name;
            break;
        }
    }
    // For example, 2 of 9 lines shown takes the plural wording with 2 and 9, while 0 and 1 shown
    // lines have their own wordings.
    const QString shown =
        printed.shown == 0 ? QStringLiteral("nenhuma linha dele será impressa")
        : printed.shown == 1
            ? QStringLiteral("só a primeira de suas %1 linhas será impressa").arg(printed.total)
            : QStringLiteral("só as %1 primeiras de suas %2 linhas serão impressas")
                  .arg(printed.shown)
                  .arg(printed.total);
    const QString advice = fitsOn ? QStringLiteral("Escolha %1 ou encurte o texto.").arg(*fitsOn)
                                  : QStringLiteral("Encurte o texto ou use letras menores.");
    return QStringLiteral("O texto da cartela não cabe em %1 cartelas por folha; %2. %3")
        .arg(cardsPerSheet)
        .arg(shown, advice);
}

} // namespace zelvora
