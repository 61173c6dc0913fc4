// A chart's settings and table as text, one item a line.
#pragma once

#include <tools/CommandLine.h>

class DChart;

namespace charttool {

// False once a write to standard output failed.
bool DumpChart(tools::CommandLine& cli, const DChart& chart);

} // namespace charttool
