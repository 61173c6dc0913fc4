// The data page's table edits. The table is stored category after category: the value of
// category i, series j is at i x cols + j.
#include "ChartTableEdits.h"

#include "NumberText.h"

#include <algorithm>
#include <string>

namespace jvchart {
namespace {

// The record of a series the page adds or inserts (the model's new record but for the fit
// result, which stays 0 until a fit runs).
DATASERIES AddedSeriesRecord()
{
    DATASERIES record {};
    record.nFitAxis = 1;
    record.nSign = 1;
    record.nLineWidth = 2;
    record.nCurve = 0;
    return record;
}

// The place is held to 0..size, so a list shorter than the table takes the values at its end: 2
// entries and at 5 insert at 2. n must not be negative, since it is cast to size_t.
template <class T>
void InsertAt(std::vector<T>& v, int at, int n, const T& value)
{
    const size_t place = std::min(v.size(), static_cast<size_t>(std::max(at, 0)));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(place), static_cast<size_t>(n), value);
}

// Both ends are held to the size: with 3 entries, at 2 and n 4 remove one entry. Callers must pass
// at and n from 0 up.
template <class T>
void EraseAt(std::vector<T>& v, int at, int n)
{
    const size_t first = std::min(v.size(), static_cast<size_t>(at));
    const size_t last = std::min(v.size(), first + static_cast<size_t>(n));
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last));
}

// The model's arrays sized to its counts before an edit, so that every index below is inside.
void Square(ChartData& data)
{
    data.rows = std::max(data.rows, 0);
    data.cols = std::max(data.cols, 0);
    // m_Colors is not sized here, so it may be shorter than cols and is edited only by resize or
    // the clamping helpers.
    data.m_Values.resize(static_cast<size_t>(data.rows) * static_cast<size_t>(data.cols), 0.0);
    data.m_RowLabels.resize(static_cast<size_t>(data.rows));
    data.m_ColLabels.resize(static_cast<size_t>(data.cols));
    data.m_Series.resize(static_cast<size_t>(data.cols), NewSeriesRecord());
}

int CutCount(int have, int n)
{
    // With 95 present, a request for 10 gives 5; at 100 or more it gives 0. The inner max keeps
    // the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(n, 0, std::max(0, kMaxTableCount - have));
}

// Every category's values for series at..at+n-1 (old count `oldCols`) made room for.
void InsertSeriesValues(ChartData& data, int at, int n, int oldCols)
{
    // A wider row moves the values of every later category, so a new array is filled. With oldCols
    // 2, at 1 and n 1, category 1, series 1 goes from index 3 to 1 x 3 + 2 = 5, and index 4 stays
    // 0. The caller raises data.cols afterwards.
    const int newCols = oldCols + n;
    std::vector<double> values(static_cast<size_t>(data.rows) * static_cast<size_t>(newCols), 0.0);
    for (int i = 0; i < data.rows; ++i)
        for (int j = 0; j < oldCols; ++j)
            values[static_cast<size_t>(i) * newCols + (j < at ? j : j + n)]
                = data.m_Values[static_cast<size_t>(i) * oldCols + j];
    data.m_Values = std::move(values);
}

void MakeOneByOne(ChartData& data, bool afterDeletingSeries)
{
    data.rows = 1;
    data.cols = 1;
    data.m_Values.assign(1, 0.0);
    data.m_RowLabels.resize(1);
    data.m_ColLabels.resize(1);
    data.m_Colors.resize(1);
    data.m_Series.resize(1);
    // After DeleteCategories this is the old first series, whose other fields are kept; after
    // DeleteSeries the list was empty and the record is new.
    DATASERIES& record = data.m_Series[0];
    record.nFitAxis = 1;
    record.nSign = 1;
    record.nLineWidth = 2;
    record.nCurve = 0;
    if (afterDeletingSeries)
        record.nFitResult = 1;
}

} // namespace

bool ApplyHiLoMinimum(ChartData& data)
{
    if (data.type != CT_HILO || data.rows >= 4)
        return false;
    // Must come before the sizes below, as a negative cols cast to size_t would be huge.
    Square(data);
    data.rows = 4;
    data.m_Values.assign(static_cast<size_t>(4) * static_cast<size_t>(data.cols), 0.0);
    data.m_RowLabels.resize(4);
    return true;
}

void MakeNewTable(ChartData& data, int series, int categories, const CString& library)
{
    Square(data);
    data.cols = std::clamp(series, 1, kMaxTableCount);
    data.rows = std::clamp(categories, 1, kMaxTableCount);
    data.m_Values.assign(static_cast<size_t>(data.rows) * static_cast<size_t>(data.cols), 0.0);
    data.m_RowLabels.resize(static_cast<size_t>(data.rows));
    data.m_ColLabels.resize(static_cast<size_t>(data.cols));
    data.m_Colors.resize(static_cast<size_t>(data.cols));
    // Only places beyond the old count get the zeroed record; earlier series keep theirs.
    data.m_Series.resize(static_cast<size_t>(data.cols), DATASERIES {});
    for (DColorItem& color : data.m_Colors) {
        color = DColorItem(RGB(0x88, 0x88, 0x88), 0);
        color.m_strLibrary = library;
    }
}

int AddCategories(ChartData& data, int n)
{
    Square(data);
    n = CutCount(data.rows, n);
    data.rows += n;
    // Categories are stored one after another, so new ones go at the end and no value moves.
    data.m_Values.resize(static_cast<size_t>(data.rows) * static_cast<size_t>(data.cols), 0.0);
    data.m_RowLabels.resize(static_cast<size_t>(data.rows));
    return n;
}

int AddSeries(ChartData& data, int n)
{
    // A negative cols is passed on as it is, but InsertSeries clamps the index to 0 after
    // squaring, so this still appends.
    return InsertSeries(data, data.cols, n);
}

int InsertCategories(ChartData& data, int at, int n)
{
    Square(data);
    n = CutCount(data.rows, n);
    at = std::clamp(at, 0, data.rows);
    InsertAt(data.m_RowLabels, at, n, CString());
    // One block is enough: with 3 series, at 2 and n 2 put six zeros at index 6.
    InsertAt(data.m_Values, at * data.cols, n * data.cols, 0.0);
    data.rows += n;
    return n;
}

int InsertSeries(ChartData& data, int at, int n)
{
    Square(data);
    n = CutCount(data.cols, n);
    at = std::clamp(at, 0, data.cols);
    // Decided against the old count, before cols is raised at the end.
    const bool appending = at == data.cols;
    InsertSeriesValues(data, at, n, data.cols);
    InsertAt(data.m_ColLabels, at, n, CString());
    if (appending)
        data.m_Colors.resize(static_cast<size_t>(data.cols + n)); // fills a high-low list's gaps too
    else if (data.type != CT_HILO)
        InsertAt(data.m_Colors, at, n, DColorItem());
    InsertAt(data.m_Series, at, n, AddedSeriesRecord());
    data.cols += n;
    return n;
}

bool DeleteCategories(ChartData& data, int first, int last)
{
    Square(data);
    first = std::max(first, 0);
    // In an empty table last becomes -1, so the test below returns early.
    last = std::min(last, data.rows - 1);
    if (first > last)
        return false;
    const int d = last - first + 1;
    // With 3 series, deleting categories 1..2 erases 6 values from index 3.
    EraseAt(data.m_Values, first * data.cols, d * data.cols);
    EraseAt(data.m_RowLabels, first, d);
    data.rows -= d;
    // False means that categories remain, not that the deletion failed.
    if (data.rows > 0)
        return false;
    MakeOneByOne(data, false);
    return true;
}

bool DeleteSeries(ChartData& data, int first, int last)
{
    Square(data);
    first = std::max(first, 0);
    last = std::min(last, data.cols - 1);
    if (first > last)
        return false;
    if (data.type == CT_HILO && first == 0 && last == data.cols - 1)
        ++first; // a high-low chart keeps its first series
    // For a high-low chart with 4 series, deleting 0..3 has become 1..3, so d is 3; with a single
    // series d is 0 and nothing is deleted.
    const int d = last - first + 1;
    if (d <= 0)
        return false;
    // A series has one value in each category, so its values are not contiguous and the rest are
    // gathered anew. This indexes by the old cols, which is therefore lowered only later.
    std::vector<double> values;
    values.reserve(static_cast<size_t>(data.rows) * static_cast<size_t>(data.cols - d));
    for (int i = 0; i < data.rows; ++i)
        for (int j = 0; j < data.cols; ++j)
            if (j < first || j > last)
                values.push_back(data.m_Values[static_cast<size_t>(i) * data.cols + j]);
    data.m_Values = std::move(values);
    EraseAt(data.m_ColLabels, first, d);
    EraseAt(data.m_Series, first, d);
    // High-low colours stay in place, just as InsertSeries leaves them when it inserts before the
    // end.
    if (data.type != CT_HILO)
        EraseAt(data.m_Colors, first, d);
    data.cols -= d;
    if (data.cols > 0)
        return false;
    MakeOneByOne(data, true);
    return true;
}

std::optional<double> ReadCellValue(std::string_view text)
{
    if (text.empty())
        return 0.0;
    return ReadTypedNumber(text);
}

CString CutLabel(std::string_view text)
{
    // A string_view need not end in a null character, so the cut text is copied into a string
    // before c_str is used.
    const std::string cut(text.substr(0, kMaxLabelLength));
    return CString(cut.c_str());
}

} // namespace jvchart
