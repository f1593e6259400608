#pragma once

#include <QMdiArea>
#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <initializer_list>

class TForm_Child;

// A station as it stands after Select: both fixtures' windows in an area,
// their handles acquired and initialised through the shipped library, in a
// temporary station folder that is the current directory meanwhile. Jobs run
// on the process's fixture table, Scheme record and wall-clock pacing.
class BenchStation
{
public:
    BenchStation();
    ~BenchStation();

    static constexpr int comPort(int fixtureIndex) { return 3 + fixtureIndex; }

    std::filesystem::path folder() const;
    TForm_Child *station(int fixtureIndex) const { return m_stations[size_t(fixtureIndex)]; }
    QMdiArea &area() { return m_area; }

    // Presses Start on each fixture given and serves events until every job
    // has ended and its caption reads "Start" again. Returns the wall time in
    // seconds; throws when a caption doesn't come back.
    double runJobs(std::initializer_list<int> fixtures);
    // The verdict panel's text.
    QString verdict(int fixtureIndex) const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    QMdiArea m_area;
    std::array<TForm_Child *, 2> m_stations{};
};
