// Percentiles of the frame times a frame benchmark collects.
#pragma once

#include <algorithm>
#include <vector>

namespace Bench {

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

} // namespace Bench
