/*
 * Helpers for report layouts: millimetres to whole report pixels, element lookup by name within a
 * band, a base file name without refused characters, and a page setup's column width and printable
 * height.
 */
#include "Report.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zelvora::report {

int pxOfMm(double mm)
{
    // Rounds to the nearest pixel: 10 mm is about 37.8 px, so 38.
    return int(std::lround(mm * pixelsPerMm));
}

QRect mmBox(double left, double top, double width, double height)
{
    // Each value is rounded on its own, so a box's right edge may differ by a pixel from rounding
    // left plus width.
    return {pxOfMm(left), pxOfMm(top), pxOfMm(width), pxOfMm(height)};
}

Element& Band::add(Element::Kind kind, const QString& name)
{
    elements.push_back(std::make_unique<Element>(kind, name));
    return *elements.back();
}

Element* Band::element(const QString& name) const
{
    // When names repeat, the first element added wins.
    for (const auto& e : elements) {
        if (e->name == name)
            return e.get();
    }
    return nullptr;
}

Element& Band::part(const QString& name) const
{
    Element* e = element(name);
    if (!e)
        throw std::logic_error("no element named " + name.toStdString() + " in band "
                               + this->name.toStdString());
    return *e;
}

QString fileBaseName(const Report& report)
{
    // Backslash, slash, colon, star, question mark, quote, angle brackets, pipe and control
    // characters; a run of them becomes one space.
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]+"));
    QString name = (report.fileName.isEmpty() ? report.title : report.fileName);
    name.replace(refused, QStringLiteral(" "));
    // Trims both ends and collapses inner whitespace, so neighbouring replacements shrink to one
    // space.
    name = name.simplified();
    // A leading dot would hide the file.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("relatorio") : name;
}

double PageSetup::columnWidthPx() const
{
    const int count = std::max(1, columns);
    // Two columns with 10 mm side margins and a 5 mm gap: (793.7 - 25 × 3.78) / 2 gives about
    // 349.6 px each.
    const double usable = pageWidthPx - (leftMm + rightMm + (count - 1) * columnSpaceMm) * pixelsPerMm;
    return std::max(0.0, usable / count);
}

double PageSetup::printableHeightPx() const
{
    // Margins larger than the page give 0 instead of a negative height.
    return std::max(0.0, pageHeightPx - (topMm + bottomMm) * pixelsPerMm);
}

} // namespace zelvora::report
