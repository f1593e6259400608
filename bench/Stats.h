#pragma once

#include <vector>

// The middle sample (the mean of the two middle ones for an even count); 0
// for no samples.
double median(std::vector<double> samples);
// The sample below which `percent` of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double percent);
