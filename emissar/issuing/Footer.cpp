#include "Footer.h"

#include "CodePage.h"
#include "FileNames.h"

#include <QFile>

namespace zelvora {

std::optional<QString> readFooterFile()
{
    QFile file(resolveFileName(QStringLiteral("Rodape.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A footer is one short line; a huge file must not be read whole for it.
    const QByteArray head = file.read(64 * 1024);
    qsizetype end = head.indexOf('\n');
    if (end < 0)
        end = head.size();
    QByteArrayView line(head.constData(), end);
    if (line.endsWith('\r'))
        line.chop(1);
    return fromUtf8OrCp1252(line);
}

} // namespace zelvora
