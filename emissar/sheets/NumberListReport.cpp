/*
 * Builds the number-list printout on five columns of an A4 page. The page header carries the
 * program name, a title and five column headings, and the detail band prints one table row as a
 * number, its card and a column rule. setTitle updates both the header and the report title, and
 * element searches the header before the detail band.
 */
#include "NumberListReport.h"

#include "Fonts.h"

#include <cmath>

namespace zelvora {

using report::Element;
using Kind = report::Element::Kind;

namespace {

// Each element here is Arial at `points`, optionally bold, and not opaque.
Element& addText(report::Band& band, Kind kind, const QString& name, QRect box, double points,
                 bool bold = false)
{
    Element& e = band.add(kind, name);
    e.geometry = box;
    e.font = report::arialFont(points, bold);
    e.opaque = false;
    return e;
}

} // namespace

NumberListReport::NumberListReport(QObject* parent)
    : QObject(parent), table(QStringLiteral("Lista.CDS"))
{
    setObjectName(QStringLiteral("FormLista"));
    (void)table.setIndexFieldNames(QStringLiteral("Numero"));
    printout.title = QStringLiteral("Lista de números");
    printout.page = {10.0, 10.0, 10.0, 10.0, 5, 0.0};
    printout.records = &rows;
    buildPageHeader();
    buildDetail();
}

void NumberListReport::buildPageHeader()
{
    report::Band& band = printout.pageHeader;
    band.name = QStringLiteral("pageHeader");
    band.height = report::pxOfMm(20.1);
    Element& name = addText(band, Kind::Label, QStringLiteral("programName"),
                            report::mmBox(0, 0.5, 30, 6.1), 14, true);
    name.caption = QStringLiteral("Zelvora");
    name.autoSize = true;
    Element& title =
        addText(band, Kind::Label, QStringLiteral("title"), report::mmBox(0, 6.9, 60, 6.1), 12);
    title.caption = QStringLiteral("LabelTitulo");
    title.autoSize = true;
    // One heading over each of the five columns, fixed width.
    const std::pair<const char*, double> headings[] = {{"columnHeading1", 0},
                                                       {"columnHeading2", 38.6},
                                                       {"columnHeading3", 77.0},
                                                       {"columnHeading4", 114.6},
                                                       {"columnHeading5", 152.1}};
    // The lefts step about 38 mm and each box is 37.8 mm wide, so the five headings span the 190
    // mm between A4's 10 mm margins (152.1 + 37.8 = 189.9).
    for (const auto& [heading, left] : headings) {
        Element& e = addText(band, Kind::Label, QString::fromLatin1(heading),
                             report::mmBox(left, 15.1, 37.8, 4.5), 10);
        e.caption = QStringLiteral("Número      Cartela     |");
    }
}

void NumberListReport::buildDetail()
{
    report::Band& band = printout.detail;
    band.name = QStringLiteral("numberRow");
    band.height = report::pxOfMm(6.35);
    addText(band, Kind::DataField, QStringLiteral("number"), report::mmBox(0, 1.1, 14.0, 4.5), 10)
        .field = QStringLiteral("Numero");
    Element& card = addText(band, Kind::DataField, QStringLiteral("card"),
                            report::mmBox(17.2, 0.8, 12.4, 4.5), 10);
    card.field = QStringLiteral("Cartela");
    // Card numbers align right in their 12.4 mm box, so numbers of different lengths end at the
    // same edge.
    card.alignment = Qt::AlignRight | Qt::AlignTop;
    // This rule at 34.7 mm closes each row's column before the next column starts.
    addText(band, Kind::Label, QStringLiteral("columnRule"), report::mmBox(34.7, 0.8, 1.3, 4.5), 10)
        .caption = QStringLiteral("|");
}

void NumberListReport::setTitle(const QString& title)
{
    element(QStringLiteral("title")).caption = title;
    // The report title also names the print job, so both change together.
    printout.title = title;
}

Element& NumberListReport::element(const QString& name) const
{
    // Header names win. A name found in neither band falls through to detail.part.
    if (Element* e = printout.pageHeader.element(name))
        return *e;
    return printout.detail.part(name);
}

} // namespace zelvora
