#pragma once

#include "records/JobRecord.h"
#include "records/RecordsSummary.h"
#include "records/tests/RecordTestSupport.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A record's line as the station writes it, CRLF at its end. `schemeField`
// stands in the file as given (quoted where it must be).
inline std::string recordText(const std::string &day, int64_t durationMs, int fixture, const std::string &schemeField,
                              const char *verdict, const char *step, const char *ending = kEndingCompleted)
{
    return day + "T08:00:00.000+01:00," + day + "T08:00:30.000+01:00," + std::to_string(durationMs)
        + ",line3-st07," + std::to_string(fixture) + "," + (fixture == 1 ? "3" : "4") + "," + schemeField + ","
        + verdict + "," + step + ",2,5,0," + ending + "\r\n";
}

inline std::string headerText()
{
    return std::string(kRecordHeader) + "\r\n";
}

// A record folder of the test's own, and the summary run on it.
class RecordFolder
{
public:
    const std::string &path() const { return m_folder.path(); }
    std::string dayFile(const std::string &day) const { return path() + "/" + day + ".csv"; }

    // The day's file: the header, then `lines` as they stand.
    void writeDay(const std::string &day, const std::string &lines) const
    {
        writeFile(dayFile(day), headerText() + lines);
    }

    int run(std::vector<std::string> args)
    {
        m_out.str("");
        m_err.str("");
        return runRecordsSummary(args, m_out, m_err);
    }
    std::string out() const { return m_out.str(); }
    std::string err() const { return m_err.str(); }

private:
    TempFolder m_folder;
    std::ostringstream m_out;
    std::ostringstream m_err;
};
