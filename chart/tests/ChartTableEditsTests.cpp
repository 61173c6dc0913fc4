// The data page's table edits on the model: one table of operations, and the cell texts read
// as numbers and labels.
#include "dialogs/ChartTableEdits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace {

using namespace jvchart;

// A table of `series` x `categories` whose value at category i, series j is 10 i + j, with
// labels "Ci" and names "Sj".
ChartData EditTable(int series, int categories, DCHARTTYPE type = CT_BAR)
{
    // The arguments are series first, then categories, while GetData and SetData take the category
    // first. In a table of 4 by 4, category 2 of series 1 holds 21, so a value found after an edit
    // tells where it came from.
    ChartData data;
    data.type = type;
    data.rows = categories;
    data.cols = series;
    data.m_Values.assign(static_cast<size_t>(categories) * series, 0.0);
    data.m_RowLabels.assign(categories, CString());
    data.m_ColLabels.assign(series, CString());
    data.m_Colors.assign(series, DColorItem(RGB(255, 0, 0), 1));
    // The records come from NewSeriesRecord and carry nFitResult 1, which the row that deletes all
    // the categories finds again in the record that is kept.
    data.m_Series.assign(series, NewSeriesRecord());
    for (int i = 0; i < categories; ++i) {
        data.m_RowLabels[i] = ("C" + std::to_string(i)).c_str();
        for (int j = 0; j < series; ++j)
            data.SetData(i, j, 10 * i + j);
    }
    for (int j = 0; j < series; ++j)
        data.m_ColLabels[j] = ("S" + std::to_string(j)).c_str();
    return data;
}

// The arrays stay in step with the counts (colours but for high-low charts).
void ExpectInStep(const ChartData& d)
{
    EXPECT_EQ(d.m_Values.size(), static_cast<size_t>(d.rows) * d.cols);
    EXPECT_EQ(d.m_RowLabels.size(), static_cast<size_t>(d.rows));
    EXPECT_EQ(d.m_ColLabels.size(), static_cast<size_t>(d.cols));
    EXPECT_EQ(d.m_Series.size(), static_cast<size_t>(d.cols));
    // Deleting series from a high-low chart leaves its colours alone, so their number may differ
    // from cols: one row below ends with 1 series and 3 colours.
    if (d.type != CT_HILO) {
        EXPECT_EQ(d.m_Colors.size(), static_cast<size_t>(d.cols));
    }
}

// `edit` also checks what the operation returns, and `check` sees the table afterwards. Between
// the two, the test makes sure that the arrays fit the counts.
struct EditCase {
    const char* name;
    ChartData before;
    std::function<void(ChartData&)> edit;
    std::function<void(const ChartData&)> check;
};

TEST(ChartTableEdits, Operations)
{
    const EditCase cases[] = {
        { "Add 5 series at 98 adds 2", EditTable(98, 3), [](ChartData& d) { EXPECT_EQ(AddSeries(d, 5), 2); },
            [](const ChartData& d) {
                // The limit is 100 series. Of the 5 asked for only 2 fit on top of 98, and the
                // return value is the number really added.
                EXPECT_EQ(d.cols, 100);
                EXPECT_EQ(d.GetData(2, 97), 20 + 97); // old values stay with their series
                EXPECT_EQ(d.GetData(2, 98), 0.0);
                EXPECT_EQ(d.m_Series[99].nLineWidth, 2);
                EXPECT_EQ(d.m_Series[99].nFitResult, 0);
            } },
        { "Insert 199 series at 98 is cut as Add is", EditTable(98, 2),
            [](ChartData& d) { EXPECT_EQ(InsertSeries(d, 1, 199), 2); },
            [](const ChartData& d) { EXPECT_EQ(d.cols, 100); } },
        { "Insert 3 before series 2 of 4 x 4 moves the values on", EditTable(4, 4),
            [](ChartData& d) { InsertSeries(d, 1, 3); },
            [](const ChartData& d) {
                // Three series go in at index 1. Series 0 stays, 1 to 3 are new and hold 0, and
                // the old 1 to 3 move to 4 to 6: the 21 of category 2 is now at series 4. Names
                // move with the values, and a new series gets a default colour.
                EXPECT_EQ(d.cols, 7);
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(d.GetData(i, 0), 10 * i);
                    for (int j = 1; j < 4; ++j)
                        EXPECT_EQ(d.GetData(i, j), 0.0);
                    for (int j = 1; j < 4; ++j)
                        EXPECT_EQ(d.GetData(i, j + 3), 10 * i + j);
                }
                EXPECT_EQ(d.m_ColLabels[4], "S1");
                EXPECT_EQ(d.m_Colors[1], DColorItem());
            } },
        { "Insert 2 categories before the second", EditTable(3, 3),
            [](ChartData& d) { InsertCategories(d, 1, 2); },
            [](const ChartData& d) {
                // The old category 1 moves to index 3 with its label and values, so its 12 for
                // series 2 is found there, and the new index 1 holds 0.
                EXPECT_EQ(d.rows, 5);
                EXPECT_EQ(d.m_RowLabels[3], "C1");
                EXPECT_EQ(d.GetData(3, 2), 12);
                EXPECT_EQ(d.GetData(1, 2), 0.0);
            } },
        { "Add categories up to 100", EditTable(2, 99),
            [](ChartData& d) { EXPECT_EQ(AddCategories(d, 5), 1); },
            [](const ChartData& d) {
                EXPECT_EQ(d.rows, 100);
                // Category 98 was the last one before the edit, and its value 10 * 98 + 1 = 981
                // must stay in place.
                EXPECT_EQ(d.GetData(98, 1), 981);
            } },
        { "Deleting every category leaves 1 x 1 holding 0", EditTable(4, 4),
            [](ChartData& d) { EXPECT_TRUE(DeleteCategories(d, 0, 3)); },
            [](const ChartData& d) {
                // The table cannot become empty. Deleting all the categories also cuts the series
                // down to one, which keeps its name and record while its value becomes 0.
                EXPECT_EQ(d.rows, 1);
                EXPECT_EQ(d.cols, 1);
                EXPECT_EQ(d.GetData(0, 0), 0.0);
                EXPECT_EQ(d.m_ColLabels[0], "S0");
                EXPECT_EQ(d.m_Series[0].nFitResult, 1); // kept from the first record
            } },
        { "Deleting every series leaves 1 x 1 with a fitted record", EditTable(3, 2),
            [](ChartData& d) {
                // Set to 0 first, so that the 1 found afterwards must come from a fresh record and
                // not from the old one.
                d.m_Series[0].nFitResult = 0;
                EXPECT_TRUE(DeleteSeries(d, 0, 2));
            },
            [](const ChartData& d) {
                EXPECT_EQ(d.rows, 1);
                EXPECT_EQ(d.m_RowLabels[0], "C0");
                EXPECT_EQ(d.m_Series[0].nFitResult, 1);
            } },
        { "Deleting series 2 to 3 of 4", EditTable(4, 2), [](ChartData& d) { DeleteSeries(d, 1, 2); },
            [](const ChartData& d) {
                // Both ends of the range are deleted: indexes 1 and 2 go, and S3 moves to index 1
                // with its value 13 for category 1.
                EXPECT_EQ(d.cols, 2);
                EXPECT_EQ(d.GetData(1, 1), 13);
                EXPECT_EQ(d.m_ColLabels[1], "S3");
            } },
        { "Deleting every high-low series keeps the first", EditTable(3, 4, CT_HILO),
            [](ChartData& d) { EXPECT_FALSE(DeleteSeries(d, 0, 2)); },
            [](const ChartData& d) {
                // False does not mean that nothing happened: two of the three series are gone. The
                // first one is kept with its values, such as 30 for category 3, where other chart
                // types end up with a single 0.
                EXPECT_EQ(d.cols, 1);
                EXPECT_EQ(d.GetData(3, 0), 30);
                EXPECT_EQ(d.m_Colors.size(), 3u); // high-low colours are left as they are
            } },
        { "A high-low chart with 2 categories gets 4 of 0", EditTable(2, 2, CT_HILO),
            [](ChartData& d) { EXPECT_TRUE(ApplyHiLoMinimum(d)); },
            [](const ChartData& d) {
                // Reaching the minimum of 4 categories clears the table: the old values, such as
                // the 11 at category 1 and series 1, are not carried over.
                EXPECT_EQ(d.rows, 4);
                for (const double v : d.m_Values)
                    EXPECT_EQ(v, 0.0);
            } },
        { "A new table of 3 series by 2 categories", EditTable(4, 4),
            [](ChartData& d) { MakeNewTable(d, 3, 2, "Default"); },
            [](const ChartData& d) {
                EXPECT_EQ(d.cols, 3);
                EXPECT_EQ(d.rows, 2);
                EXPECT_EQ(d.GetData(1, 2), 0.0);
                EXPECT_EQ(static_cast<COLORREF>(d.m_Colors[2]), RGB(0x88, 0x88, 0x88));
                EXPECT_EQ(d.m_Colors[2].m_strLibrary, "Default");
                EXPECT_EQ(d.m_RowLabels[1], "C1");
            } },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are const and the operations change the table in place, so each one works on a
        // copy.
        ChartData data = c.before;
        c.edit(data);
        ExpectInStep(data);
        c.check(data);
    }
}

TEST(ChartTableEdits, ATableOutOfStepWithItsCountsIsSquaredFirst)
{
    ChartData data = EditTable(3, 3);
    // Nine values are cut to two and the series names are dropped while the counts still say 3 by
    // 3. InsertSeries has to fill the arrays up to the counts before it moves anything.
    data.m_Values.resize(2); // a model a host left short
    data.m_ColLabels.clear();
    InsertSeries(data, 1, 1);
    ExpectInStep(data);
    // Values are stored category by category, so the two that were left are 0 and 1 of category 0.
    // The 1 belonged to series 1 and moves to series 2 by the insertion.
    EXPECT_EQ(data.GetData(0, 2), 1);
    // The range from 5 to 9 lies wholly past the 3 categories, so the call returns false and the
    // count stays.
    EXPECT_FALSE(DeleteCategories(data, 5, 9)); // nothing there
    EXPECT_EQ(data.rows, 3);
}

TEST(ChartTableEdits, CellTextsReadAsFiniteNumbersInTheCLocale)
{
    // A host that set a comma locale changes nothing.
    const char* host = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Reading {
        const char* text;
        bool read;
        double value;
    };
    // An empty cell reads as 0 and a leading space is allowed, but anything left after the number,
    // even a space, refuses the text. Hexadecimal forms, inf and nan are refused although strtod
    // would take them. Size counts as well: 1e15 is read with either sign, while 1e16 is refused
    // although a double holds it.
    constexpr Reading kReadings[] = {
        { "12.5", true, 12.5 },
        { "", true, 0.0 },
        { "-3", true, -3.0 },
        { " 7", true, 7.0 },
        { "1e15", true, 1e15 },
        { "-1e15", true, -1e15 },
        { "0x1p2", false, 0 },
        { "12,5", false, 0 },
        { "10 ", false, 0 },
        { "abc", false, 0 },
        { "-", false, 0 },
        { "inf", false, 0 },
        { "-inf", false, 0 },
        { "nan", false, 0 },
        { "1e999", false, 0 },
        { "0x1p2000", false, 0 },
        { "1e16", false, 0 },
    };
    for (const Reading& r : kReadings) {
        SCOPED_TRACE(r.text);
        const std::optional<double> value = ReadCellValue(r.text);
        // Asserted because the next lines read the optional's value, which exists only for a text
        // that was accepted.
        ASSERT_EQ(value.has_value(), r.read);
        if (r.read) {
            EXPECT_EQ(*value, r.value);
        }
    }
    // The locale belongs to the whole process, so it is set back to "C", the one a C program
    // starts with, and only if the change above succeeded.
    if (host)
        std::setlocale(LC_NUMERIC, "C");

    // Labels are cut to 25 characters, and a shorter one comes back unchanged.
    EXPECT_EQ(CutLabel(std::string(10000, 'x')), CString(std::string(25, 'x').c_str()));
    EXPECT_EQ(CutLabel("Short"), "Short");
}

} // namespace
