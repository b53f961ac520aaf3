#include "StackFile.h"

#include "FileNames.h"
#include "ReadFile.h"

#include <algorithm>
#include <cstring>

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

namespace {

bool isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The lines of a text, one at a time. A line ends at CR, LF or CR LF, or at the end of the text.
// Where the next LF lies is kept, so a file with CR alone is not searched to its end for each
// line.
class LineReader {
public:
    explicit LineReader(QByteArrayView text) : m_text(text) {}

    bool atEnd() const { return m_start == m_text.size(); }

    QByteArrayView next()
    {
        if (m_nextLf < m_start) {
            const void* lf = std::memchr(at(m_start), '\n', size_t(m_text.size() - m_start));
            m_nextLf = lf ? static_cast<const char*>(lf) - m_text.data() : m_text.size();
        }
        const void* cr = std::memchr(at(m_start), '\r', size_t(m_nextLf - m_start));
        const qsizetype end = cr ? static_cast<const char*>(cr) - m_text.data() : m_nextLf;
        const QByteArrayView line = m_text.sliced(m_start, end - m_start);
        m_start = end;
        if (m_start < m_text.size())
            m_start += isCrLf(m_start) ? 2 : 1;
        return line;
    }

private:
    const char* at(qsizetype i) const { return m_text.data() + i; }
    bool isCrLf(qsizetype i) const
    {
        return m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n';
    }

    QByteArrayView m_text;
    qsizetype m_start = 0;
    qsizetype m_nextLf = -1;
};

// The stack file's bytes from the merge file's lines.
QByteArray stackedContent(const std::vector<QByteArrayView>& lines, int k)
{
    const int rows = int(lines.size()) - 1;
    qsizetype bytes = 0;
    for (QByteArrayView line : lines)
        bytes += line.size() + 2;
    QByteArray out;
    out.reserve(bytes);
    auto write = [&out](QByteArrayView line) {
        out.append(line);
        out.append("\r\n", 2);
    };
    write(lines.front());
    for (int row : stackOrder(rows, k))
        write(lines[size_t(row)]);
    return out;
}

} // namespace

Status mergeFileLines(QByteArrayView source, const QString& sourceName,
                      std::vector<QByteArrayView>& lines)
{
    lines.clear();
    // Blank lines wait until a line with text follows them: at the end of the file they are
    // an editor's leftover, not cards.
    std::vector<QByteArrayView> blanks;
    LineReader reader(source);
    while (!reader.atEnd()) {
        const QByteArrayView line = reader.next();
        if (isBlank(line)) {
            // Past the limit one more is kept, enough to refuse a row that follows them.
            if (lines.size() + blanks.size() <= size_t(kMaxStackLines))
                blanks.push_back(line);
            continue;
        }
        lines.insert(lines.end(), blanks.begin(), blanks.end());
        blanks.clear();
        const size_t number = lines.size() + 1;
        if (number > size_t(kMaxStackLines))
            return Status::fail(QStringLiteral("O arquivo %1 tem mais de %2 linhas. O arquivo "
                                               "para impressão em pilha não foi gerado.")
                                    .arg(sourceName)
                                    .arg(kMaxStackLines));
        if (line.size() > kMaxStackLineLength)
            return Status::fail(
                QStringLiteral("A linha %1 do arquivo %2 tem mais de %3 caracteres. O arquivo "
                               "para impressão em pilha não foi gerado.")
                    .arg(number)
                    .arg(sourceName)
                    .arg(kMaxStackLineLength));
        lines.push_back(line);
    }
    if (lines.empty())
        return Status::fail(QStringLiteral("O arquivo %1 está vazio. O arquivo para impressão "
                                           "em pilha não foi gerado.")
                                .arg(sourceName));
    return Status::ok();
}

Status stackContent(QByteArrayView source, int k, const QString& sourceName, QByteArray& out)
{
    std::vector<QByteArrayView> lines;
    if (Status s = mergeFileLines(source, sourceName, lines); !s)
        return s;
    out = stackedContent(lines, k);
    return Status::ok();
}

Status writeStackFile(const QString& source, const QString& target, int k, int* cards)
{
    QByteArray bytes;
    if (Status s = readWholeFile(resolveFileName(source), bytes); !s)
        return s;
    std::vector<QByteArrayView> lines;
    if (Status s = mergeFileLines(bytes, source, lines); !s)
        return s;
    if (cards)
        *cards = int(lines.size()) - 1; // every line but the header
    return replaceFile(target, stackedContent(lines, k));
}

} // namespace zelvora
