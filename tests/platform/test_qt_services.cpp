/*
 * Tests the desktop services: the random source's inclusive and reversed ranges, the clock's local
 * time, the waiter that keeps the event loop running, case-insensitive sound lookup in the current
 * folder, the services holder that builds its viewer from its own dialogs, selectable message text
 * in every installed style, and Qt's own texts in Brazilian Portuguese. The tests that open a
 * modal box queue a zero-delay timer first. That timer runs inside the box's event loop, reads the
 * box and closes it, so the blocking call can return.
 */
#include "EventLoopWaiter.h"
#include "QtServices.h"
#include "QtSounds.h"
#include "QtTranslations.h"
#include "SystemClock.h"
#include "SystemRandom.h"
#include "TempFolder.h"

#include <QApplication>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>

using namespace zelvora;

TEST(SystemRandom, DrawsStayWithinInclusiveBounds)
{
    struct Range {
        int low;
        int high;
    };
    // Besides single-value ranges, these include spans where high - low + 1 overflows int. For
    // example, INT_MIN..INT_MAX holds 2^32 values, and every draw must still land inside.
    const Range ranges[] = {{0, 0},
                            {7, 7},
                            {-3, 3},
                            {1, 100000},
                            {INT_MIN, INT_MAX},
                            {INT_MAX - 1, INT_MAX},
                            {INT_MIN, INT_MIN + 1}};
    SystemRandom r;
    for (const auto& range : ranges) {
        // ASSERT stops the test at the first draw out of range, and the message names the range
        // that produced it.
        for (int i = 0; i < 1000; ++i) {
            const int v = r.between(range.low, range.high);
            ASSERT_GE(v, range.low) << range.low << ".." << range.high;
            ASSERT_LE(v, range.high) << range.low << ".." << range.high;
        }
    }
}

TEST(SystemRandom, BothEndsOfATinyRangeComeUp)
{
    SystemRandom r;
    bool seen[2] = {false, false};
    // The loop ends early once both values have come up. The drawn value indexes `seen` directly,
    // so it relies on between(0, 1) staying within 0..1. A fair source gives the same value all
    // 300 times with a chance of only 2 × 2^-300.
    for (int i = 0; i < 300 && !(seen[0] && seen[1]); ++i)
        seen[r.between(0, 1)] = true;
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
}

TEST(SystemRandom, ReversedRangeGivesLow)
{
    SystemRandom r;
    // A reversed range is not swapped: the low argument comes back, even though it is the larger
    // number.
    EXPECT_EQ(r.between(9, 2), 9);
}

TEST(SystemClock, ReadsTheComputersLocalTime)
{
    SystemClock clock;
    // The call is bracketed by two readings of Qt's own local clock. The result must fall between
    // them and carry LocalTime rather than UTC.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(EventLoopWaiter, HandlesQueuedEventsWhileWaiting)
{
    // A positive, a zero and a negative delay must each still process events that are already
    // queued.
    for (int ms : {20, 0, -5}) {
        SCOPED_TRACE(ms);
        bool ran = false;
        // Nothing else spins the event loop here, so the flag can only be set if delay()
        // dispatches queued events.
        QTimer::singleShot(0, [&] { ran = true; });
        EventLoopWaiter().delay(ms);
        EXPECT_TRUE(ran);
    }
}

namespace {

// Files are written by relative name into the current directory. The tests expect QtSounds to look
// there and to report absolute paths.
class QtSoundsTest : public TempFolder {
protected:
    // A tenth of a second of 8 kHz 8-bit mono silence.
    static void writeSilence(const QString& name)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 800 samples are 0.1 s at 8000 Hz. 0x80 is the midpoint of unsigned 8-bit PCM, so the
        // result is silence.
        const QByteArray samples(800, char(0x80));
        QDataStream s(&f);
        // WAV header fields are little-endian, while QDataStream defaults to big-endian.
        s.setByteOrder(QDataStream::LittleEndian);
        // The raw writes and the stream both go through the same QFile, so the bytes land in call
        // order.
        f.write("RIFF");
        // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt
        // chunk and 8 for the data header make 36. With these samples the size is 836.
        s << quint32(36 + samples.size());
        f.write("WAVEfmt ");
        // The fmt chunk is: size 16, format 1 (PCM), 1 channel, 8000 Hz, a byte rate of 8000 (8000
        // × 1 channel × 1 byte), a block align of 1 and 8 bits per sample.
        s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
          << quint16(8);
        f.write("data");
        s << quint32(samples.size());
        f.write(samples);
    }
};

} // namespace

TEST_F(QtSoundsTest, SoundThatIsNotAWaveFileOfTheFolderPlaysNothing)
{
    // There are three names that give no playable file: a directory named like a wave file, a
    // missing file, and an empty name.
    ASSERT_TRUE(QDir().mkdir("pasta.wav"));
    QtSounds sounds;
    for (const char* name : {"falta.wav", "pasta.wav", ""}) {
        SCOPED_TRACE(name);
        sounds.play(name);
        EXPECT_TRUE(sounds.current().isEmpty());
    }
}

TEST_F(QtSoundsTest, SoundNamesMatchTheFolderInAnyCase)
{
    // The file is upper case on disk and requested in lower case. current() must give the spelling
    // found on disk.
    writeSilence("BEEP.WAV");
    QtSounds sounds;
    sounds.play("beep.wav");
    EXPECT_EQ(sounds.current(), QDir::current().absoluteFilePath("BEEP.WAV"));
}

TEST_F(QtSoundsTest, MissingSoundLeavesThePlayingOneAlone)
{
    writeSilence("Sorteio.wav");
    QtSounds sounds;
    sounds.play("Sorteio.wav");
    EXPECT_EQ(sounds.current(), QDir::current().absoluteFilePath("Sorteio.wav"));
    // A name that finds no file neither stops nor replaces the current sound.
    sounds.play("falta.wav");
    EXPECT_EQ(sounds.current(), QDir::current().absoluteFilePath("Sorteio.wav"));
}

namespace {

// Keeps the Dialogs reference it was built with, so a test can compare addresses. Its preview does
// nothing.
class NoViewer : public ReportViewer {
public:
    explicit NoViewer(Dialogs& dialogs) : dialogs(dialogs) {}
    void preview(report::Report&) override {}
    Dialogs& dialogs;
};

} // namespace

TEST(QtServices, ViewerIsMadeWithTheHoldersDialogs)
{
    NoViewer* made = nullptr;
    // The factory records the raw pointer before ownership of the viewer passes to the holder.
    QtServices holder([&](Dialogs& d) {
        auto viewer = std::make_unique<NoViewer>(d);
        made = viewer.get();
        return viewer;
    });
    // The factory must have run by the time services() returns, since `made` is checked only
    // afterwards.
    const Services s = holder.services();
    ASSERT_NE(made, nullptr);
    // The services' viewer must be the very object the factory made, and the dialogs it got must
    // be the holder's own.
    EXPECT_EQ(&s.viewer, made);
    EXPECT_EQ(&made->dialogs, &s.dialogs);
}

TEST(QtServices, TheClockIsTheComputers)
{
    QtServices holder([](Dialogs& d) { return std::make_unique<NoViewer>(d); });
    // dynamic_cast gives a non-null pointer only when the clock is a SystemClock or derives from
    // one.
    EXPECT_NE(dynamic_cast<SystemClock*>(&holder.services().clock), nullptr);
}

// A file name or a web address in a message can be selected and copied, whatever the style:
// some ("Windows") only let links be clicked in a message box.
TEST(QtDialogs, MessageTextsCanBeSelectedInEveryStyle)
{
    QtDialogs dialogs;
    // The style is restored after the loop, so later tests see the style they started with.
    const QString styleInUse = QApplication::style()->name();
    struct Seen {
        Qt::TextInteractionFlags flags;
        QString text;
    };
    std::vector<Seen> seen;
    // A failing ASSERT here returns from the lambda only. accept() closes the box, which lets
    // inform() or warn() return.
    const auto readAndClose = [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.push_back({box->textInteractionFlags(), box->text()});
        box->accept();
    };
    for (const QString& style : QStyleFactory::keys()) {
        QApplication::setStyle(style);
        // inform() blocks until its box closes, so each call needs its own timer queued
        // beforehand.
        QTimer::singleShot(0, readAndClose);
        // The style name in the text lets a failure message show which style lacked selection.
        dialogs.inform("Zelvora", "https://www.zelvora.com.br/videos/apurix " + style);
        QTimer::singleShot(0, readAndClose);
        dialogs.warn("Zelvora", "Não foi possível ler o arquivo RIFA200.CSV " + style);
    }
    QApplication::setStyle(styleInUse);
    // There are two boxes per style. Fewer entries would mean a timer found no modal box.
    ASSERT_EQ(seen.size(), 2 * size_t(QStyleFactory::keys().size()));
    // Only the mouse-selection bit is required, and other interaction flags may be set as well.
    for (const Seen& s : seen)
        EXPECT_TRUE(s.flags & Qt::TextSelectableByMouse) << s.text.toStdString();
}

// What Qt itself shows in the programs' windows: a box's context menu, a dialog's buttons.
TEST(QtTranslations, QtsOwnTextsComeOutInBrazilianPortuguese)
{
    const auto installed = installQtTranslations();
    ASSERT_TRUE(installed) << "Qt's translations (qt6-translations-l10n) are missing";
    QLineEdit box;
    // createStandardContextMenu hands the new menu to the caller, and unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList items;
    // Taking the part before the tab drops the shortcut that Qt appends to an action's text.
    for (const QAction* action : menu->actions())
        items.append(action->text().section(u'\t', 0, 0)); // without the shortcut
    for (const char* item : {"&Desfazer", "&Copiar", "Selecionar tudo"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << items.join(", ").toStdString();

    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No |
                             QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "&Sim");
    // fromUtf8 is needed for the non-ASCII "ã". The ampersand marks the mnemonic letter.
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QString::fromUtf8("&Não"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}
