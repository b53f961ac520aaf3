// Where the programs work when started from the desktop's menu (no arguments) or with a folder.

#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Start {
    const char* program;
    QStringList arguments; // relative to the folder the program is started in
    QString workingFolder; // "~" for the home folder
    const char* sign;      // a file the program makes in its working folder at once
};

TEST(ProgramFolders, FromTheMenuRifaInTheHomeFolderElseTheFolderGiven)
{
    const Start starts[] = {
        {EMISSAR_PROGRAM, {}, "~/rifa", "RIFA100000.CSV"},
        {EMISSAR_PROGRAM, {"rifa da escola/2026"}, "rifa da escola/2026", "RIFA100000.CSV"},
        {EMISSAR_PROGRAM, {"cartela.rtf"}, "~/rifa", "RIFA100000.CSV"}, // the card text
        {APURIX_PROGRAM, {}, "~/rifa", "Apurix.lock"},
        {APURIX_PROGRAM, {"rifa da escola"}, "rifa da escola", "Apurix.lock"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(start.program, start.arguments.join(' ')).toStdString());
        QTemporaryDir home, runtime, startedIn;
        QFile text(QDir(startedIn.path()).filePath("cartela.rtf"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("{\\rtf1 Rifa}");
        text.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(startedIn.path());
        process.start(start.program, start.arguments);
        ASSERT_TRUE(process.waitForStarted());
        const QString folder = start.workingFolder.startsWith('~')
                                   ? home.path() + start.workingFolder.mid(1)
                                   : QDir(startedIn.path()).filePath(start.workingFolder);
        EXPECT_TRUE(appears(QDir(folder).filePath(start.sign)));
        EXPECT_EQ(process.state(), QProcess::Running);
        process.kill();
        process.waitForFinished();
        // Nothing was made where the program was started, apart from the folder it was given.
        QStringList made =
            QDir(startedIn.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        made.removeAll("cartela.rtf");
        made.removeAll(start.workingFolder.section('/', 0, 0));
        EXPECT_TRUE(made.isEmpty()) << made.join(", ").toStdString();
    }
}

} // namespace
