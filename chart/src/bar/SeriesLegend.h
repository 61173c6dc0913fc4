// The legend the bar and line engines share: a colour box and the name of every series, in two
// rows, the names' font made smaller until the longest fits its column.
#pragma once

#include <jvchart/ChartEngine.h>

#include <string>
#include <vector>

namespace jvchart {

// The series' names as the engine holds them.
std::vector<std::string> SeriesNames(const ChartEngine& engine);

void DrawSeriesLegend(const ChartEngine& engine, HDC hdc, RECT rect, bool fitByHeight);

} // namespace jvchart
