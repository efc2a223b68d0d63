// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <vector>

// The middle value; with an even count, the mean of the two middle ones.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
