// The soak run: jobs back to back on both fixtures at once against the
// shipped library, handsets refilled between rounds, then the verdicts and
// what the process holds before and after. Options: --rounds N (200);
// --sanitized: memory is shown but not judged, since the address
// sanitizer's quarantine keeps freed blocks resident by design.
#include "BenchStation.h"
#include "HandsetFill.h"
#include "ProcessProbe.h"

#include "config/Scheme.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Small handsets: the soak is about many jobs, not long ones; both passes run.
constexpr int kSelected = 3;
constexpr int kCustom = 12;

struct Holdings
{
    long residentKiB;
    int descriptors;
    int threads;
};

// What the process holds once finished jobs' threads have ended and their
// objects have gone.
Holdings settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Holdings{processProbe::residentKiB(), processProbe::openDescriptors(), processProbe::threads()};
}

std::string fromTo(double before, double after, const char *unit, int decimals)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.*f%s -> %.*f%s (%+.*f)", decimals, before, unit, decimals, after, unit,
                  decimals, after - before);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 200;
    bool sanitized = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sanitized") == 0) {
            sanitized = true;
        } else {
            std::fprintf(stderr, "soak: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (rounds < 2) {
        std::fprintf(stderr, "soak: at least 2 rounds\n");
        return 2;
    }
    try {
        QApplication application(argc, argv);
        BenchStation station;
        theScheme() = benchScheme(true);
        const Holdings start = settle();
        Holdings baseline{};
        int ok[2] = {0, 0};
        int cleared[2] = {0, 0};
        for (int round = 0; round < rounds; ++round) {
            for (int f = 0; f < 2; ++f)
                fillHandset(station.folder(), BenchStation::comPort(f), kSelected, kCustom);
            station.runJobs({0, 1});
            for (int f = 0; f < 2; ++f) {
                ok[f] += station.verdict(f) == QLatin1String("OK") ? 1 : 0;
                cleared[f] += handsetCleared(station.folder(), BenchStation::comPort(f)) ? 1 : 0;
            }
            // The first round loads what every later one reuses (fonts,
            // thread stacks, the library's tables): growth counts from here.
            if (round == 0)
                baseline = settle();
            if ((round + 1) % 20 == 0)
                std::fprintf(stderr, "  soak: round %d of %d\n", round + 1, rounds);
        }
        const Holdings end = settle();
        theScheme() = Scheme{};

        const bool allOk = ok[0] == rounds && ok[1] == rounds && cleared[0] == rounds && cleared[1] == rounds;
        const double growthMiB = (end.residentKiB - baseline.residentKiB) / 1024.0;
        const bool memoryHolds = sanitized || growthMiB < 1;
        std::printf("| soak, %d jobs on each fixture at once | measured | target | holds |\n|---|---|---|---|\n",
                    rounds);
        std::printf("| verdicts | fixture 1: %d \"OK\", fixture 2: %d \"OK\"; handsets cleared %d and %d times | "
                    "all \"OK\" | %s |\n",
                    ok[0], ok[1], cleared[0], cleared[1], allOk ? "yes" : "**no**");
        std::printf("| resident memory, after round 1 -> after the last (at start %.1f MiB) | %s | %s | %s |\n",
                    start.residentKiB / 1024.0,
                    fromTo(baseline.residentKiB / 1024.0, end.residentKiB / 1024.0, " MiB", 2).c_str(),
                    sanitized ? "not judged: quarantine" : "growth < 1 MiB",
                    sanitized ? "-" : growthMiB < 1 ? "yes" : "**no**");
        std::printf("| open file descriptors, at start -> after the last | %s | no growth | %s |\n",
                    fromTo(start.descriptors, end.descriptors, "", 0).c_str(),
                    end.descriptors <= start.descriptors ? "yes" : "**no**");
        std::printf("| threads, at start -> after the last | %s | no growth | %s |\n",
                    fromTo(start.threads, end.threads, "", 0).c_str(),
                    end.threads <= start.threads ? "yes" : "**no**");
        return allOk && memoryHolds && end.descriptors <= start.descriptors && end.threads <= start.threads ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "soak: %s\n", error.what());
        return 2;
    }
}
