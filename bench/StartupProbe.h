#pragma once

#include <filesystem>
#include <string>

// Starts a program on an X display and watches the display, from outside the
// program, for the first top-level window the program maps: the moment its
// main window is first shown. Then lets it idle and reads its resident memory.
class StartupProbe
{
public:
    struct Launch
    {
        double msToShow = 0;
        long residentKiB = 0;
    };

    explicit StartupProbe(const std::string &display);
    ~StartupProbe();
    StartupProbe(const StartupProbe &) = delete;
    StartupProbe &operator=(const StartupProbe &) = delete;

    // Runs `program` (with `argument`, when not empty) in `folder`, waits for
    // its window (throws after 20 s), lets it idle for idleMs, then ends it.
    Launch launch(const std::string &program, const std::string &argument, const std::filesystem::path &folder,
                  int idleMs);

private:
    bool mappedBy(unsigned long window, int pid);

    std::string m_display;
    struct _XDisplay *m_x = nullptr;
};
