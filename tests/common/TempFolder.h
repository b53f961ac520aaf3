#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The whole content of a file, empty when it cannot be read.
inline QByteArray bytesOf(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` as the whole file `name`, as an outside program or the user would.
inline void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file in the working folder, hidden ones too: a temporary file left behind shows here.
inline QStringList folderEntries()
{
    return QDir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs each test in a new empty working folder, as the programs run in the organiser's folder,
// with a user state folder of its own (where Apurix keeps each journal's head), so no test
// reads or leaves anything in the user's.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_state.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString stateFolder() const { return m_state.path(); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_state;
    QString m_previous;
};
