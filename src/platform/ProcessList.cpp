#include "platform/ProcessList.h"

#include "platform/NoCase.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The kernel keeps at most this many characters of a command name.
constexpr size_t kCommandNameLimit = 15;

std::vector<pid_t> listedProcessIds(const std::string &procDir)
{
    std::vector<pid_t> ids;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(procDir, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.size() > 9
            || !std::all_of(name.begin(), name.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        const long id = std::stol(name);
        if (id > 0)
            ids.push_back(static_cast<pid_t>(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

struct ProcessStatus
{
    std::string commandName;
    char state = '?';
};

// "<pid> (<command name>) <state> ...": the name may itself hold blanks and
// parentheses, so it runs to the last ')'.
std::optional<ProcessStatus> readStatus(const std::string &procDir, pid_t id)
{
    std::ifstream file(procDir + "/" + std::to_string(id) + "/stat");
    const std::string line{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open
        || close + 2 >= line.size())
        return std::nullopt;
    return ProcessStatus{line.substr(open + 1, close - open - 1), line[close + 2]};
}

} // namespace

std::optional<pid_t> findFirstProcessByName(const std::string &name, const std::string &procDir)
{
    if (name.empty() || name.size() > kCommandNameLimit)
        return std::nullopt;
    for (pid_t id : listedProcessIds(procDir)) {
        // A process may end between the listing and this read; it is then skipped.
        const std::optional<ProcessStatus> status = readStatus(procDir, id);
        if (status && status->state != 'Z' && status->state != 'X'
            && equalsNoCase(status->commandName, name))
            return id;
    }
    return std::nullopt;
}

bool terminateProcess(pid_t pid)
{
    return pid > 0 && ::kill(pid, SIGKILL) == 0;
}
