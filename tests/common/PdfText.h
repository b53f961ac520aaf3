#pragma once

// What a PDF prints, read back through its text layer: every word with its box, page by page,
// as poppler's pdftotext finds them. Tests of printed sheets check that each number is whole
// and lies inside the box it belongs to.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

struct PdfWord {
    QString text;
    QRectF box; // report pixels (96 per inch) from the page's top left corner
};

struct PdfPage {
    std::vector<PdfWord> words;

    QStringList texts() const
    {
        QStringList all;
        for (const PdfWord& w : words)
            all.append(w.text);
        return all;
    }
    // The words lying wholly or partly inside `area` (report pixels).
    std::vector<PdfWord> wordsIn(const QRectF& area) const
    {
        std::vector<PdfWord> inside;
        for (const PdfWord& w : words) {
            if (area.intersects(w.box))
                inside.push_back(w);
        }
        return inside;
    }
};

inline QString unescapeXml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The pages of the PDF file; empty when it cannot be read (the test then fails on its checks).
inline std::vector<PdfPage> readPdfText(const QString& path, int firstPage = 0, int lastPage = 0)
{
    QStringList args{QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    args << path << QStringLiteral("-");
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), args);
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());

    // Points (72 per inch) to report pixels (96 per inch).
    constexpr double toPixels = 96.0 / 72.0;
    static const QRegularExpression pageStart(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "(.*?)</word>"));
    std::vector<PdfPage> pages;
    for (const QString& chunk : html.split(pageStart).mid(1)) {
        PdfPage page;
        for (auto m = word.globalMatch(chunk); m.hasNext();) {
            const auto w = m.next();
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            page.words.push_back(
                {unescapeXml(w.captured(5)), QRectF(topLeft * toPixels, bottomRight * toPixels)});
        }
        pages.push_back(std::move(page));
    }
    return pages;
}
