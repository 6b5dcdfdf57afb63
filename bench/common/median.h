#pragma once
// The median the benchmarks report (the upper middle of an even count).

#include <QVector>
#include <algorithm>
#include <vector>

template <typename Values>
double median(Values values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
