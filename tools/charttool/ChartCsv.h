// A chart's table from comma-separated text: the first line names the series after one cell
// that is not read, and every further line is a category's label and its values.
#pragma once

#include <jvchart/ChartData.h>

#include <string>
#include <string_view>
#include <vector>

namespace charttool {

// Puts the table of `text` into `data` (counts, labels, values, a colour and a new series
// record per series). A cell "NA", an empty one and one a line leaves out are missing values,
// which charts leave out. On bad text returns false with `problem` saying where. `rowLines`, when
// given, gets the line each row starts on: the series names' first, then each category's.
bool ReadChartCsv(
    std::string_view text, ChartData& data, std::string& problem, std::vector<int>* rowLines = nullptr);

} // namespace charttool
