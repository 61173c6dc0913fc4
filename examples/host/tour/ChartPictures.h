// The tour's pictures of charts, drawn as the host draws a chart object: through DChart::DrawG
// into a bitmap on white.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// Writes chart-pie.png (a Pie-Pie chart with its connectors, a cut sector and value texts) and
// chart-pies-multiple.png (a Multiple and a Complex chart side by side) into `folder`. Returns
// the pictures written; what could not be written goes to `problems`.
std::vector<std::filesystem::path> DrawChartPictures(
    const std::filesystem::path& folder, std::vector<std::string>& problems);

} // namespace host
