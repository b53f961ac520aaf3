#pragma once

#include "Services.h"

#include <QColor>
#include <QFont>
#include <QtGlobal>

#include <optional>

namespace zelvora::bench {

// Services that answer nothing: the measured work shows no prompt when all goes well, and a
// warning (a file that could not be read or written) ends the run.
struct QuietDialogs : Dialogs {
    bool yes = false; // the answer to every Yes/No question
    void inform(const QString&, const QString&) override {}
    void warn(const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
    bool askYesNo(const QString&, const QString&, bool) override { return yes; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    int choose(const QString&, const QString&, const QStringList&, int) override { return -1; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QColor> chooseColor(const QColor&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return {}; }
    bool setUpPrinter(QPrinter&) override { return false; }
};
struct NoSounds : Sounds {
    void play(const QString&) override {}
};
struct NoBrowser : Browser {
    bool openUrl(const QUrl&) override { return true; }
};
struct NoRandom : Random {
    int between(int low, int) override { return low; }
};
// A clock stopped at one moment: the measured work is the same whatever the day.
struct StoppedClock : Clock {
    QDateTime now() override { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); }
};
struct NoWait : Waiter {
    void delay(int) override {}
};

} // namespace zelvora::bench
