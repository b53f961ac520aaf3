#include "ProgressLine.h"

#include <QLocale>

namespace zelvora {

ProgressLine::ProgressLine(QTextStream& out, bool shown, Clock clock)
    : m_out(out), m_shown(shown), m_clock(std::move(clock)), m_start(m_clock())
{
}

double ProgressLine::rate(int done) const
{
    const qint64 ms = elapsedMs();
    return ms > 0 ? done * 1000.0 / double(ms) : 0.0;
}

void ProgressLine::show(int done, int total)
{
    if (!m_shown)
        return;
    // A second after the start (a shorter run needs no progress) and after each line.
    const qint64 now = m_clock();
    if (now - (m_lastShown < 0 ? m_start : m_lastShown) < 1000)
        return;
    m_lastShown = now;
    // The blanks clear what a longer line before left.
    m_out << QStringLiteral("\rPágina %1 de %2 (%3 páginas/s)    ")
                 .arg(done)
                 .arg(total)
                 .arg(pagesPerSecond(rate(done)));
    m_out.flush();
    m_lineOpen = true;
}

void ProgressLine::finish()
{
    if (!m_lineOpen)
        return;
    m_out << '\n';
    m_out.flush();
    m_lineOpen = false;
}

QString pagesPerSecond(double rate)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rate, 'f', rate < 10 ? 1 : 0);
}

} // namespace zelvora
