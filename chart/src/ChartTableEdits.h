// The data page's edits of a chart model's table, apart from any window: new tables, adding,
// inserting and deleting series and categories, cell texts read as numbers or labels, and the
// colours write-back. Each keeps the counts, the value table, the labels, the colours and the
// series records in step.
#pragma once

#include <jvchart/ChartData.h>
#include <jvchart/Export.h>

#include <optional>
#include <string_view>

namespace jvchart {

// Tables the data page makes hold at most this many series and categories.
inline constexpr int kMaxTableCount = 100;
// Cell values beyond this magnitude are refused: they would overflow the engines' scaling.
inline constexpr double kMaxCellValue = 1e15;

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

// A cell text read as a value: the whole text as a number in the C locale whatever the host's
// locale, an empty text as 0, and only finite numbers up to kMaxCellValue in magnitude.
JVCHART_API std::optional<double> ReadCellValue(std::string_view text);
// A label as the model keeps it: at most kMaxLabelLength characters.
JVCHART_API CString CutLabel(std::string_view text);

// The colours dialog's result written into the model: every series item it has, and the
// background, whose colour value's top byte says whether it is transparent.
JVCHART_API void WriteBackColors(
    ChartData& data, const DColorItem* series, int count, const DColorItem& background, bool transparent);

} // namespace jvchart
