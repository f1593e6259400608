#include "StartupFigures.h"

#include "Stats.h"
#include "StartupProbe.h"

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// A station folder the tool starts in without complaint: one scheme, both
// fixtures on ports with no handset.
void writeStationFolder(const std::filesystem::path &folder)
{
    std::ofstream cfg(folder / "cfg.ini", std::ios::binary);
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
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeStationFolder(folder);
    StartupProbe probe(display);
    const std::string tool = binDir + "/brisklon2";
    const std::string minimal = binDir + "/bench_minimal_window";
    // One start of each first, so neither is measured with a cold file cache.
    probe.launch(tool, folder, 0);
    probe.launch(minimal, folder, 0);

    std::vector<double> toolMs, minimalMs, toolMiB, minimalMiB;
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "  start-up: run %d of %d\n", r + 1, runs);
        const StartupProbe::Launch t = probe.launch(tool, folder, idleMs);
        const StartupProbe::Launch m = probe.launch(minimal, folder, idleMs);
        toolMs.push_back(t.msToShow);
        minimalMs.push_back(m.msToShow);
        toolMiB.push_back(t.residentKiB / 1024.0);
        minimalMiB.push_back(m.residentKiB / 1024.0);
    }
    StartupFigures figures;
    figures.runs = runs;
    figures.toolMs = median(toolMs);
    figures.minimalMs = median(minimalMs);
    figures.toolMiB = median(toolMiB);
    figures.minimalMiB = median(minimalMiB);
    return figures;
}
