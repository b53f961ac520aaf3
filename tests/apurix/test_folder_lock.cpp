// One Apurix per working folder: a second start there is told so, and a lock left by an Apurix
// that died is taken over.
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "WorkingFolderLock.h"

#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace zelvora;

namespace {

using FolderLockTest = TempFolder;

const QString apurix = QStringLiteral("Zelvora - Módulo de Validação e Sorteio");

} // namespace

TEST_F(FolderLockTest, ASecondApurixInTheSameFolderIsToldSoAndDoesNotStart)
{
    ScriptedDialogs dialogs;
    auto first = std::make_unique<WorkingFolderLock>();
    ASSERT_TRUE(first->acquire(dialogs));
    EXPECT_TRUE(QFile::exists(WorkingFolderLock::fileName()));

    WorkingFolderLock second;
    dialogs.expectInformContaining(apurix, QStringLiteral("O Apurix já está aberto nesta pasta"));
    EXPECT_FALSE(second.acquire(dialogs));
    EXPECT_TRUE(dialogs.prompts().back().text.contains(QDir::currentPath()));

    first.reset(); // the first one ends: the folder is free again
    EXPECT_FALSE(QFile::exists(WorkingFolderLock::fileName()));
    WorkingFolderLock third;
    EXPECT_TRUE(third.acquire(dialogs));
}

TEST_F(FolderLockTest, ALockLeftByAnApurixThatDiedIsTakenOver)
{
    // A process that takes the lock and dies without letting it go, as in a crash.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(QDir::current().absoluteFilePath(WorkingFolderLock::fileName()));
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(WorkingFolderLock::fileName())) << "the dead process left its lock";

    ScriptedDialogs dialogs;
    WorkingFolderLock lock;
    EXPECT_TRUE(lock.acquire(dialogs));
    EXPECT_TRUE(dialogs.prompts().empty());
}
