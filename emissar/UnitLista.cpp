/*
 * Builds the number list report over the Lista.CDS table, read in Numero order. A page header
 * holds a bold name, a title label and five column headings, and a detail band shows each row's
 * number, its card right-aligned and a separator bar. Positions are written in millimetres and
 * converted to report pixels. element looks a part up by name in the header first, then in the
 * detail.
 */
#include "UnitLista.h"

#include "Fonts.h"

#include <cmath>

namespace zelvora {

using report::Element;
using Kind = report::Element::Kind;

namespace {

// The layout is drawn in millimetres; the report works in its pixels.
int px(double mm) { return int(std::lround(mm * report::pixelsPerMm)); }
// Each of the four values is rounded on its own, so the right edge can land a pixel away from
// where left plus width in millimetres would put it.
QRect mmBox(double left, double top, double width, double height)
{
    return {px(left), px(top), px(width), px(height)};
}

Element& addText(report::Band& band, Kind kind, const QString& name, QRect box, double points,
                 bool bold = false)
{
    Element& e = band.add(kind, name);
    e.geometry = box;
    e.font = report::arialFont(points, bold);
    // Every text is transparent, so it never hides what lies under it.
    e.opaque = false;
    return e;
}

} // namespace

TFormLista::TFormLista(QObject* parent)
    : QObject(parent), TableLista(QStringLiteral("Lista.CDS"))
{
    setObjectName(QStringLiteral("FormLista"));
    (void)TableLista.setIndexFieldNames(QStringLiteral("Numero"));
    QuickRep1.title = QStringLiteral("Lista de números");
    QuickRep1.page = {10.0, 10.0, 10.0, 10.0, 5, 0.0};
    QuickRep1.data = &TableLista;
    buildPageHeader();
    buildDetail();
}

void TFormLista::buildPageHeader()
{
    report::Band& band = QuickRep1.pageHeader;
    band.name = QStringLiteral("QRBand1");
    band.height = px(20.1);
    Element& name = addText(band, Kind::Label, QStringLiteral("QRLabel3"),
                            mmBox(0, 0.5, 30, 6.1), 14, true);
    name.caption = QStringLiteral("Zelvora");
    name.autoSize = true;
    Element& title = addText(band, Kind::Label, QStringLiteral("LabelTitulo"),
                             mmBox(0, 6.9, 60, 6.1), 12);
    // The title's caption is its own name until a caller sets it through element.
    title.caption = QStringLiteral("LabelTitulo");
    title.autoSize = true;
    // One heading over each of the five columns, fixed width.
    const std::pair<const char*, double> headings[] = {
        {"QRLabel1", 0}, {"QRLabel2", 38.6}, {"QRLabel7", 77.0}, {"QRLabel5", 114.6},
        {"QRLabel4", 152.1}};
    // Headings sit about 38 mm apart and are 37.8 mm wide, so the five columns nearly touch.
    for (const auto& [heading, left] : headings) {
        Element& e = addText(band, Kind::Label, QString::fromLatin1(heading),
                             mmBox(left, 15.1, 37.8, 4.5), 10);
        e.caption = QStringLiteral("Número      Cartela     |");
    }
}

void TFormLista::buildDetail()
{
    report::Band& band = QuickRep1.detail;
    band.name = QStringLiteral("QRBand2");
    band.height = px(6.35);
    addText(band, Kind::DataField, QStringLiteral("QRDBText1"), mmBox(0, 1.1, 14.0, 4.5), 10)
        .field = QStringLiteral("Numero");
    Element& card = addText(band, Kind::DataField, QStringLiteral("QRDBText2"),
                            mmBox(17.2, 0.8, 12.4, 4.5), 10);
    card.field = QStringLiteral("Cartela");
    card.alignment = Qt::AlignRight | Qt::AlignTop;
    addText(band, Kind::Label, QStringLiteral("QRLabel6"), mmBox(34.7, 0.8, 1.3, 4.5), 10)
        .caption = QStringLiteral("|");
}

Element& TFormLista::element(const QString& name) const
{
    if (Element* e = QuickRep1.pageHeader.element(name))
        return *e;
    return QuickRep1.detail.part(name);
}

} // namespace zelvora
