// Looks inside table files from the command line: their fields, and their current rows as CSV.

#include "Dataset.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using zelvora::Dataset;
using zelvora::FieldDef;
using zelvora::FieldType;
using zelvora::Status;

namespace {

// Created on first call and reused by every later call, so all standard output goes through one
// stream, which main flushes before returning.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Exit status 2 means the command line was wrong; failure() below uses 1 for errors from the table
// itself.
int usage()
{
    err() << "uso:\n"
             "  zelvora-cdstool info ARQUIVO                  mostra os campos e o número de "
             "linhas\n"
             "  zelvora-cdstool dump ARQUIVO [--index CAMPO]  mostra as linhas atuais em CSV,\n"
             "                                                na ordem gravada ou pelo CAMPO\n";
    err().flush();
    return 2;
}

int failure(const QString& message)
{
    err() << "zelvora-cdstool: " << message << '\n';
    err().flush();
    return 1;
}

// Any type value outside the three cases gives an empty name.
QString typeName(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Integer:
        return QStringLiteral("inteiro");
    case FieldType::Boolean:
        return QStringLiteral("lógico");
    case FieldType::String:
        return QStringLiteral("texto");
    }
    return QString();
}

int info(Dataset& table)
{
    const QList<FieldDef> fields = table.fieldDefs();
    out() << "campos: " << fields.size() << '\n';
    for (const FieldDef& f : fields) {
        out() << "  " << f.name << '\t' << typeName(f);
        // Only text fields print a width; other field types end after the type name.
        if (f.type == FieldType::String)
            out() << '\t' << f.width;
        out() << '\n';
    }
    out() << "linhas: " << table.recordCount() << '\n';
    return 0;
}

// A cell is quoted when it holds a semicolon, comma, double quote, CR or LF, and inner quotes are
// doubled: a"b becomes "a""b", while plain abc is returned unchanged.
QString csvCell(const QString& text)
{
    static const QString special = QStringLiteral(";,\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

int dump(Dataset& table)
{
    const QList<FieldDef> fields = table.fieldDefs();
    QStringList line;
    for (const FieldDef& f : fields)
        line << csvCell(f.name);
    out() << line.join(QLatin1Char(',')) << '\n';
    // Walks the table's cursor from first to end, so rows come out in whatever order
    // setIndexFieldNames left in effect.
    for (table.first(); !table.eof(); table.next()) {
        line.clear();
        for (const FieldDef& f : fields)
            line << (table.isNull(f.name) ? QString() : csvCell(table.stringValue(f.name)));
        out() << line.join(QLatin1Char(',')) << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, leaving the command, the file and any options.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args.takeFirst();
    const QString file = args.takeFirst();
    QString index;
    // --index is accepted only after dump and only with its value. Any other leftover argument, or
    // a command other than info or dump, shows the usage text.
    if (command == QLatin1String("dump") && args.size() == 2 && args[0] == QLatin1String("--index"))
        index = args[1];
    else if (!args.isEmpty() ||
             (command != QLatin1String("info") && command != QLatin1String("dump")))
        return usage();

    Dataset table(file);
    // The table must open before an index can be set. Any failed step prints the status message
    // and exits with 1.
    if (Status s = table.open(); !s)
        return failure(s.message());
    // This runs for info too, and with an empty name when no --ate… when no --index was given.
    if (Status s = table.setIndexFieldNames(index); !s)
        return failure(s.message());
    const int rc = command == QLatin1String("info") ? info(table) : dump(table);
    out().flush();
    return rc;
}
