#pragma once

#include "Dataset.h"
#include "PageLayout.h"
#include "Fonts.h"
#include "TempFolder.h"

#include <QImage>

inline QFont arial(double points) { return zelvora::report::arialFont(points); }

// A report over a table "cards.cds" of `Cartela` (integer) and `Texto` (string) in a new folder,
// with the card sheet's margins: top 7 mm, bottom 10 mm, left 10 mm.
class ReportTest : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        report.title = QStringLiteral("Cartelas de teste");
        report.page.topMm = 7;
        report.page.bottomMm = 10;
        report.page.leftMm = 10;
        report.detail.name = QStringLiteral("Detail");
        report.records = &records;
    }

    // Rows 1..count: Cartela = row, Texto = "c<row>".
    void fillTable(int count)
    {
        using namespace zelvora;
        TableData rows;
        rows.define({{"Cartela", FieldType::Integer, 0}, {"Texto", FieldType::String, 20}});
        rows.reserve(count);
        for (int i = 1; i <= count; ++i) {
            const int row = rows.appendRow();
            rows.setInt(0, row, i);
            rows.setString(1, row, QStringLiteral("c%1").arg(i));
        }
        ASSERT_TRUE(table.createDataset(std::move(rows)));
    }

    static zelvora::report::Element& addElement(zelvora::report::Band& band,
                                                zelvora::report::Element::Kind kind,
                                                const QString& name, QRect box)
    {
        zelvora::report::Element& e = band.add(kind, name);
        e.geometry = box;
        e.font = arial(8);
        return e;
    }

    zelvora::Dataset table{QStringLiteral("cards.cds")};
    zelvora::report::TableRecords records{table};
    zelvora::report::Report report;
};

// True where a pixel is not (nearly) white.
inline bool isInk(QRgb pixel)
{
    return qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200;
}

// The bounding box of the ink within `area` of `image`; empty when there is none.
inline QRect inkBounds(const QImage& image, const QRect& area)
{
    QRect bounds;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
