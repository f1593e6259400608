#include "records/YieldSummary.h"

#include "common/DisplayText.h"
#include "records/JobRecord.h"
#include "records/RecordReader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_map>

namespace {

// The texts the records repeat (schemes, steps), each kept once and known by
// a number. Bytes that show alike are one text: a name written in the
// Western code page and the same name in UTF-8 are one scheme.
class TextTable
{
public:
    uint32_t id(std::string_view bytes)
    {
        if (m_lastId != kNone && bytes == m_last)
            return m_lastId;
        auto found = m_byBytes.find(bytes);
        if (found == m_byBytes.end()) {
            std::string shown = displayText(bytes);
            const auto [byShown, isNew] = m_byShown.try_emplace(shown, static_cast<uint32_t>(m_shown.size()));
            if (isNew)
                m_shown.push_back(std::move(shown));
            m_bytes.emplace_back(bytes);
            found = m_byBytes.emplace(m_bytes.back(), byShown->second).first;
        }
        m_last = found->first;
        m_lastId = found->second;
        return m_lastId;
    }

    const std::string &shown(uint32_t id) const { return m_shown[id]; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    std::deque<std::string> m_bytes; // the keys of m_byBytes point into these
    std::unordered_map<std::string_view, uint32_t> m_byBytes;
    std::unordered_map<std::string, uint32_t> m_byShown;
    std::vector<std::string> m_shown;
    std::string_view m_last;
    uint32_t m_lastId = kNone;
};

// The steps a job meets, in that order: the first step ids.
constexpr const char *kStepOrder[] = {kStepConnect, kStepSystemSearch, kStepSystemDelete, kStepCustomPass};
constexpr uint32_t kKnownSteps = std::size(kStepOrder);

// The 0-based place of nearest rank ceil(percent / 100 x n) among n values.
size_t nearestRankIndex(size_t n, size_t percent)
{
    return std::max<size_t>(1, (percent * n + 99) / 100) - 1;
}

// One group's jobs as they are read.
struct Tally
{
    int64_t jobs = 0;
    int64_t ok = 0;
    std::vector<int64_t> durations;
    std::vector<int64_t> steps; // failed jobs by step id

    void add(const RecordFields &record, int64_t step)
    {
        ++jobs;
        ok += record.ok ? 1 : 0;
        durations.push_back(record.durationMs);
        if (step >= 0) {
            const auto at = static_cast<size_t>(step);
            if (steps.size() <= at)
                steps.resize(at + 1);
            ++steps[at];
        }
    }

    // The figures; leaves the tally empty for the next day.
    GroupFigures take(const TextTable &stepTexts)
    {
        GroupFigures figures;
        figures.jobs = jobs;
        figures.ok = ok;
        figures.fail = jobs - ok;
        if (!durations.empty()) {
            const auto at = [&](size_t percent) {
                return durations.begin() + static_cast<std::ptrdiff_t>(nearestRankIndex(durations.size(), percent));
            };
            std::nth_element(durations.begin(), at(50), durations.end());
            figures.medianMs = *at(50);
            // Everything after the median is at least the median: the 95th lies there.
            std::nth_element(at(50), at(95), durations.end());
            figures.p95Ms = *at(95);
        }
        std::vector<uint32_t> failed;
        for (uint32_t id = 0; id < steps.size(); ++id) {
            if (steps[id] > 0)
                failed.push_back(id);
        }
        std::sort(failed.begin(), failed.end(), [&](uint32_t a, uint32_t b) {
            if ((a < kKnownSteps) != (b < kKnownSteps))
                return a < kKnownSteps;
            return a < kKnownSteps ? a < b : stepTexts.shown(a) < stepTexts.shown(b);
        });
        for (const uint32_t id : failed)
            figures.failedSteps.push_back({stepTexts.shown(id), steps[id]});
        jobs = ok = 0;
        durations.clear();
        steps.clear();
        return figures;
    }
};

// Adds up the records of one day after the other: per fixture and scheme of
// the day and of all the days, and both totals.
class Summariser : public RecordSink
{
public:
    Summariser()
    {
        for (const char *step : kStepOrder)
            m_steps.id(step);
    }

    void record(const RecordFields &record) override
    {
        const uint32_t scheme = m_schemes.id(record.scheme);
        const int64_t step = record.failedStep.empty() ? -1 : int64_t{m_steps.id(record.failedStep)};
        const size_t key = size_t{scheme} * 2 + static_cast<size_t>(record.fixture - 1);
        if (key >= m_day.size()) {
            m_day.resize(key + 1);
            m_all.resize(key + 1);
        }
        m_day[key].add(record, step);
        m_dayTotal.add(record, step);
        m_all[key].add(record, step);
        m_allTotal.add(record, step);
    }

    DayFigures takeDay(const std::string &day)
    {
        return DayFigures{day, takeGroups(m_day), m_dayTotal.take(m_steps)};
    }

    void takeAll(YieldSummary &summary)
    {
        summary.groups = takeGroups(m_all);
        summary.total = m_allTotal.take(m_steps);
    }

private:
    std::vector<GroupFigures> takeGroups(std::vector<Tally> &tallies)
    {
        std::vector<GroupFigures> groups;
        for (size_t key = 0; key < tallies.size(); ++key) {
            if (tallies[key].jobs == 0)
                continue;
            GroupFigures figures = tallies[key].take(m_steps);
            figures.fixture = static_cast<int>(key % 2) + 1;
            figures.scheme = m_schemes.shown(static_cast<uint32_t>(key / 2));
            groups.push_back(std::move(figures));
        }
        std::sort(groups.begin(), groups.end(), [](const GroupFigures &a, const GroupFigures &b) {
            return a.fixture != b.fixture ? a.fixture < b.fixture : a.scheme < b.scheme;
        });
        return groups;
    }

    TextTable m_schemes;
    TextTable m_steps;
    std::vector<Tally> m_day; // by scheme id x 2 + fixture - 1
    std::vector<Tally> m_all;
    Tally m_dayTotal;
    Tally m_allTotal;
};

} // namespace

int64_t GroupFigures::yieldTenths() const
{
    return jobs == 0 ? 0 : (ok * 2000 + jobs) / (2 * jobs);
}

const StepCount *GroupFigures::topFailedStep() const
{
    const StepCount *top = nullptr;
    for (const StepCount &step : failedSteps) {
        if (!top || step.count > top->count)
            top = &step;
    }
    return top;
}

YieldSummary summariseRecords(const std::string &folder, const std::string &from, const std::string &to)
{
    YieldSummary summary;
    summary.folder = folder;
    summary.from = from;
    summary.to = to;
    const std::vector<DayFile> files = listDayFiles(folder, from, to);
    summary.dayFiles = static_cast<int64_t>(files.size());

    Summariser summariser;
    std::string buffer;
    for (const DayFile &file : files) {
        readWholeFile(file.path, buffer);
        const DayFileCount count = parseDayFile(buffer.data(), buffer.size(), summariser);
        summary.records += count.records;
        summary.skippedLines += count.skipped;
        if (count.skipped > 0)
            summary.skipped.push_back({file.day + ".csv", count.skipped, count.skippedLines});
        DayFigures day = summariser.takeDay(file.day);
        if (day.total.jobs > 0)
            summary.days.push_back(std::move(day));
    }
    summariser.takeAll(summary);
    return summary;
}
