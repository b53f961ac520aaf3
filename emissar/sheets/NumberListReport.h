#pragma once

#include "Dataset.h"
#include "Report.h"

#include <QObject>

namespace zelvora {

// The number list report: numbers and their cards, five columns to an A4 page. It only hosts
// its report and its table, and is never shown itself.
class NumberListReport : public QObject {
    Q_OBJECT
public:
    explicit NumberListReport(QObject* parent = nullptr);

    Dataset table; // "Lista.CDS", ordered by `Numero`
    report::TableRecords rows{table};
    report::Report printout;

    // The title on every page, which is also the print job's name.
    void setTitle(const QString& title);
    // An element of the page header or of the detail band, by its name.
    report::Element& element(const QString& name) const;

private:
    void buildPageHeader();
    void buildDetail();
};

} // namespace zelvora
