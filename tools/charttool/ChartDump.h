// A chart's settings and table as text, one item a line.
#pragma once

#include <tools/CommandLine.h>

#include <string>
#include <string_view>

class DChart;

namespace charttool {

// A chart's text, held in the documents' code page, as charttool prints it: in the locale's
// encoding, and in UTF-8 where the locale names none (the C locale), as its tables are read.
std::string ShownText(std::string_view text);

// False once a write to standard output failed.
bool DumpChart(tools::CommandLine& cli, const DChart& chart);

} // namespace charttool
