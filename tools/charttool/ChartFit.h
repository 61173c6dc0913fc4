// The fitted curves of a line chart's series, as text.
#pragma once

#include <tools/CommandLine.h>

class DChart;

namespace charttool {

// Prepares the chart's series as a drawing does and prints, per series, whether it has a curve,
// its coefficients and the curve's extremes and steepness. False once a write failed.
bool PrintFits(tools::CommandLine& cli, DChart& chart);

} // namespace charttool
