/*
 * Checks write permission from the stat mode bits and access() together, and cuts a path back to
 * its folder.
 */
#include "common/WriteAccess.h"

#include <sys/stat.h>
#include <unistd.h>

bool mayWrite(const std::string &path, const struct stat &st)
{
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (st.st_mode & kAnyWrite) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string parentFolder(const std::string &path)
{
    std::string parent = path;
    // Trailing slashes go first: "/a/b/" gives "/a", "/a" gives "/", and a bare "b" gives ".".
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const size_t slash = parent.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : parent.substr(0, slash);
}
