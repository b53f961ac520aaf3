#pragma once

#include <QTextStream>

#include <functional>

namespace zelvora {

// The progress of a long PDF run on a terminal: pages done and the rate, rewritten in place at
// most once a second. Output that is not a terminal (a log, a pipe) gets none of it.
class ProgressLine {
public:
    using Clock = std::function<qint64()>; // milliseconds, from any start

    ProgressLine(QTextStream& out, bool shown, Clock clock);

    void show(int done, int total);
    // Ends the line, when one was shown, so what follows starts on its own.
    void finish();

    qint64 elapsedMs() const { return m_clock() - m_start; }
    // Pages per second over the whole run so far.
    double rate(int done) const;

private:
    QTextStream& m_out;
    bool m_shown;
    Clock m_clock;
    qint64 m_start;
    qint64 m_lastShown = -1;
    bool m_lineOpen = false;
};

// Pages per second as the summaries print it, with a decimal comma.
QString pagesPerSecond(double rate);

} // namespace zelvora
