// The data page's edits of a chart model's table, apart from any window: new tables, adding,
// inserting and deleting series and categories, and cell texts read as numbers or labels. Each keeps the
// counts, the value table, the labels, the colours and the series records in step.
#pragma once

#include <jvchart/ChartData.h>
#include <jvchart/Export.h>

#include <optional>
#include <string_view>

namespace jvchart {

// Tables the data page makes hold at most this many series and categories.
inline constexpr int kMaxTableCount = 100;

// A high-low chart shows at least four categories (High, Low, Close, Depth): with fewer, the
// table gets exactly four, every value 0. True when it changed.
JVCHART_API bool ApplyHiLoMinimum(ChartData& data);

// A table of `series` x `categories` (each held to 1..100), every value 0 and every series
// colour the mid grey of library `library`; labels and records kept where they remain.
JVCHART_API void MakeNewTable(ChartData& data, int series, int categories, const CString& library);

// Appends up to n categories or series, cut so that neither count passes 100; returns how many
// were added.
JVCHART_API int AddCategories(ChartData& data, int n);
JVCHART_API int AddSeries(ChartData& data, int n);
// Inserts up to n categories or series before index `at` (from 0), cut as Add cuts.
JVCHART_API int InsertCategories(ChartData& data, int at, int n);
JVCHART_API int InsertSeries(ChartData& data, int at, int n);

// Deletes categories or series first..last (from 0, inclusive). Deleting every series of a
// high-low chart keeps the first. Deleting the last of either leaves the 1 x 1 table.
// Returns true when the 1 x 1 table was made.
JVCHART_API bool DeleteCategories(ChartData& data, int first, int last);
JVCHART_API bool DeleteSeries(ChartData& data, int first, int last);

// A cell text read as a value: an empty text as 0, else as any typed number (NumberText.h).
JVCHART_API std::optional<double> ReadCellValue(std::string_view text);
// A label as the model keeps it: at most kMaxLabelLength characters.
JVCHART_API CString CutLabel(std::string_view text);

} // namespace jvchart
