#include "StackFile.h"

#include "FileNames.h"
#include "ReadFile.h"

#include <algorithm>

namespace zelvora {

std::vector<int> stackOrder(int n, int k)
{
    std::vector<int> order;
    if (n <= 0 || k <= 0)
        return order;
    order.reserve(size_t(n));
    const int full = n / k;  // sheets with a card at every position
    const int extra = n % k; // positions of the last, partly filled sheet
    const int sheets = full + (extra > 0 ? 1 : 0);
    for (int s = 1; s <= sheets; ++s) {
        const int positions = s <= full ? k : extra;
        for (int p = 1; p <= positions; ++p) {
            // Pile p starts after the piles before it; the first `extra` piles hold full + 1.
            const int pileStart = (p - 1) * full + std::min(p - 1, extra);
            order.push_back(pileStart + s);
        }
    }
    return order;
}

QString stackFileName(const QString& source, int k)
{
    return source.left(std::max<qsizetype>(0, source.size() - 4)) + QLatin1Char('P') +
           QString::number(k) + QStringLiteral(".CSV");
}

Status stackContent(QByteArrayView source, int k, const QString& sourceName, QByteArray& out)
{
    // Lines end in LF, CR LF or nothing at the end of the file; a final line ending does not
    // start another line.
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < source.size()) {
        qsizetype end = source.indexOf('\n', start);
        const qsizetype next = end < 0 ? source.size() : end + 1;
        if (end < 0)
            end = source.size();
        QByteArrayView line = source.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxStackLineLength)
            return Status::fail(
                QStringLiteral("A linha %1 do arquivo %2 tem mais de %3 caracteres. O arquivo "
                               "para impressão em pilha não foi gerado.")
                    .arg(lines.size() + 1)
                    .arg(sourceName)
                    .arg(kMaxStackLineLength));
        if (lines.size() == size_t(kMaxStackLines))
            return Status::fail(QStringLiteral("O arquivo %1 tem mais de %2 linhas. O arquivo "
                                               "para impressão em pilha não foi gerado.")
                                    .arg(sourceName)
                                    .arg(kMaxStackLines));
        lines.push_back(line);
        start = next;
    }
    if (lines.empty())
        return Status::fail(QStringLiteral("O arquivo %1 está vazio. O arquivo para impressão "
                                           "em pilha não foi gerado.")
                                .arg(sourceName));

    const int rows = int(lines.size()) - 1;
    qsizetype bytes = 0;
    for (QByteArrayView line : lines)
        bytes += line.size() + 2;
    out.clear();
    out.reserve(bytes);
    auto write = [&out](QByteArrayView line) {
        out.append(line);
        out.append("\r\n", 2);
    };
    write(lines.front());
    for (int row : stackOrder(rows, k))
        write(lines[size_t(row)]);
    return Status::ok();
}

Status writeStackFile(const QString& source, const QString& target, int k)
{
    QByteArray bytes;
    if (Status s = readWholeFile(resolveFileName(source), bytes); !s)
        return s;
    QByteArray content;
    if (Status s = stackContent(bytes, k, source, content); !s)
        return s;
    return replaceFile(target, content);
}

} // namespace zelvora
