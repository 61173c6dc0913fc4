// A chart's settings and table as text, one item a line.
#pragma once

#include <tools/CommandLine.h>
#include <tools/LocaleText.h>

#include <string>
#include <string_view>

class DChart;

namespace charttool {

// The encoding charttool prints a chart's text in, held in the documents' code page: the locale's,
// and UTF-8 where the locale names none (the C locale), as its tables are read.
tools::LocaleText ChartLocale();
// A chart's text as charttool prints it, in ChartLocale().
std::string ShownText(std::string_view text);

// The chart's text printed through `shown`. False once a write to standard output failed.
bool DumpChart(tools::CommandLine& cli, const DChart& chart, tools::LocaleOutput& shown);

} // namespace charttool
