/*
 * Tests findFirstProcessByName and terminateProcess in two ways: against real children forked and
 * renamed with prctl, and against a made-up process tree built in a temporary folder and passed as
 * the root. Each NamedChild sets its name before it signals over a pipe, so a lookup in a test
 * never runs before the name is in place. The random names keep other processes on the machine
 * from matching.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process carrying `name` as its command name, killed and reaped at
// the end of the test unless the test did it.
class NamedChild
{
public:
    explicit NamedChild(const std::string &name)
    {
        // The child writes one byte only after PR_SET_NAME, so the parent's read means the name is
        // already set; PR_SET_PDEATHSIG kills the child if the test process dies first.
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            prctl(PR_SET_NAME, name.c_str());
            const char byte = 1;
            (void)!write(ready[1], &byte, 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        // The parent waits up to 10000 ms for the byte. A timeout or a failed read leaves m_named
        // false, and each test asserts on named() before it looks anything up.
        m_named = poll(&wait, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~NamedChild()
    {
        // When reap() has already waited on the child, the destructor does nothing more; otherwise
        // it kills the child and waits on it so that no zombie stays behind.
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t pid() const { return m_pid; }
    bool named() const { return m_named; }
    int reap()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return status;
    }

private:
    pid_t m_pid = -1;
    bool m_named = false;
    bool m_reaped = false;
};

// A name no other process on the machine carries, in mixed case, 15
// characters at most like every command name.
std::string uniqueName()
{
    std::random_device random;
    // The remainder has at most 5 digits, so the longest name is 5 + 5 + 4 = 14 characters.
    return "BrIsK" + std::to_string(random() % 100000) + ".eXe";
}

std::string lowered(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(ProcessList, findsAProcessByCommandNameWithoutRegardToCase)
{
    const std::string name = uniqueName();
    NamedChild child(name);
    ASSERT_TRUE(child.named());
    EXPECT_EQ(findFirstProcessByName(name), child.pid());
    EXPECT_EQ(findFirstProcessByName(lowered(name)), child.pid());
}

TEST(ProcessList, onlyTheFirstOfTwoInAscendingIdIsChosen)
{
    const std::string name = uniqueName();
    NamedChild first(name);
    NamedChild second(name);
    ASSERT_TRUE(first.named() && second.named());
    // Fork order does not promise ascending ids, so the expected id is the smaller of the two.
    EXPECT_EQ(findFirstProcessByName(name), std::min(first.pid(), second.pid()));
}

TEST(ProcessList, noProcessOfThatNameFindsNothing)
{
    EXPECT_EQ(findFirstProcessByName(uniqueName()), std::nullopt);
    EXPECT_EQ(findFirstProcessByName(""), std::nullopt);
}

TEST(ProcessList, anEndedProcessAwaitingItsParentIsNotListed)
{
    const std::string name = uniqueName();
    NamedChild child(name);
    ASSERT_TRUE(child.named());
    kill(child.pid(), SIGKILL);
    siginfo_t info{};
    // WNOWAIT reports that the child has ended but leaves it unreaped, so the lookup runs while a
    // zombie still holds the name.
    ASSERT_EQ(waitid(P_PID, child.pid(), &info, WEXITED | WNOWAIT), 0); // ended, still a zombie
    EXPECT_EQ(findFirstProcessByName(name), std::nullopt);
}

TEST(ProcessList, terminateEndsTheProcessAndRefusesWhatIsNoSingleProcess)
{
    NamedChild child(uniqueName());
    ASSERT_TRUE(child.named());
    EXPECT_TRUE(terminateProcess(child.pid()));
    const int status = child.reap();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The reaped pid no longer names a process, and 0 and -1 would reach a process group or every
    // process through kill, so each call must fail.
    EXPECT_FALSE(terminateProcess(child.pid()));
    EXPECT_FALSE(terminateProcess(0));
    EXPECT_FALSE(terminateProcess(-1));
}

// A made-up process list: ids must be taken in numeric order, and a command
// name may hold blanks and parentheses.
TEST(ProcessList, walksAProcessListInNumericOrder)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const auto addProcess = [&](const char *id, const std::string &stat) {
        ASSERT_TRUE(QDir(proc.path()).mkdir(id));
        QFile file(proc.filePath(QString(id) + "/stat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stat.c_str());
    };
    // 31 is the expected result: 9 is a zombie, and the name of 20 runs from the first parenthesis
    // to the last, giving "x) (Brisklon.exe". Numeric order puts 31 before 100, "self" is not an
    // id, and 7 has no stat file.
    addProcess("100", "100 (Brisklon.exe) S 1 100");
    addProcess("20", "20 (x) (Brisklon.exe) S 1 20");
    addProcess("9", "9 (BRISKLON.EXE) Z 1 9");
    addProcess("31", "31 (brisklon.EXE) R 1 31");
    addProcess("self", "1 (Brisklon.exe) S 0 1");
    ASSERT_TRUE(QDir(proc.path()).mkdir("7")); // ended between listing and reading
    const std::string root = proc.path().toStdString();
    EXPECT_EQ(findFirstProcessByName("Brisklon.exe", root), 31);
    // "x) (Brisklon.exe" has 16 characters, one more than any command name can hold.
    EXPECT_EQ(findFirstProcessByName("x) (Brisklon.exe", root), std::nullopt); // longer than a command name
    EXPECT_EQ(findFirstProcessByName("Brisklon.exe", root + "/absent"), std::nullopt);
}

} // namespace
