#pragma once

#include "Records.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace zelvora::report {

// Report pixels: 96 per inch, the unit every position and size of a layout is given in.
inline constexpr double pixelsPerInch = 96.0;
inline constexpr double pixelsPerMm = pixelsPerInch / 25.4;
// A4 portrait, in millimetres and in report pixels.
inline constexpr double pageWidthMm = 210.0;
inline constexpr double pageHeightMm = 297.0;
inline constexpr double pageWidthPx = pageWidthMm * pixelsPerMm;
inline constexpr double pageHeightPx = pageHeightMm * pixelsPerMm;

// Millimetres on paper as whole report pixels, for layouts drawn in millimetres.
int pxOfMm(double mm);
QRect mmBox(double left, double top, double width, double height);

enum FrameSide { NoFrame = 0, FrameTop = 1, FrameBottom = 2, FrameLeft = 4, FrameRight = 8,
                 FrameAll = 15 };

// One thing drawn in a band. Plain data: the windows that own a layout change it at will.
struct Element {
    enum class Kind {
        Label,          // `caption`
        DataField,      // the value of `field` in the band's record
        RichText,       // `document`, laid out at the box's width and clipped to the box
        Picture,        // `picture`, stretched into the box
        HorizontalLine, // through the middle of the box's height
        VerticalLine,   // through the middle of the box's width
        Lines,          // `lines`, for marks finer than whole report pixels (rulers, crosses)
        QrCode,         // `caption` as a QR code, square modules in vector form, on white
    };

    Element(Kind kind, QString name) : kind(kind), name(std::move(name)) {}

    Kind kind;
    QString name;
    QRect geometry;        // report pixels, relative to the band's top left
    QString caption;       // Label; QrCode: what it holds
    QString field;         // DataField
    QFont font;            // point sizes are real points on paper
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int frames = NoFrame;  // FrameSide bits, drawn with a thin black pen
    bool opaque = true;    // text boxes are white boxes hiding what lies below
    bool autoSize = false; // a label's box follows its caption (width and height); with right
                           // or centred alignment it grows from its right edge or its middle
    // A text wider than its fixed box is drawn smaller, down to this size in points; 0 keeps
    // the size and clips the text. Beyond the floor, `elide` ends it with "…".
    double shrinkFloorPoints = 0;
    bool elide = false;
    const QTextDocument* document = nullptr; // RichText; not owned
    QImage picture;                          // Picture
    // Label, DataField, QrCode: the text of each record, in place of the caption or the field.
    std::function<QString(const Record&)> textOf;
    // RichText: the document of each record, in place of `document`.
    std::function<const QTextDocument*(const Record&)> documentOf;
    Qt::PenStyle penStyle = Qt::SolidLine;   // lines
    std::vector<QLineF> lines; // Lines: report pixels from the box's top left, not clipped
    double lineWidthPx = 1.0;  // Lines
    bool visible = true;
};

struct Band {
    QString name;
    int height = 0; // report pixels; a band of height 0 is not printed
    QColor color = Qt::white;
    int frames = NoFrame;
    std::vector<std::unique_ptr<Element>> elements; // drawn in this order

    Element& add(Element::Kind kind, const QString& name);
    Element* element(const QString& name) const; // nullptr when none has the name
    // The element a layout built itself: a missing one is a programming error (logic_error).
    Element& part(const QString& name) const;
};

// A4 portrait with its margins and columns.
struct PageSetup {
    double topMm = 0, leftMm = 0, bottomMm = 0, rightMm = 0;
    int columns = 1;
    double columnSpaceMm = 0;

    double columnWidthPx() const;
    double printableHeightPx() const;
};

// Where a printer puts the page compared with where it should: every printed page is moved by
// this much (right and down are positive) to make up for it. PDF files are moved only when
// `inPdf` asks, since they are also sent to print shops whose printers differ.
struct PrintOffset {
    double rightMm = 0;
    double downMm = 0;
    bool inPdf = false;

    bool operator==(const PrintOffset&) const = default;
};

// A banded report over records, in their order: a page header band on every page, then detail
// bands down the first column, then the next column, then the next page. A report with no
// records still has one page.
class Report {
public:
    QString title;    // preview caption
    QString fileName; // what the files made from it are called, without ".pdf"; the title if empty
    PageSetup page;
    Band pageHeader; // height 0: none
    Band detail;
    const Records* records = nullptr; // not owned; nullptr = no records
    // The records (1-based) in the order they print, one band each; empty prints every record
    // in its own order.
    std::vector<int> recordOrder;
    PrintOffset printOffset;
    // Runs once pages reached a printer or were written whole to a PDF file, with their records
    // (1-based) in printing order: never for a preview, nor for a run cancelled or failed.
    std::function<void(const std::vector<int>& records)> afterPrinting;
};

// A valid file name, without extension, for a PDF of the report and for its print job (which
// print-to-file dialogs turn into a file name): the report's file name or title without the
// characters file systems refuse, "relatorio" when nothing is left.
QString fileBaseName(const Report& report);

} // namespace zelvora::report
