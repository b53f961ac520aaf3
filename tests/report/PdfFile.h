#pragma once

#include <QByteArray>
#include <QRegularExpression>

// Pages of a PDF file: its "/Type /Page" objects, not the "/Pages" tree nodes.
inline int pdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// A text as a PDF string holds it in the document information: UTF-16BE after its byte order
// mark.
inline QByteArray pdfTextString(const QString& text)
{
    QByteArray bytes("\xFE\xFF");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}
