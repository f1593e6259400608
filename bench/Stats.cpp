/*
 * Order statistics that sort their own parameter vector and return 0 when there are no samples.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

double percentile(std::vector<double> samples, double percent)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank: 10 samples at 95 give rank ceil(9.5) = 10, the largest; 0 gives rank 0,
    // clamped to 1, the smallest.
    const auto rank = size_t(std::ceil(percent / 100 * double(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}
