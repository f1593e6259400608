/*
 * Measures start-up of the tool and of two minimal windows in a throw-away station folder: after
 * one unmeasured start of each, every run launches all three in turn through one StartupProbe, and
 * the per-program medians of time to show and idle memory are written into the figures through
 * member pointers.
 */
#include "StartupFigures.h"

#include "Stats.h"
#include "StartupProbe.h"

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

// A station folder the tool starts in without complaint: one scheme, both
// fixtures on ports with no handset.
void writeStationFolder(const std::filesystem::path &folder)
{
    std::ofstream cfg(folder / "cfg.ini", std::ios::binary);
    // One scheme named Bench, selected, with both fixtures enabled on COM ports 3 and 4.
    cfg << "[comm]\r\nSelected=0\r\nselectlist=Bench\r\n"
           "[f1_setting]\r\nenable=1\r\ncom=3\r\n[f2_setting]\r\nenable=1\r\ncom=4\r\n"
           "[Bench]\r\nSysFPath=C:\\sys\r\nDelSysFPrefix=log_\r\nRemainSysF=keep\r\n";
    std::ofstream(folder / "readme.txt") << "bench station\n";
    if (!cfg)
        throw std::runtime_error("cannot write the start-up station folder");
}

} // namespace

StartupFigures measureStartup(const std::string &display, const std::string &binDir, int runs, int idleMs)
{
    // The folder is removed when the function returns, after the last launch has already ended its
    // program.
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeStationFolder(folder);
    StartupProbe probe(display);
    const std::string minimal = binDir + "/bench_minimal_window";
    const struct
    {
        std::string program;
        std::string argument;
        StartupFigures::Program StartupFigures::*figure;
    } programs[] = {
        {binDir + "/brisklon2", "", &StartupFigures::tool},
        {minimal, "", &StartupFigures::minimal},
        {minimal, "--text", &StartupFigures::minimalText},
    };
    // One start of each first, so none is measured with a cold file cache.
    for (const auto &p : programs)
        probe.launch(p.program, p.argument, folder, 0);

    // Indexed like programs: index 0 is the tool, 1 the empty window, 2 the window with text.
    std::vector<double> ms[3], MiB[3];
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "  start-up: run %d of %d\n", r + 1, runs);
        for (size_t i = 0; i < std::size(programs); ++i) {
            const StartupProbe::Launch launch = probe.launch(programs[i].program, programs[i].argument, folder, idleMs);
            ms[i].push_back(launch.msToShow);
            MiB[i].push_back(launch.residentKiB / 1024.0);
        }
    }
    StartupFigures figures;
    figures.runs = runs;
    for (size_t i = 0; i < std::size(programs); ++i)
        figures.*programs[i].figure = StartupFigures::Program{median(ms[i]), median(MiB[i])};
    return figures;
}
