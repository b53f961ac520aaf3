#pragma once

#include "Services.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

namespace zelvora {

// Sounds for tests: remembers what was played, plays nothing.
class RecordingSounds : public Sounds {
public:
    void play(const QString& fileName) override { m_played.append(fileName); }
    const QStringList& played() const { return m_played; }

private:
    QStringList m_played;
};

// Browser for tests: remembers the addresses, opens nothing. It answers as a computer with a
// browser does, or, after setInstalled(false), as one without any.
class RecordingBrowser : public Browser {
public:
    bool openUrl(const QUrl& url) override
    {
        m_urls.append(url);
        return m_installed;
    }
    void setInstalled(bool installed) { m_installed = installed; }
    const QList<QUrl>& urls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
    bool m_installed = true;
};

// A generator tests can repeat: fixed answers first, in the order queued, then a seeded
// Mersenne twister. Like the real one it draws inclusive ranges and gives `low` for a reversed
// range.
class SeededRandom : public Random {
public:
    struct Draw {
        int low;
        int high;
        int value;
    };

    explicit SeededRandom(std::uint32_t seed = 1) : m_engine(seed) {}

    // Each draw takes the next queued answer while there is one; an answer outside the range
    // asked for fails the test and is clamped into it.
    void queue(std::initializer_list<int> answers) { m_fixed.insert(m_fixed.end(), answers); }
    int between(int low, int high) override;

    const std::vector<Draw>& draws() const { return m_draws; }

private:
    int next(int low, int high);

    std::mt19937 m_engine;
    std::deque<int> m_fixed;
    std::vector<Draw> m_draws;
};

// A clock for tests: it stands still at the moment set, a Monday morning until a test sets
// another, so that nothing a test sees depends on the day it runs.
class SettableClock : public Clock {
public:
    QDateTime now() override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    // The day, at the same time of day.
    void setToday(QDate day) { m_now.setDate(day); }

private:
    QDateTime m_now{QDate(2026, 12, 14), QTime(10, 0)};
};

// Waiter for tests: does not wait. It records each delay, runs the test's callback (the test
// acting in the middle of an animation) and handles the pending events, as a real wait would.
class RecordingWaiter : public Waiter {
public:
    using Callback = std::function<void(int ms)>;

    void delay(int ms) override;
    void onDelay(Callback callback) { m_callback = std::move(callback); }

    const std::vector<int>& delays() const { return m_delays; }
    long long totalMs() const;

private:
    std::vector<int> m_delays;
    Callback m_callback;
};

} // namespace zelvora
