#pragma once

#include "Report.h"
#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zelvora {

// The printer's calibration, kept in the working folder so every printing from it is moved the
// same way: a short text file of our own, written whole or not at all.
inline const QString calibrationFileName = QStringLiteral("Impressora.ini");

// Offsets are typed in millimetres, in steps of 0.1, from -10.0 to 10.0.
inline constexpr double kMaxOffsetMm = 10.0;

// Reads an offset as typed ("1,5", "-0.8", "+2"); the failure quotes the text and says what is
// allowed.
Status readOffsetMm(QStringView typed, double& mm);

// An offset as the windows show it: "1,5", "-0,8", "0,0".
QString offsetText(double mm);

// The file's bytes for a calibration, and the calibration from them; a failure names the line.
QByteArray calibrationFileText(const report::PrintOffset& offset);
Status readCalibrationText(QByteArrayView text, report::PrintOffset& offset);

// The calibration in the working folder: none (a missing file) is no offset. A file that cannot
// be read is set aside and no offset is used; `notice` then says so for the user.
struct CalibrationReading {
    report::PrintOffset offset;
    QString notice; // empty when all went well
};
CalibrationReading readCalibrationFile();

// Writes the calibration to the working folder.
Status saveCalibrationFile(const report::PrintOffset& offset);

} // namespace zelvora
