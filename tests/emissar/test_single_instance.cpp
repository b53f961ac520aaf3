/*
 * Starts the real Emissar program as separate processes and checks that a second start on the same
 * runtime folder ends at once. EmissarRun points XDG_RUNTIME_DIR at that shared folder and selects
 * the offscreen platform. It starts the program on its own working folder and kills it on
 * destruction if it is still running. The appearance of RIFA100000.CSV is taken as the sign that a
 * run is up.
 */
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EmissarRun {
public:
    EmissarRun(const QString& runtime, const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every run in the test gets the same runtime folder but its own working folder, so this
        // folder is all the runs share.
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(EMISSAR_PROGRAM, {folder});
        process.waitForStarted();
    }
    ~EmissarRun()
    {
        // Killing and then waiting keeps a test that fails early from leaving the program running.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QProcess process;
};

} // namespace

TEST(SingleInstance, ASecondStartEndsSilentlyWhileTheFirstRuns)
{
    QTemporaryDir runtime, firstFolder, secondFolder, thirdFolder;
    auto first = std::make_unique<EmissarRun>(runtime.path(), firstFolder.path());
    // The first start is up once it has built its tables.
    ASSERT_TRUE(appears(QDir(firstFolder.path()).filePath("RIFA100000.CSV")));

    EmissarRun second(runtime.path(), secondFolder.path());
    ASSERT_TRUE(second.process.waitForFinished(30000));
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(second.process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(QDir(secondFolder.path()).isEmpty()); // it built nothing
    EXPECT_EQ(first->process.state(), QProcess::Running);

    // A lock left behind by a run that ended abruptly does not keep the program from starting.
    first.reset();
    EmissarRun third(runtime.path(), thirdFolder.path());
    EXPECT_TRUE(appears(QDir(thirdFolder.path()).filePath("RIFA100000.CSV")));
    EXPECT_EQ(third.process.state(), QProcess::Running);
}
