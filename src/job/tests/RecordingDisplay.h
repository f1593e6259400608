#pragma once

#include "job/StationDisplay.h"

#include <mutex>
#include <string>
#include <vector>

// A station that records every report in order and keeps what the operator
// would see: the log, a 0..100 gauge, the verdict and the Start caption.
class RecordingDisplay : public StationDisplay
{
public:
    void SetGauge(int value) override;
    void StepGauge(int n) override;
    void AddLog(const std::string &text) override;
    void ShowVerdict(const std::string &text, int sign) override;
    void ResetDisplay() override;
    void SetStartCaption(const std::string &caption) override;

    std::vector<std::string> calls() const;
    std::vector<std::string> log() const;
    // The gauge's progress after each change that reached it.
    std::vector<int> gaugeHistory() const;
    int gauge() const;
    std::string verdict() const;
    int verdictSign() const;
    std::vector<std::string> captions() const;

private:
    void setProgress(int value);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_log;
    std::vector<int> m_gaugeHistory;
    std::vector<std::string> m_captions;
    int m_progress = 0;
    std::string m_verdict;
    int m_verdictSign = 0;
};
