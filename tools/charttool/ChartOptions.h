// The options that say which chart to make: its type, subtype and table.
#pragma once

#include <jvchart/ChartTypes.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

class DChart;

namespace charttool {

struct ChartOptions {
    std::optional<DCHARTTYPE> type;
    std::optional<int> subtype;
    std::optional<std::string> dataPath; // a comma-separated table
    bool settingsOnly = false;
    std::optional<std::array<int, 3>> view; // shfx, shfy, bwdt
    std::optional<int> curve; // every series' curve style
    bool showDepth = false; // high-low: each bar's depth from its fourth value
    bool fullRotation = false; // high-low: the rotated view instead of the oblique one
    std::optional<int> cut; // the cut level of a pie chart's first sector
    std::vector<std::string> operands; // what is not an option, in order
};

// Reads "--type T" (bar, line, pie, hilo or 0..3), "--subtype N", "--data FILE",
// "--view SHFX,SHFY,BWDT" (each 0..100), "--curve N" (0..6), "--show-depth", "--full-rotation",
// "--cut N" (2..255) and, with `allowSettingsOnly`,
// "--settings-only"; any other argument starting with "--" is refused.
// Returns an empty text, or what is wrong.
std::string ParseChartOptions(
    int argc, char** argv, int first, bool allowSettingsOnly, ChartOptions& options);

// True when any option that describes a chart is given (all but --settings-only).
bool DescribesAChart(const ChartOptions& options);

// Makes the chart the options describe: the default chart of the type, the subtype given or
// the type's first, the table read from the data file, the view, curve style and high-low view
// flags given. Returns an empty text, or why not. `notes`, when given, gets what the chart does
// not keep as the table gave it: each label longer than its stored slot, by line and cell.
std::string MakeChart(const ChartOptions& options, DChart& chart, std::vector<std::string>* notes = nullptr);

// The name of a chart type: "bar", "line", "pie" or "hilo".
const char* TypeName(int type);

} // namespace charttool
