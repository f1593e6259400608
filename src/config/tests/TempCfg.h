/*
 * Test helpers. TempCfg owns a QTemporaryDir, removed together with the object, which holds a
 * cfg.ini written and read back byte for byte. inChild runs a function in a forked child, so the
 * function can change process-wide state such as the current directory without affecting the test
 * runner.
 */
#pragma once

#include "config/AtomicFile.h"

#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A cfg.ini of the test's own in a temporary folder.
class TempCfg
{
public:
    explicit TempCfg(const std::string &content = std::string(), bool create = true)
    {
        // With create false the folder exists but cfg.ini does not, for tests of a missing file.
        if (create)
            write(content);
    }

    std::string folder() const { return m_dir.path().toStdString(); }
    std::string path() const { return folder() + "/cfg.ini"; }

    void write(const std::string &content) const { writeFile(path(), content); }
    std::string read() const { return readFile(path()); }

    static void writeFile(const std::string &path, const std::string &content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string readFile(const std::string &path)
    {
        // "<missing>" makes an absent file compare unequal to any expected content.
        return readWholeFile(path).value_or("<missing>");
    }

private:
    QTemporaryDir m_dir;
};

// Runs `body` in a forked child; its exit code, or 128 + the signal that ended it.
inline int inChild(const std::function<int()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // 98 reports an exception from body. Otherwise body's own return value becomes the exit
        // code.
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
