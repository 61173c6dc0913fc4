// BarChart: the engine of stacked, clustered, multiple, percent and 3D bar charts.
#pragma once

#include <jvchart/ChartEngine.h>

class JVCHART_API BarChart : public ChartEngine {
public:
    BarChart() = default;
    BarChart& operator=(const BarChart& other) = default;
};
