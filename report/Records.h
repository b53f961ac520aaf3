#pragma once

#include <QString>
#include <QStringView>

namespace zelvora {
class Dataset;
}

namespace zelvora::report {

// The rows a report prints, one detail band each, read by number (1-based) without moving
// anything: the elements of a band read their record while it is drawn.
class Records {
public:
    virtual ~Records() = default;
    virtual int count() const = 0;
    // The value of `field` in record `number` as printed: integers in plain decimal, null as
    // nothing; nothing for a field the records lack.
    virtual QString text(int number, QStringView field) const = 0;
};

// One record as the elements of its band see it. Number 0 (the page header of a report
// without records) reads as nothing.
struct Record {
    const Records* records = nullptr;
    int number = 0;

    QString text(QStringView field) const
    {
        return records && number > 0 ? records->text(number, field) : QString();
    }
};

// The visible rows of an open table, through its filter and index, read without moving its
// current row.
class TableRecords : public Records {
public:
    explicit TableRecords(Dataset& table) : m_table(table) {}
    int count() const override;
    QString text(int number, QStringView field) const override;

private:
    Dataset& m_table;
};

} // namespace zelvora::report
