#include "TextFit.h"

#include "Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace zelvora::report {

namespace {

// A third of a report pixel: finer steps make no visible difference on paper.
constexpr double shrinkStepPoints = 0.25;

QFontMetricsF reportMetrics(const QFont& font)
{
    installFontSubstitutions();
    return QFontMetricsF(font, &reportPixelDevice());
}

// The largest size from the designed one down to the floor at which the text fits; the floor
// when none does.
double fittingPoints(const QFont& font, double floor, const QString& text, double width)
{
    QFont trial(font);
    for (double points = font.pointSizeF() - shrinkStepPoints; points > floor;
         points -= shrinkStepPoints) {
        trial.setPointSizeF(points);
        if (textSizePx(trial, text).width() <= width)
            return points;
    }
    return floor;
}

} // namespace

FittedText fitText(const Element& element, const QString& text, double width)
{
    FittedText fitted{element.font, text};
    const double designed = element.font.pointSizeF();
    if (element.autoSize || element.shrinkFloorPoints <= 0 || designed <= 0
        || textSizePx(fitted.font, text).width() <= width)
        return fitted;
    fitted.shrunk = true;
    fitted.font.setPointSizeF(
        fittingPoints(element.font, std::min(designed, element.shrinkFloorPoints), text, width));
    const QFontMetricsF metrics = reportMetrics(fitted.font);
    if (element.elide && metrics.horizontalAdvance(text) > width) {
        fitted.text = metrics.elidedText(text, Qt::ElideRight, width);
        fitted.elided = fitted.text != text;
    }
    if (element.alignment & Qt::AlignTop)
        fitted.drop = reportMetrics(element.font).ascent() - metrics.ascent();
    return fitted;
}

WholeLines wholeLines(const QTextDocument& laidOut, double height)
{
    // Top and bottom of every line of the document.
    std::vector<std::pair<double, double>> spans;
    QAbstractTextDocumentLayout* layout = laidOut.documentLayout();
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        // Lines are placed within their block, the block within the document.
        const double blockTop = layout->blockBoundingRect(block).top()
            - lines->boundingRect().top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            spans.emplace_back(blockTop + line.y(), blockTop + line.y() + line.height());
        }
    }
    constexpr double tolerance = 1e-6;
    WholeLines cut{height, 0, int(spans.size())};
    for (const auto& [top, bottom] : spans) {
        if (bottom > height + tolerance)
            cut.height = std::min(cut.height, std::max(0.0, top));
    }
    for (const auto& [top, bottom] : spans) {
        if (bottom <= cut.height + tolerance)
            ++cut.shown;
    }
    return cut;
}

} // namespace zelvora::report
