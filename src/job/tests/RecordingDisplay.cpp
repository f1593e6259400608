/*
 * Records each StationDisplay report under one mutex, appending a text form of the call to the
 * call list and updating the log, gauge, verdict and captions the operator would see. The
 * accessors return copies taken under the same lock, so a test thread can read while a job thread
 * is still reporting. setProgress is the one path into the gauge and its history, and it runs only
 * while the caller already holds the lock.
 */
#include "RecordingDisplay.h"

#include <algorithm>

namespace {
constexpr int kMin = 0;
constexpr int kMax = 100;
}

void RecordingDisplay::setProgress(int value)
{
    // Clamping to 0..100 records 100 for a step past the top; every call appends to the history
    // even when the value is unchanged, so ResetDisplay followed by SetGauge(0) records 0 twice.
    m_progress = std::clamp(value, kMin, kMax);
    m_gaugeHistory.push_back(m_progress);
}

void RecordingDisplay::SetGauge(int value)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back("SetGauge(" + std::to_string(value) + ")");
    // SetGauge(0) empties and SetGauge(999) fills the gauge; any other value is taken as a
    // position and clamped, so 150 gives 100.
    setProgress(value == 0 ? kMin : value == 999 ? kMax : value);
}

void RecordingDisplay::StepGauge(int n)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back("StepGauge(" + std::to_string(n) + ")");
    // Once progress is 90 or more, further steps are ignored and add no history entry; from 88 a
    // step of 5 still lands on 93.
    if (m_progress < kMax - 10)
        setProgress(m_progress + n);
}

void RecordingDisplay::AddLog(const std::string &text)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back("AddLog(" + text + ")");
    m_log.push_back(text);
}

void RecordingDisplay::ShowVerdict(const std::string &text, int sign)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back("ShowVerdict(" + text + "," + std::to_string(sign) + ")");
    m_verdict = text;
    m_verdictSign = sign;
}

void RecordingDisplay::ResetDisplay()
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back("ResetDisplay");
    // Going through setProgress makes the return to 0 show in the history.
    setProgress(kMin);
    m_log.clear();
    m_verdict.clear();
    m_verdictSign = 0;
}

void RecordingDisplay::SetStartCaption(const std::string &caption)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back("Caption(" + caption + ")");
    m_captions.push_back(caption);
}

std::vector<std::string> RecordingDisplay::calls() const
{
    std::lock_guard lock(m_mutex);
    // A copy, so the caller can keep reading it after the lock is released.
    return m_calls;
}

std::vector<std::string> RecordingDisplay::log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<int> RecordingDisplay::gaugeHistory() const
{
    std::lock_guard lock(m_mutex);
    return m_gaugeHistory;
}

int RecordingDisplay::gauge() const
{
    std::lock_guard lock(m_mutex);
    return m_progress;
}

std::string RecordingDisplay::verdict() const
{
    std::lock_guard lock(m_mutex);
    return m_verdict;
}

int RecordingDisplay::verdictSign() const
{
    std::lock_guard lock(m_mutex);
    return m_verdictSign;
}

std::vector<std::string> RecordingDisplay::captions() const
{
    std::lock_guard lock(m_mutex);
    return m_captions;
}
