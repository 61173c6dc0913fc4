// The chart model: its defaults, sample data, copying and the value table.
#include <jvchart/ChartData.h>

#include "ChartIds.h"
#include "base/LibraryModule.h"
#include "NewPieModel.h"

#include <algorithm>
#include <cstddef>

namespace {

// Keeps a chart's counts, settings, labels, colours and pie parts beside a flat table of values
// stored row after row. A new chart starts with a 4 by 4 sample, and its pies are built from that
// sample. Cells are found through the column count and checked against the table's real length, so
// counts and table may differ for a while without a stray access. Assignment brings the table and
// the series records back in line with the counts.
constexpr int kSampleRows = 4;
constexpr int kSampleCols = 4;
// Category after category, series by series.
constexpr double kSampleValues[kSampleRows * kSampleCols] = {
    12.3, 10.8, 9.5, 9.4, //
    1.5, 8.7, 8.3, 6.3, //
    10.8, 8.9, 8.8, 9.3, //
    10.0, 8.4, 10.2, 17.3, //
};
constexpr int kSampleColors[kSampleCols][3]
    = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 } };

// Negative counts become 0 before the cast, which would otherwise turn -1 into a huge size.
// Widening before multiplying keeps the product out of int range limits.
size_t TableSize(int rows, int cols)
{
    return static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(std::max(cols, 0));
}

} // namespace

ChartData::ChartData()
    : type(CT_BAR)
    , cols(kSampleCols)
    , rows(kSampleRows)
    , m_RowLabels(kSampleRows)
    , m_ColLabels(kSampleCols)
    , m_Values(TableSize(kSampleRows, kSampleCols), 0.0)
    , m_Colors(kSampleCols)
    , m_Series(kSampleCols, jvchart::NewSeriesRecord())
    , m_HiLoSettings {}
    , m_nPies(kSampleRows)
    , m_nSectors(kSampleRows * kSampleCols)
    , shfx(30)
    , shfy(80)
    , bwdt(50)
    , m_Background(255, 255, 255)
    , grtp(0)
    , tgrk(3)
    , tgrx(3)
    , tgy2(3)
    , b3dt(0)
    , serf(2)
    , vy1f(2)
    , vy2f(2)
    , horz(0)
    , simm(0)
    , xmnr(0)
    , y1mn(0)
    , y2mn(0)
    , xtic(1)
    , y1tc(1)
    , y2tc(1)
    , xbst(0)
    , xfst(0.0)
    , y1bs(0)
    , y1fs(0.0)
    , y2bs(0)
    , y2fs(0.0)
    , xbmi(0)
    , xfmi(0.0)
    , y1bi(0)
    , y1fi(0.0)
    , y2bi(0)
    , y2fi(0.0)
    , xbmx(0)
    , xfmx(0.0)
    , y1bx(0)
    , y1fx(0.0)
    , y2bx(0)
    , y2fx(0.0)
{
    const CString face = jvchart::g_module.String(IDS_CHART_DEFAULT_FACE);
    m_PieSettings = jvchart::NewPieSettings(rows, cols, face);
    // The names are looked up by adding the index to the first id, so the four series ids must
    // stay consecutive; the category ids below follow the same rule.
    for (int col = 0; col < cols; ++col)
        m_ColLabels[col] = jvchart::g_module.String(IDS_CHART_SERIES_1 + col);
    for (int row = 0; row < rows; ++row)
        m_RowLabels[row] = jvchart::g_module.String(IDS_CHART_CATEGORY_A + row);
    std::copy(std::begin(kSampleValues), std::end(kSampleValues), m_Values.begin());
    for (int col = 0; col < cols; ++col)
        m_Colors[col] = DColorItem(kSampleColors[col][0], kSampleColors[col][1], kSampleColors[col][2]);
    // The pie settings are not linked, so there is one pie per category.
    m_Pies = jvchart::NewPies(m_nPies);
    // Comes last because it takes the pie settings and the filled table; 4 pies of 4 sectors make
    // the 16 counted in m_nSectors.
    m_Sectors = jvchart::NewSectors(m_PieSettings, m_nPies, m_nSectors, rows, m_Values);
}

// Copies each vector at its own length, whereas assignment cuts or pads the table and series
// records to the counts.
ChartData::ChartData(const ChartData& other) = default;

ChartData::~ChartData() = default;

// Members are listed by hand, so a new one must be added here or assignment silently leaves its
// old value.
ChartData& ChartData::operator=(const ChartData& other)
{
    // Assigning a vector from its own iterators is undefined, so self-assignment must stop here.
    if (this == &other)
        return *this;
    type = other.type;
    rows = other.rows;
    cols = other.cols;
    m_Background = other.m_Background;
    // The table and the series records follow the counts; whatever the source lacks starts
    // as a zero value or a new series record.
    m_Values.assign(other.m_Values.begin(),
        other.m_Values.begin()
            + static_cast<std::ptrdiff_t>(std::min(other.m_Values.size(), TableSize(rows, cols))));
    // With 3 rows and 2 columns, a source of 4 values gains two zeros, and one of 10 keeps its
    // first 6.
    m_Values.resize(TableSize(rows, cols), 0.0);
    m_RowLabels = other.m_RowLabels;
    m_ColLabels = other.m_ColLabels;
    m_Colors = other.m_Colors;
    const size_t seriesCount = TableSize(1, cols);
    m_Series.assign(other.m_Series.begin(),
        other.m_Series.begin() + static_cast<std::ptrdiff_t>(std::min(other.m_Series.size(), seriesCount)));
    m_Series.resize(seriesCount, jvchart::NewSeriesRecord());
    m_HiLoSettings = other.m_HiLoSettings;
    m_PieSettings = other.m_PieSettings;
    m_nPies = other.m_nPies;
    m_nSectors = other.m_nSectors;
    m_Pies = other.m_Pies;
    m_Sectors = other.m_Sectors;
    shfx = other.shfx;
    shfy = other.shfy;
    bwdt = other.bwdt;
    grtp = other.grtp;
    b3dt = other.b3dt;
    horz = other.horz;
    simm = other.simm;
    tgrk = other.tgrk;
    tgrx = other.tgrx;
    tgy2 = other.tgy2;
    serf = other.serf;
    vy1f = other.vy1f;
    vy2f = other.vy2f;
    xmnr = other.xmnr;
    y1mn = other.y1mn;
    y2mn = other.y2mn;
    xtic = other.xtic;
    y1tc = other.y1tc;
    y2tc = other.y2tc;
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        this->*pair.flag = other.*pair.flag;
        this->*pair.value = other.*pair.value;
    }
    return *this;
}

// Changes the length only: rows, cols and the position of existing values stay as they are.
void ChartData::ResizeData(int newRows, int newCols)
{
    m_Values.resize(TableSize(newRows, newCols), 0.0);
}

// Row 2, column 1 of a 4-column table is index 9. A column past the end is refused because it
// would land in the next row; the row is limited only by the table's length.
void ChartData::SetData(int row, int col, double value)
{
    if (row < 0 || col < 0 || col >= cols)
        return;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
    if (at < m_Values.size())
        m_Values[at] = value;
}

// Cells outside the table read as 0.0, so saving can walk all rows and columns even when the table
// is short.
double ChartData::GetData(int row, int col) const
{
    if (row < 0 || col < 0 || col >= cols)
        return 0.0;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
    return at < m_Values.size() ? m_Values[at] : 0.0;
}

// A series without a stored colour gets a default item, so the saved forms still hold one colour
// per series.
DColorItem ChartData::SeriesColor(int col) const
{
    if (col >= 0 && static_cast<size_t>(col) < m_Colors.size())
        return m_Colors[col];
    return DColorItem();
}
