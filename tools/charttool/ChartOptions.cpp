// Which chart the command line asks for.
#include "ChartOptions.h"

#include "ChartCsv.h"
#include "ChartDump.h"

#include <jvchart/Chart.h>

#include <pravane/kernel/Utf8Text.h>
#include <tools/InputFile.h>
#include <tools/LocaleText.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace charttool {
namespace {

// Turns command-line words into ChartOptions and those into a filled chart. ParseChartOptions
// judges each value by itself, and MakeChart then judges what depends on several options, such as
// a subtype against its type. MakeChart gathers the table and settings in a local ChartData and
// copies it to the chart only when they are accepted, so a refused table or subtype leaves the
// chart as it was. The cut comes last, because it changes a sector of the pie engine and not the
// table. Failures travel up as text, and an empty text means success.
constexpr const char* kTypeNames[jvchart::kChartTypeCount] = { "bar", "line", "pie", "hilo" };

std::optional<long> ParseInteger(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old ERANGE
    // would refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end must be the closing zero, so "12x" is refused, and so is "abc", where nothing was
    // read. The int limits let callers cast the result without loss where long is wider.
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return value;
}

std::optional<DCHARTTYPE> ParseType(const std::string& text)
{
    // A name's place in the table is its type's number, so the table must keep the order of
    // DCHARTTYPE. "line" and "1" both give type 1.
    for (int type = 0; type < jvchart::kChartTypeCount; ++type)
        if (text == kTypeNames[type] || text == std::to_string(type))
            return static_cast<DCHARTTYPE>(type);
    return std::nullopt;
}

std::optional<std::array<int, 3>> ParseView(const std::string& text)
{
    std::array<int, 3> view {};
    size_t start = 0;
    for (size_t i = 0; i < view.size(); ++i) {
        const size_t comma = text.find(',', start);
        // A comma must follow the first two numbers and must not follow the third: "10,20" fails
        // at the second number, "1,2,3,4" at the third.
        if ((comma == std::string::npos) != (i + 1 == view.size()))
            return std::nullopt;
        // At the last number comma is npos, and the huge length left after the subtraction makes
        // substr take the rest of the text.
        const std::optional<long> value = ParseInteger(text.substr(start, comma - start));
        if (!value || *value < 0 || *value > 100)
            return std::nullopt;
        view[i] = static_cast<int>(*value);
        start = comma + 1;
    }
    return view;
}

// Cuts the first sector of the first pie out to `level`; drawing and storing keep it.
std::string CutFirstSector(DChart& chart, int level)
{
    if (chart.m_Type != CT_PIE || !chart.m_pPie)
        return "--cut is for pie charts";
    PieChart& engine = *chart.m_pPie;
    // The pie and sector are looked up only after the rebuild, so the cut lands in the list it
    // leaves behind.
    engine.Rebuild();
    PIESTRUCT* pie = PieChart::Pie(engine.m_Data.hPieList);
    SECTORSTRUCT* sector = pie ? PieChart::Sector(pie->hFirstSector) : nullptr;
    if (!sector)
        return "the chart has no sector to cut";
    // The level fits the byte because ParseChartOptions lets only 2 to 255 through.
    sector->bCut = static_cast<uint8_t>(level);
    return {};
}

} // namespace

const char* TypeName(int type)
{
    return type >= 0 && type < jvchart::kChartTypeCount ? kTypeNames[type] : "unknown";
}

std::string ParseChartOptions(int argc, char** argv, int first, bool allowSettingsOnly, ChartOptions& options)
{
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only two leading dashes make an option, so "-5" is kept as an operand.
        if (arg.rfind("--", 0) != 0) {
            options.operands.push_back(arg);
            continue;
        }
        // Where it is not allowed, the option falls through to the "unknown option" answer below.
        if (arg == "--settings-only" && allowSettingsOnly) {
            options.settingsOnly = true;
            continue;
        }
        if (arg == "--show-depth" || arg == "--full-rotation") {
            (arg == "--show-depth" ? options.showDepth : options.fullRotation) = true;
            continue;
        }
        // An option that takes a value must be named both here and in the chain below, whose last
        // branch takes whatever is left as the data file.
        if (arg != "--type" && arg != "--subtype" && arg != "--data" && arg != "--view" && arg != "--curve"
            && arg != "--cut")
            return "unknown option " + arg;
        if (i + 1 >= argc)
            return arg + " needs a value";
        // The next word is taken whatever it looks like, so "--data --cut" names a file "--cut".
        // When an option is repeated, the later value wins.
        const std::string value = argv[++i];
        if (arg == "--type") {
            options.type = ParseType(value);
            if (!options.type)
                return "unknown chart type \"" + value + "\" (give bar, line, pie or hilo)";
        } else if (arg == "--subtype") {
            // Any int passes here, since --type may still follow; MakeChart checks the subtype
            // once both are known.
            const std::optional<long> subtype = ParseInteger(value);
            if (!subtype)
                return "the subtype must be a number, not \"" + value + "\"";
            options.subtype = static_cast<int>(*subtype);
        } else if (arg == "--view") {
            options.view = ParseView(value);
            if (!options.view)
                return "--view takes SHFX,SHFY,BWDT, each 0 to 100, not \"" + value + "\"";
        } else if (arg == "--curve") {
            const std::optional<long> curve = ParseInteger(value);
            if (!curve || *curve < 0 || *curve > 6)
                return "--curve takes 0 to 6, not \"" + value + "\"";
            options.curve = static_cast<int>(*curve);
        } else if (arg == "--cut") {
            const std::optional<long> cut = ParseInteger(value);
            if (!cut || *cut < 2 || *cut > 255)
                return "--cut takes 2 to 255, not \"" + value + "\"";
            options.cut = static_cast<int>(*cut);
        } else {
            options.dataPath = value;
        }
    }
    return {};
}

bool DescribesAChart(const ChartOptions& options)
{
    // The optionals are tested for being given, not for their value, so "--curve 0" counts.
    return options.type || options.subtype || options.dataPath || options.view || options.curve
        || options.showDepth || options.fullRotation || options.cut;
}

namespace {

// Turns the labels of a table read from a file into the documents' code page: from UTF-8 when the
// file is UTF-8, whatever the locale (as wordtool reads text), else from text of the user's locale
// (or already of the code page, as older files are); false with `problem` naming the line of a
// label the page cannot hold.
bool LabelsToCodePage(ChartData& data, bool utf8, const std::vector<int>& lines, std::string& problem)
{
    const tools::LocaleText locale = utf8 ? tools::LocaleText("UTF-8") : tools::LocaleText();
    const auto convert = [&](CString& label, int line) {
        std::string why;
        const std::optional<std::string> text = locale.FromFileText(static_cast<const char*>(label), &why);
        if (!text)
            problem = "line " + std::to_string(line) + ": " + why;
        else
            label = text->c_str();
        return text.has_value();
    };
    for (CString& label : data.m_ColLabels)
        if (!convert(label, lines[0]))
            return false;
    // The first entry of the lines belongs to the series names, so row 0 is found at index 1.
    for (size_t row = 0; row < data.m_RowLabels.size(); ++row)
        if (!convert(data.m_RowLabels[row], lines[row + 1]))
            return false;
    return true;
}

// Names each label longer than a stored label's slot holds, which the chart cuts there.
void NoteCutLabels(const ChartData& data, const std::vector<int>& lines, const std::string& path,
    std::vector<std::string>& notes)
{
    constexpr auto kLongest = static_cast<size_t>(jvchart::kMaxLabelLength);
    const auto note = [&](const CString& label, int line, size_t cell, const char* what) {
        const std::string text = static_cast<const char*>(label);
        // The labels are already converted, so the length counts bytes of the documents' code page
        // and not of the file's encoding.
        if (text.size() > kLongest)
            notes.push_back(path + ": line " + std::to_string(line) + ", cell " + std::to_string(cell)
                + ": the " + what + " \"" + ShownText(text) + "\" is cut to its first "
                + std::to_string(kLongest) + " characters, \"" + ShownText(text.substr(0, kLongest)) + "\"");
    };
    // The first cell of the names' line is not read, so series 0 stands in cell 2.
    for (size_t col = 0; col < data.m_ColLabels.size(); ++col)
        note(data.m_ColLabels[col], lines[0], col + 2, "series name");
    for (size_t row = 0; row < data.m_RowLabels.size(); ++row)
        note(data.m_RowLabels[row], lines[row + 1], 1, "category label");
}

} // namespace

std::string MakeChart(const ChartOptions& options, DChart& chart, std::vector<std::string>* notes)
{
    ChartData data;
    if (options.dataPath) {
        const std::string& path = *options.dataPath;
        std::string problem;
        const std::optional<std::string> text = tools::ReadInputFile(path, problem);
        if (!text)
            return problem;
        const bool utf8 = kernel::IsUtf8Text(*text);
        // This is a view into the text read above, which must outlive the parsing.
        std::string_view table = *text;
        if (table.starts_with(kernel::kUtf8ByteOrderMark))
            table.remove_prefix(kernel::kUtf8ByteOrderMark.size());
        std::vector<int> lines;
        // Labels are converted only once the table has parsed, and either step leaves its reason
        // in the same string.
        if (!ReadChartCsv(table, data, problem, &lines) || !LabelsToCodePage(data, utf8, lines, problem))
            return path + ": " + problem;
        // This follows the conversion because ShownText expects text in the code page.
        if (notes)
            NoteCutLabels(data, lines, path, *notes);
    }
    data.type = options.type.value_or(CT_BAR);
    // The type must be settled first, as the default subtype depends on it.
    data.grtp = options.subtype.value_or(jvchart::DefaultSubtype(data.type));
    if (!jvchart::SubtypeBelongs(data.type, data.grtp))
        return "subtype " + std::to_string(data.grtp) + " is not one of a " + TypeName(data.type) + " chart";
    if (options.view) {
        data.shfx = (*options.view)[0];
        data.shfy = (*options.view)[1];
        data.bwdt = (*options.view)[2];
    }
    if (options.curve) {
        // The table brings new series records, so a curve style set before reading it would be
        // lost.
        for (DATASERIES& series : data.m_Series)
            series.nCurve = *options.curve;
    }
    if (options.showDepth)
        data.m_HiLoSettings.bShowDepth = 1;
    if (options.fullRotation)
        data.m_HiLoSettings.bFullRotation = 1;
    chart.m_Data = data;
    chart.UpdateChartData();
    // The cut needs the pie engine of the filled chart. If it is refused, the chart already holds
    // the new data.
    if (options.cut)
        return CutFirstSector(chart, *options.cut);
    return {};
}

} // namespace charttool
