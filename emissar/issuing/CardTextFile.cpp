#include "CardTextFile.h"

#include "CardTextSize.h"
#include "ReadFile.h"
#include "Rtf.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QTextDocument>

namespace zelvora {

namespace {

// Far more than any card text, pictures Emissar does not read included; a bigger file is not
// one, and reading it would only hold the program up.
constexpr qint64 largestFile = 64 * 1024 * 1024;

} // namespace

// The designed font, or the system's sans serif at the same size where it is missing.
QFont defaultCardTextFont()
{
    const QString designed = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::hasFamily(designed)
                     ? QFont(designed)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8);
    return font;
}

Status readCardTextFile(const QString& name, QTextDocument& document)
{
    if (QFileInfo(name).size() > largestFile)
        return Status::fail(
            QStringLiteral("O arquivo %1 é grande demais para um texto de cartela.").arg(name));
    QByteArray bytes;
    if (Status read = readWholeFile(name, bytes); !read)
        return read;
    if (Status read = readRtf(bytes, document, largestCardText); !read)
        return Status::fail(
            QStringLiteral("Não foi possível abrir o arquivo %1. %2").arg(name, read.message()));
    return Status::ok();
}

} // namespace zelvora
