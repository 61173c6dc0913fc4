// Prints a chart's settings, series and values.
#include "ChartDump.h"

#include "ChartOptions.h"

#include <jvchart/Chart.h>
#include <jvchart/ChartEngine.h>
#include <pravane/kernel/Guards.h>
#include <tools/ShownBytes.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace charttool {
namespace {

// Turns a chart into lines of text: type and counts, settings, axis pairs, then the series, the
// categories with their values, and the pies where the chart has a pie engine. DumpChart sets that
// order and hands the pies to DumpPies. Both put the print call to the left of && with the running
// flag, so a failed write does not skip later lines yet still makes the result false. Names and
// labels pass through ShownName and then the caller's LocaleOutput, while a colour's library name
// passes through ShownName alone.
struct NamedSetting {
    const char* name;
    int ChartData::*member;
};
// The rows' order is the order of the output. DumpChart reads each value through the member
// pointer, so another int setting needs only a row here.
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
    // A COLORREF keeps red in its lowest byte, so the bytes are taken from the low end up:
    // 0x000080FF is printed as #FF8000.
    const COLORREF c = item.m_crColor;
    return cli.Print("%s #%02X%02X%02X library \"%s\" index %d\n", what, c & 0xFF, c >> 8 & 0xFF,
        c >> 16 & 0xFF, tools::ShownName(static_cast<const char*>(item.m_strLibrary)).c_str(), item.m_nIndex);
}

// The text of a pie's text block, "" for none.
std::string PieText(uint32_t handle)
{
    // The records keep the handle in 32 bits, so it is widened through uintptr_t to the width of a
    // pointer first.
    HGLOBAL block = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(handle));
    const kernel::GlobalLockGuard lock(handle ? block : nullptr);
    // The search for the end stops at the block's size, so a text that fills its block without a
    // closing zero is not read past it.
    return lock ? std::string(lock.As<char>(), strnlen(lock.As<char>(), GlobalSize(block))) : std::string();
}

// Every pie of the pie engine's list and its sectors.
bool DumpPies(tools::CommandLine& cli, const PieChart& engine, tools::LocaleOutput& shown)
{
    bool ok = true;
    int n = 0;
    // The links are handles, not pointers: Pie turns each into a record, and the walk ends when it
    // gives null. The sectors below are walked the same way.
    for (const PIESTRUCT* pie = PieChart::Pie(engine.m_Data.hPieList); pie;
         pie = PieChart::Pie(pie->hNextPie)) {
        ok = cli.Print("pie %d key %d radius %d thickness %d tilts %d %d rotation %d step %d mode %d "
                       "percent %d value %d title \"%s\"\n",
                 ++n, pie->nKey, pie->nRadius, pie->nThickness, pie->nTiltV, pie->nTiltH, pie->nRotation,
                 pie->bStepped, pie->bStepMode, pie->bShowPercent, pie->bShowValue,
                 shown(tools::ShownName(PieText(pie->tTitle.hText))).c_str())
            && ok;
        for (const SECTORSTRUCT* s = PieChart::Sector(pie->hFirstSector); s;
             s = PieChart::Sector(s->hNextSector)) {
            const COLORREF c = s->crColor;
            ok = cli.Print(
                     "  sector %d value %g colour #%02X%02X%02X cut %d height %d angles %d %d text \"%s\" "
                     "label \"%s\"\n",
                     s->nNumber, s->dValue, c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, s->bCut, s->nHeight,
                     s->nStartAngle, s->nEndAngle, shown(tools::ShownName(PieText(s->tValue.hText))).c_str(),
                     shown(tools::ShownName(PieText(s->tLabel.hText))).c_str())
                && ok;
        }
    }
    return ok;
}

} // namespace

tools::LocaleText ChartLocale()
{
    const tools::LocaleText locale;
    return locale.NamesAnEncoding() ? locale : tools::LocaleText("UTF-8");
}

std::string ShownText(std::string_view text)
{
    return ChartLocale().ToOutput(text);
}

bool DumpChart(tools::CommandLine& cli, const DChart& chart, tools::LocaleOutput& shown)
{
    const ChartData& data = chart.m_Data;
    // The type is printed as a number too, because TypeName answers "unknown" for one outside its
    // table.
    bool ok = cli.Print("type %d %s\nsubtype %d\ncategories %d\nseries %d\n", data.type, TypeName(data.type),
        data.grtp, data.rows, data.cols);
    ok = PrintColor(cli, "background", data.m_Background) && ok;
    for (const NamedSetting& setting : kSettings)
        ok = cli.Print("%s %d\n", setting.name, data.*setting.member) && ok;
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs)
        ok = cli.Print("%s %d %s %g\n", pair.flagName, data.*pair.flag, pair.valueName, data.*pair.value)
            && ok;
    for (int col = 0; col < data.cols; ++col) {
        // The loop runs to the count, not to the length of the label list, which may be shorter:
        // with 3 series and 2 names the third is printed as "".
        const char* name = static_cast<size_t>(col) < data.m_ColLabels.size()
            ? static_cast<const char*>(data.m_ColLabels[col])
            : "";
        ok = cli.Print("series %d \"%s\"\n", col + 1, shown(tools::ShownName(name)).c_str()) && ok;
        ok = PrintColor(cli, "  colour", data.SeriesColor(col)) && ok;
        // A series without a record still gets its name and colour lines; only the curve line is
        // left out.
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
        ok = cli.Print("category %d \"%s\":", row + 1, shown(tools::ShownName(label)).c_str()) && ok;
        for (int col = 0; col < data.cols; ++col) {
            const double value = data.GetData(row, col);
            // A missing value is stored as a marker number and printed as NA, the word the table
            // reader takes for it. A category with 3, -4.5 and a missing value ends in ": 3 -4.5
            // NA".
            ok = (value == jvchart::kMissingValue ? cli.Print(" NA") : cli.Print(" %g", value)) && ok;
        }
        ok = cli.PrintLine("") && ok;
    }
    // These lines come from the engine's own list, not from the table, so a cut made by
    // CutFirstSector shows only here.
    if (chart.m_pPie)
        ok = DumpPies(cli, *chart.m_pPie, shown) && ok;
    return ok;
}

} // namespace charttool
