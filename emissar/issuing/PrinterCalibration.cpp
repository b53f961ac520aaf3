/*
 * Parses and formats printer offsets and keeps them in a small key=value text file. readOffsetMm
 * accepts an offset as whole tenths of a millimetre; offsetText and fileOffset format one with a
 * comma or a point; calibrationFileText writes the three keys and readCalibrationText requires
 * each exactly once. readCalibrationFile gives no offset for a missing file, and for an unreadable
 * or bad one no offset plus a notice.
 */
#include "PrinterCalibration.h"

#include "AtomicFile.h"
#include "FileNames.h"
#include "PrintableText.h"
#include "ReadFile.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace zelvora {

namespace {

// Limits are checked in whole tenths to avoid floating-point error: 10.0 mm is 100 tenths.
constexpr int kMaxTenths = int(kMaxOffsetMm * 10);

Status offsetFault(QStringView typed, const QString& why)
{
    return Status::fail(QStringLiteral("\"%1\" %2").arg(printableText(typed, 40), why));
}

} // namespace

Status readOffsetMm(QStringView typed, double& mm)
{
    QString text = typed.trimmed().toString();
    // Both minus signs and both decimal separators are normalised first, so "−0,8" and "-0.8" read
    // the same.
    text.replace(QChar(0x2212), u'-'); // the minus sign of typeset text
    text.replace(u',', u'.');
    int sign = 1;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        sign = text.startsWith(u'-') ? -1 : 1;
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const auto digitsOnly = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Rejects an empty whole part, any non-digit, a point with no fraction after it such as "3.",
    // and more than six whole digits, which keeps the multiplication by ten within int.
    if (whole.isEmpty() || !digitsOnly(whole) || !digitsOnly(fraction) ||
        (point >= 0 && fraction.isEmpty()) || whole.size() > 6) {
        return offsetFault(typed, QStringLiteral("não é um deslocamento em milímetros, como 1,5 "
                                                 "ou -0,8."));
    }
    if (fraction.size() > 1) {
        return offsetFault(typed, QStringLiteral("tem mais de uma casa decimal: o deslocamento "
                                                 "vai em passos de 0,1 mm."));
    }
    // "-1,5" gives sign -1, whole 1 and fraction 5, so tenths is -15 and mm -1.5.
    const int tenths = sign * (whole.toInt() * 10 + (fraction.isEmpty() ? 0 : fraction.toInt()));
    if (std::abs(tenths) > kMaxTenths) {
        return offsetFault(typed, QStringLiteral("está fora do intervalo permitido, de -10,0 a "
                                                 "10,0 mm."));
    }
    mm = tenths / 10.0;
    return Status::ok();
}

QString offsetText(double mm)
{
    // Never "-0,0".
    const double tenths = std::round(mm * 10);
    // std::round(-0.4) gives -0.0, which equals 0, so a plain 0.0 prints instead; 2.34 gives 23
    // tenths and prints "2,3".
    return QString::number(tenths == 0 ? 0.0 : tenths / 10, 'f', 1).replace(u'.', u',');
}

// ---------------------------------------------------------------- the file

namespace {

const QString kHorizontal = QStringLiteral("horizontal");
const QString kVertical = QStringLiteral("vertical");
const QString kPdf = QStringLiteral("pdf");

QString fileOffset(double mm)
{
    // The file uses a point, which readOffsetMm also accepts, so written offsets read back
    // unchanged.
    return offsetText(mm).replace(u',', u'.');
}

Status lineFault(int line, const QString& why)
{
    return Status::fail(QStringLiteral("linha %1: %2").arg(line).arg(why));
}

} // namespace

QByteArray calibrationFileText(const report::PrintOffset& offset)
{
    return QStringLiteral("# Calibração da impressora do Emissar: deslocamento em milímetros, "
                          "positivo para a direita e para baixo.\n"
                          "%1=%2\n%3=%4\n%5=%6\n")
        .arg(kHorizontal, fileOffset(offset.rightMm), kVertical, fileOffset(offset.downMm), kPdf,
             offset.inPdf ? QStringLiteral("sim") : QStringLiteral("nao"))
        .toUtf8();
}

Status readCalibrationText(QByteArrayView bytes, report::PrintOffset& offset)
{
    report::PrintOffset read;
    QStringList found;
    // Trimming each line drops the carriage return of CRLF files.
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A line without '=' gives equals -1, so key is the whole line and fails here like any
        // unknown key.
        if (equals < 0 || !(key == kHorizontal || key == kVertical || key == kPdf))
            return lineFault(number, QStringLiteral("\"%1\" não é uma definição conhecida.")
                                         .arg(printableText(line, 40)));
        if (found.contains(key))
            return lineFault(number, QStringLiteral("\"%1\" aparece duas vezes.").arg(key));
        found << key;
        if (key == kPdf) {
            // Only the exact lowercase "sim" and "nao" are accepted.
            if (value != QStringLiteral("sim") && value != QStringLiteral("nao"))
                return lineFault(number, QStringLiteral("pdf deve ser \"sim\" ou \"nao\"."));
            read.inPdf = value == QStringLiteral("sim");
        } else if (Status s = readOffsetMm(value, key == kHorizontal ? read.rightMm : read.downMm);
                   !s) {
            return lineFault(number, s.message());
        }
    }
    // With duplicates already refused, a complete file holds exactly three definitions.
    for (const QString& key : {kHorizontal, kVertical, kPdf}) {
        if (!found.contains(key))
            return Status::fail(QStringLiteral("falta a definição \"%1\".").arg(key));
    }
    // Assigned only after the whole text passed, so a failed read leaves the caller's offset
    // untouched.
    offset = read;
    return Status::ok();
}

CalibrationReading readCalibrationFile()
{
    CalibrationReading reading;
    if (!fileExistsAnyCase(calibrationFileName))
        return reading;
    const QString path = resolveFileName(calibrationFileName);
    const QString consequence = QStringLiteral(
        "A impressão segue sem deslocamento até que a impressora seja calibrada de novo em "
        "\"Calibrar impressora…\".");
    QByteArray bytes;
    // A failed read leaves the offset at its default and the file where it is, unlike a parse
    // failure below.
    if (Status s = readWholeFile(path, bytes); !s) {
        // It may be whole: only the access to it failed.
        reading.notice =
            QStringLiteral("%1 O arquivo não foi alterado.\n\n%2").arg(s.message(), consequence);
        return reading;
    }
    const Status s = readCalibrationText(bytes, reading.offset);
    if (s)
        return reading;
    reading.offset = {};
    reading.notice =
        QStringLiteral("A calibração da impressora no arquivo %1 não pôde ser lida (%2).\n\n%3 %4")
            .arg(calibrationFileName, s.message(), setAsideDamagedSaying(path), consequence);
    return reading;
}

Status saveCalibrationFile(const report::PrintOffset& offset)
{
    return replaceFile(calibrationFileName, calibrationFileText(offset));
}

} // namespace zelvora
