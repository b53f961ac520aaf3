#pragma once

// `emissar --pdf` run as the program itself, as a script starts it.

#include "EmissarFixture.h"

#include <QProcess>
#include <QTemporaryDir>

struct Finished {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output;   // stdout
    QString messages; // stderr
};

// Starts the installed program's twin as a script would: no display, its own runtime and home
// folders, so that no running Emissar and no ~/rifa of the machine are touched.
class EmissarProcess {
public:
    EmissarProcess(const QStringList& arguments, const QString& runtime, const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(display);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("HOME", home);
        process.setProcessEnvironment(env);
        process.start(EMISSAR_PROGRAM, arguments);
        process.waitForStarted();
    }
    ~EmissarProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    Finished finish()
    {
        EXPECT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(300000));
        return {process.exitCode(), process.exitStatus(),
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QProcess process;
};

class BatchRunTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        ASSERT_TRUE(runtime.isValid() && home.isValid());
    }
    Finished emissar(const QStringList& arguments)
    {
        return EmissarProcess(arguments, runtime.path(), home.path()).finish();
    }
    QString here(const QString& name) const { return QDir::current().absoluteFilePath(name); }

    QTemporaryDir runtime, home;
};
