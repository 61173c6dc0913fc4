// Comma-separated tables for charts.
#include "ChartCsv.h"

#include <jvchart/ChartEngine.h>

#include <pravane/kernel/Utf8Text.h>
#include <tools/ShownBytes.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace charttool {
namespace {

using Row = std::vector<std::string>;

// Splits the text into rows of cells, noting the line each starts on; a cell in double quotes
// may hold commas, line breaks and "" for a quote. Blank lines are skipped.
bool SplitRows(std::string_view text, std::vector<Row>& rows, std::vector<int>& lines, std::string& problem)
{
    Row row;
    std::string cell;
    bool quoted = false;
    bool any = false;
    int line = 1;
    int rowLine = 1;
    auto endRow = [&] {
        if (any || !cell.empty() || !row.empty()) {
            row.push_back(cell);
            rows.push_back(row);
            lines.push_back(rowLine);
        }
        row.clear();
        cell.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                line += c == '\n';
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(cell);
            cell.clear();
            any = true;
        } else if (c == '\n') {
            endRow();
            rowLine = ++line;
        } else if (c != '\r') {
            cell += c;
        }
    }
    if (quoted) {
        problem = "line " + std::to_string(line) + ": a quoted cell does not end";
        return false;
    }
    endRow();
    return true;
}

enum class CellValue { Number, NotANumber, OutOfRange };

CellValue ParseValue(const std::string& cell, double& value)
{
    // A spreadsheet writes a blank cell as nothing between the commas: no value, as "NA" says.
    size_t start = cell.find_first_not_of(' ');
    const size_t last = cell.find_last_not_of(' ');
    if (start == std::string::npos || cell.compare(start, last + 1 - start, "NA") == 0) {
        value = jvchart::kMissingValue;
        return CellValue::Number;
    }
    const char* begin = cell.c_str() + start;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    while (*end == ' ')
        ++end;
    if (end == begin || *end != '\0' || std::isnan(value))
        return CellValue::NotANumber;
    // strtod says ERANGE for a number too large and for one too close to 0 to be held whole.
    if (errno == ERANGE || std::isinf(value))
        return CellValue::OutOfRange;
    return CellValue::Number;
}

// The length of the well-formed UTF-8 sequence of a character past the C1 controls at the
// start of `text`; 0 when there is none.
size_t PrintableSequence(std::string_view text)
{
    const kernel::Utf8Step step = kernel::DecodeUtf8(text, 0);
    return step.kind == kernel::Utf8Step::Kind::Character && step.character >= 0xA0 ? step.length : 0;
}

// A cell as a message shows it: printable text as it is, UTF-8 letters past ASCII among it, and
// every other byte (a control, or one that is not UTF-8) and the backslash as \xNN, so that the
// file's bytes never reach the terminal.
std::string ShownCell(std::string_view cell)
{
    std::string shown;
    size_t bytesFrom = 0; // the start of the bytes before `at` that are no such letters
    for (size_t at = 0; at < cell.size();) {
        const size_t letter = PrintableSequence(cell.substr(at));
        if (letter == 0) {
            ++at;
            continue;
        }
        shown += tools::ShownBytes(cell.substr(bytesFrom, at - bytesFrom));
        shown += cell.substr(at, letter);
        at += letter;
        bytesFrom = at;
    }
    return shown + tools::ShownBytes(cell.substr(bytesFrom));
}

// The first four series keep the default chart's red, green, blue and yellow; the others are
// dealt the pie palette's colours in its order, past the four already used.
DColorItem SeriesColor(const ChartData& defaults, size_t series)
{
    if (series < defaults.m_Colors.size())
        return defaults.m_Colors[series];
    const COLORREF color = jvchart::kPiePalette[jvchart::kSectorColorOrder[(series + 4) % 12]];
    return DColorItem(color, 0);
}

// Why the table is in a form its reader does not take, told by its bytes: UTF-16; empty for
// any other.
std::string WhyNotCommaText(std::string_view text)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return "the table is UTF-16 text (it starts with a UTF-16 byte-order mark); it is read as UTF-8 or "
               "the "
               "code page: save it in one of those";
    if (text.find('\0') != std::string_view::npos)
        return "the table holds zero bytes, as UTF-16 text does; it is read as UTF-8 or the code page: save "
               "it in "
               "one of those";
    return {};
}

// Why a first line of one cell names no series: the cells may be separated by another mark.
std::string WhyNoSeries(const std::vector<Row>& rows)
{
    const std::string first = rows.empty() ? std::string() : rows[0][0];
    for (const auto& [mark, name] : { std::pair { ';', "\";\"" }, std::pair { '\t', "tabs" } }) {
        if (first.find(mark) != std::string::npos)
            return std::string(
                       "the first line must name at least one series after its first cell: its cells are "
                       "separated by ")
                + name + ", where a chart's table separates them by commas";
    }
    return "the first line must name at least one series after its first cell";
}

} // namespace

bool ReadChartCsv(std::string_view text, ChartData& data, std::string& problem, std::vector<int>* rowLines)
{
    std::vector<Row> rows;
    std::vector<int> lines;
    if (problem = WhyNotCommaText(text); !problem.empty())
        return false;
    if (!SplitRows(text, rows, lines, problem))
        return false;
    if (rows.empty() || rows[0].size() < 2) {
        problem = WhyNoSeries(rows);
        return false;
    }
    const long long cols = static_cast<long long>(rows[0].size()) - 1;
    const long long categories = static_cast<long long>(rows.size()) - 1;
    if (categories == 0) {
        problem = "the table has no categories: each line after the first gives one";
        return false;
    }
    if (!jvchart::ChartCountsFit(categories, cols)) {
        problem = "too many categories or series (at most " + std::to_string(jvchart::kMaxChartCount)
            + " each and " + std::to_string(jvchart::kMaxChartValues) + " values)";
        return false;
    }
    // Cells a line leaves out are missing as empty ones are.
    std::vector<double> values(static_cast<size_t>(categories * cols), jvchart::kMissingValue);
    for (size_t r = 1; r < rows.size(); ++r) {
        if (static_cast<long long>(rows[r].size()) > cols + 1) {
            problem = "line " + std::to_string(lines[r]) + " has more cells than the first line";
            return false;
        }
        for (size_t c = 1; c < rows[r].size(); ++c) {
            const CellValue read = ParseValue(rows[r][c], values[(r - 1) * cols + (c - 1)]);
            if (read == CellValue::Number)
                continue;
            const std::string cellText = "line " + std::to_string(lines[r]) + ", cell "
                + std::to_string(c + 1) + ": \"" + ShownCell(rows[r][c]) + "\" ";
            problem = cellText
                + (read == CellValue::NotANumber
                        ? "is not a number"
                        : "is out of range (a value is 0 or from 2.3e-308 to 1.7e308 in size)");
            return false;
        }
    }

    const ChartData defaults;
    data.rows = static_cast<int>(categories);
    data.cols = static_cast<int>(cols);
    data.m_Values = std::move(values);
    data.m_RowLabels.clear();
    for (size_t r = 1; r < rows.size(); ++r)
        data.m_RowLabels.emplace_back(rows[r][0].c_str());
    data.m_ColLabels.clear();
    data.m_Colors.clear();
    for (size_t c = 1; c < rows[0].size(); ++c) {
        data.m_ColLabels.emplace_back(rows[0][c].c_str());
        data.m_Colors.push_back(SeriesColor(defaults, c - 1));
    }
    data.m_Series.assign(static_cast<size_t>(cols), jvchart::NewSeriesRecord());
    if (rowLines)
        *rowLines = std::move(lines);
    return true;
}

} // namespace charttool
