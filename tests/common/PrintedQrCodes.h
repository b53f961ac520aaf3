#pragma once

// What a printed page's QR codes hold, read back as a phone or a hand scanner would: the PDF
// page rendered by poppler's pdftoppm, then scanned by zbar.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <zbar.h>

#include <algorithm>
#include <vector>

struct ScannedQrCode {
    QString text;
    QRect box; // pixels of the rendered page
};

// Page `page` (1 up) of the PDF at `dpi`; null when it cannot be rendered.
inline QImage renderPdfPage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("page"));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png"));
}

// Every QR code zbar finds in the image.
inline std::vector<ScannedQrCode> scanQrCodes(const QImage& image)
{
    using namespace zbar; // its C interface, declared in this namespace for C++
    std::vector<ScannedQrCode> found;
    if (image.isNull())
        return found;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // zbar wants rows without padding.
    QByteArray pixels;
    pixels.reserve(qsizetype(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(zimage, pixels.constData(), unsigned(pixels.size()), nullptr);
    if (zbar_scan_image(scanner, zimage) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s)) {
            QRect box;
            for (unsigned i = 0; i < zbar_symbol_get_loc_size(s); ++i)
                box |= QRect(zbar_symbol_get_loc_x(s, i), zbar_symbol_get_loc_y(s, i), 1, 1);
            found.push_back(
                {QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s))),
                 box});
        }
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return found;
}

// Every QR code on page `page` (1 up) of the PDF, scanned at `dpi` (the boxes in its pixels).
// zbar misses an odd symbol at one resolution that it reads at another, as a phone reads at a
// second try: the page is scanned at half as much again too, and what only that finds is added.
inline std::vector<ScannedQrCode> scanPdfPage(const QString& pdf, int page, int dpi)
{
    std::vector<ScannedQrCode> found = scanQrCodes(renderPdfPage(pdf, page, dpi));
    const int closer = dpi * 3 / 2;
    for (const ScannedQrCode& code : scanQrCodes(renderPdfPage(pdf, page, closer))) {
        const bool known = std::any_of(found.begin(), found.end(),
                                       [&](const ScannedQrCode& c) { return c.text == code.text; });
        if (!known)
            found.push_back({code.text, QRect(code.box.topLeft() * dpi / closer,
                                              code.box.size() * dpi / closer)});
    }
    return found;
}

inline QStringList scannedTexts(const std::vector<ScannedQrCode>& codes)
{
    QStringList texts;
    for (const ScannedQrCode& c : codes)
        texts.append(c.text);
    texts.sort();
    return texts;
}
