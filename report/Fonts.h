#pragma once

#include <QFont>
#include <QSizeF>

class QPaintDevice;

namespace zelvora::report {

// Layouts name "Arial", which Debian does not ship: Liberation Sans has the same metrics, so
// texts keep the widths the layouts were designed for. Safe to call any number of times; the
// report functions call it themselves.
void installFontSubstitutions();

// Arial at a point size, the font the card layouts are designed in.
QFont arialFont(double points, bool bold = false);

// A device of 96 dpi: fonts measured or laid out against it come out in report pixels.
QPaintDevice& reportPixelDevice();

// A single line of `text` in `font`, in report pixels (as QFontMetricsF::size against
// reportPixelDevice()).
QSizeF textSizePx(const QFont& font, const QString& text);

} // namespace zelvora::report
