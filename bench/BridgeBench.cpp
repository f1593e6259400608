// The Wine bridge's figures, in one run of a process whose libdevmode.so is
// the bridge (tools/bridge-bench.sh sets that up, with the stand-in library
// behind it in a prefix that already exists):
//   1. the round trip of one call through the bridge, against the emulated
//      library called in-process;
//   2. a stop written while a connect waits, to the connect's return;
//   3. a job of 512 deletes against the pacing floor;
//   4. both fixtures at once through one host against one fixture alone;
//   5. the program's start-up to its first show with the bridge (the prefix
//      existing, Wine's server already up) against with the emulated library.
#include "BenchStation.h"
#include "HandsetFill.h"
#include "JobFigures.h"
#include "StartupProbe.h"
#include "Stats.h"

#include "config/Scheme.h"
#include "devlink/DevLink.h"
#include "job/FixtureTable.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Microseconds per call of DevFindNext on a find handle nobody holds: the
// library answers at once, so what is measured is the way there and back.
std::vector<double> roundTrips(const DevApi &api, int calls)
{
    std::vector<double> us;
    us.reserve(size_t(calls));
    for (int i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        api.DevFindNext(0x7fff0000);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return us;
}

const DevApi &emulatedApi(const std::string &path)
{
    static DevApi api{};
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw std::runtime_error("cannot load " + path);
    api.DevFindNext = reinterpret_cast<decltype(api.DevFindNext)>(dlsym(library, "DevFindNext"));
    return api;
}

void writeStationFolder(const fs::path &folder)
{
    std::ofstream(folder / "cfg.ini", std::ios::binary)
        << "[comm]\r\nSelected=0\r\nselectlist=Bench\r\n[f1_setting]\r\nenable=1\r\ncom=3\r\n"
           "[f2_setting]\r\nenable=1\r\ncom=4\r\n[Bench]\r\nSysFPath=C:\\sys\r\nDelSysFPrefix=log_\r\n";
    std::ofstream(folder / "readme.txt") << "bench station\n";
}

} // namespace

int main(int argc, char **argv)
{
    std::string display, emulated, binDir;
    int jobRuns = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--display")
            display = argv[i + 1];
        else if (arg == "--emulated")
            emulated = argv[i + 1];
        else if (arg == "--bin")
            binDir = argv[i + 1];
        else if (arg == "--runs")
            jobRuns = std::atoi(argv[i + 1]);
    }
    QApplication app(argc, argv);
    theScheme() = benchScheme(false);

    std::printf("| figure | measured | target | holds |\n|---|---|---|---|\n");
    bool allOk = true;
    {
        BenchStation station;  // both handles acquired: the host is up
        const DevApi &bridge = linkedDevApi();
        roundTrips(bridge, 2000);
        const auto viaBridge = roundTrips(bridge, 50000);
        const auto inProcess = roundTrips(emulatedApi(emulated), 50000);
        std::printf("| B1. one call through the bridge, p50 / p99 | %.1f us / %.1f us (in-process: %.2f us / %.2f us), "
                    "50000 calls | - | - |\n",
                    percentile(viaBridge, 50), percentile(viaBridge, 99), percentile(inProcess, 50),
                    percentile(inProcess, 99));

        // One delete through the bridge, end to end: the stand-in's own file
        // work under Wine is in it, as a job's deletes have it.
        {
            fillHandset(station.folder(), BenchStation::comPort(0), 512, 0);
            const int32_t device = fixtureTable()[0].deviceHandle;
            ConnectRequest request{};
            request.words[0] = BenchStation::comPort(0);
            request.words[15] = 40000;
            unsigned char report[DEV_CONNECT_REPORT_SIZE];
            int32_t find = 0;
            uint16_t status = 0;
            std::vector<std::string> names;
            if (bridge.DevConnectMeta(device, &request, nullptr, report) == 0
                && bridge.DevFindFirst(device, "C:\\sys", "*.*", 1, &find, &status) == 0) {
                do {
                    char name[64];
                    int32_t entry = 0;
                    bridge.DevFindGetName(find, name, sizeof name, &entry);
                    if (std::string(name).rfind("log_", 0) == 0)
                        names.emplace_back(name);
                } while (bridge.DevFindNext(find) == 0);
                bridge.DevFindClose(&find);
            }
            std::vector<double> deleteUs;
            for (const std::string &name : names) {
                const auto start = Clock::now();
                allOk = allOk && bridge.DevDeleteFile(device, name.c_str(), &status) == 0;
                deleteUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            bridge.DevDisconnect(device);
            std::printf("| B1b. one delete through the bridge and the stand-in under Wine, p50 / p99 | %.0f us / "
                        "%.0f us, %zu deletes | - | - |\n",
                        percentile(deleteUs, 50), percentile(deleteUs, 99), deleteUs.size());
        }

        // A stop during a connect to a handset that takes a minute.
        const fs::path slow = station.folder() / "handsets/COM9";
        fs::create_directories(slow);
        std::ofstream(slow / "handset.ini") << "[drill]\nconnect_ms=60000\n";
        int32_t handle = 0;
        bridge.DevAcquireHandle(&handle);
        std::vector<double> stopMs;
        for (int i = 0; i < 20; ++i) {
            ConnectRequest request{};
            request.words[0] = 9;
            request.words[15] = 40000;
            std::atomic<int32_t> stop{0};
            unsigned char report[DEV_CONNECT_REPORT_SIZE];
            auto result = std::async(std::launch::async, [&] {
                return bridge.DevConnectMeta(handle, &request, reinterpret_cast<int32_t *>(&stop), report);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto stoppedAt = Clock::now();
            stop.store(DEV_STOP_VALUE);
            allOk = allOk && result.get() != 0;
            stopMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - stoppedAt).count());
        }
        bridge.DevReleaseHandle(&handle);
        std::printf("| B2. stop value written to the connect's return, through the bridge | p50 %.1f ms, max %.1f ms "
                    "(the library looks every 5 ms), 20 stops | <= 20 ms | %s |\n",
                    median(stopMs), *std::max_element(stopMs.begin(), stopMs.end()),
                    *std::max_element(stopMs.begin(), stopMs.end()) <= 20 ? "yes" : "**no**");

        // Whole jobs, pressed Start on real station windows.
        auto run = [&](std::initializer_list<int> fixtures, int selected) {
            for (int f : fixtures)
                fillHandset(station.folder(), BenchStation::comPort(f), selected, 0);
            const double seconds = station.runJobs(fixtures);
            for (int f : fixtures)
                allOk = allOk && station.verdict(f) == QLatin1String("OK")
                    && handsetCleared(station.folder(), BenchStation::comPort(f));
            return seconds;
        };
        std::vector<double> job512;
        for (int i = 0; i < jobRuns; ++i)
            job512.push_back(run({0}, 512));
        const double floor512 = pacingFloorSeconds(512);
        const double ratio = median(job512) / floor512;
        std::printf("| B3. job wall time / pacing floor through the bridge, N = 512 | %.4f (%.3f s over %.3f s), "
                    "median of %d | <= 1.01 | %s |\n",
                    ratio, median(job512), floor512, jobRuns, ratio <= 1.01 ? "yes" : "**no**");

        std::vector<double> alone, both;
        for (int i = 0; i < jobRuns; ++i) {
            alone.push_back(run({0}, 200));
            both.push_back(run({0, 1}, 200));
        }
        const double dual = median(both) / median(alone);
        std::printf("| B4. both fixtures through one host / one alone, N = 200 | %.4f (%.3f s against %.3f s), "
                    "median of %d | <= 1.01 | %s |\n",
                    dual, median(both), median(alone), jobRuns, dual <= 1.01 ? "yes" : "**no**");
    }

    if (!display.empty()) {
        // The program started from outside, in turns, with each library.
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        writeStationFolder(folder);
        const std::string bridgePath = std::getenv("LD_LIBRARY_PATH") ? std::getenv("LD_LIBRARY_PATH") : "";
        StartupProbe probe(display);
        std::vector<double> withBridge, withEmulated;
        for (int i = 0; i < 8; ++i) {
            setenv("LD_LIBRARY_PATH", bridgePath.c_str(), 1);
            const auto a = probe.launch(binDir + "/brisklon2", "", folder, 0);
            unsetenv("LD_LIBRARY_PATH");
            const auto b = probe.launch(binDir + "/brisklon2", "", folder, 0);
            if (i > 0) {  // the first of each warms the caches
                withBridge.push_back(a.msToShow);
                withEmulated.push_back(b.msToShow);
            }
        }
        setenv("LD_LIBRARY_PATH", bridgePath.c_str(), 1);
        std::printf("| B5. start to first show, bridge on an existing prefix / emulated | %.2f (%.0f ms against "
                    "%.0f ms), median of 7 | - | - |\n",
                    median(withBridge) / median(withEmulated), median(withBridge), median(withEmulated));
    }
    std::printf("| every bridge job \"OK\", its files gone; every stop a failed connect | %s | all | %s |\n",
                allOk ? "yes" : "no", allOk ? "yes" : "**no**");
    return allOk ? 0 : 1;
}
