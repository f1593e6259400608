#pragma once

#include <string>
#include <vector>

// What the set-up works on: the operator's account as the options and the
// environment name it. Every path here is absolute or relative to the
// current directory.
struct SetupPaths
{
    std::string settings;  // the bridge's settings file of this operator
    std::string library;   // the line's library, for a settings file not there yet
    std::string prefix;    // the Wine prefix, for a settings file not there yet
    std::string station = ".";             // the station folder whose cfg.ini names the fixtures' ports
    std::string ttyClass = "/sys/class/tty"; // where the serial ports are listed from
    std::string devDir = "/dev";             // where their devices are
};

// One line a step, in order; `missing` once anything keeps a station from
// starting a job.
class SetupReport
{
public:
    void ok(const std::string &what) { add("ok", what); }
    void made(const std::string &what) { add("made", what); }
    void removed(const std::string &what) { add("removed", what); }
    void skipped(const std::string &what) { add("skipped", what); }
    void missing(const std::string &what)
    {
        add("missing", what);
        m_missing = true;
    }
    bool anyMissing() const { return m_missing; }

private:
    void add(const char *tag, const std::string &what);
    bool m_missing = false;
};

// Creates or checks, in order: the i386 architecture and wine32, the settings
// file, the prefix, the library's ten operations, the port links and the
// fixtures' ports. Everything already right is left as it is.
void runSetup(const SetupPaths &paths, SetupReport &report);

// The ordinals the program imports, with the operation each one is.
struct Operation
{
    unsigned ordinal;
    const char *name;
};
extern const std::vector<Operation> kOperations;
