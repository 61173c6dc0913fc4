// Prints a chart's settings, series and values.
#include "ChartDump.h"

#include "ChartOptions.h"

#include <jvchart/Chart.h>

namespace charttool {
namespace {

struct NamedSetting {
    const char* name;
    int ChartData::*member;
};
constexpr NamedSetting kSettings[] = {
    { "shfx", &ChartData::shfx },
    { "shfy", &ChartData::shfy },
    { "bwdt", &ChartData::bwdt },
    { "tgrk", &ChartData::tgrk },
    { "tgrx", &ChartData::tgrx },
    { "tgy2", &ChartData::tgy2 },
    { "b3dt", &ChartData::b3dt },
    { "serf", &ChartData::serf },
    { "vy1f", &ChartData::vy1f },
    { "vy2f", &ChartData::vy2f },
    { "horz", &ChartData::horz },
    { "simm", &ChartData::simm },
    { "xmnr", &ChartData::xmnr },
    { "y1mn", &ChartData::y1mn },
    { "y2mn", &ChartData::y2mn },
    { "xtic", &ChartData::xtic },
    { "y1tc", &ChartData::y1tc },
    { "y2tc", &ChartData::y2tc },
};

bool PrintColor(tools::CommandLine& cli, const char* what, const DColorItem& item)
{
    const COLORREF c = item.m_crColor;
    return cli.Print("%s #%02X%02X%02X library \"%s\" index %d\n", what, c & 0xFF, c >> 8 & 0xFF,
        c >> 16 & 0xFF, static_cast<const char*>(item.m_strLibrary), item.m_nIndex);
}

} // namespace

bool DumpChart(tools::CommandLine& cli, const DChart& chart)
{
    const ChartData& data = chart.m_Data;
    bool ok = cli.Print("type %d %s\nsubtype %d\ncategories %d\nseries %d\n", data.type, TypeName(data.type),
        data.grtp, data.rows, data.cols);
    ok = PrintColor(cli, "background", data.m_Background) && ok;
    for (const NamedSetting& setting : kSettings)
        ok = cli.Print("%s %d\n", setting.name, data.*setting.member) && ok;
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs)
        ok = cli.Print("%s %d %s %g\n", pair.flagName, data.*pair.flag, pair.valueName, data.*pair.value)
            && ok;
    for (int col = 0; col < data.cols; ++col) {
        const char* name = static_cast<size_t>(col) < data.m_ColLabels.size()
            ? static_cast<const char*>(data.m_ColLabels[col])
            : "";
        ok = cli.Print("series %d \"%s\"\n", col + 1, name) && ok;
        ok = PrintColor(cli, "  colour", data.SeriesColor(col)) && ok;
        if (static_cast<size_t>(col) < data.m_Series.size()) {
            const DATASERIES& s = data.m_Series[col];
            ok = cli.Print("  curve %d sign %d width %d axis %d fit %d tall %d fat %d\n", s.nCurve, s.nSign,
                     s.nLineWidth, s.nFitAxis, s.nFitResult, s.bTall, s.bFat)
                && ok;
        }
    }
    for (int row = 0; row < data.rows; ++row) {
        const char* label = static_cast<size_t>(row) < data.m_RowLabels.size()
            ? static_cast<const char*>(data.m_RowLabels[row])
            : "";
        ok = cli.Print("category %d \"%s\":", row + 1, label) && ok;
        for (int col = 0; col < data.cols; ++col)
            ok = cli.Print(" %g", data.GetData(row, col)) && ok;
        ok = cli.PrintLine("") && ok;
    }
    return ok;
}

} // namespace charttool
