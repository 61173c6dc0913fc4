// What one drawing of a bar chart works from.
#include "BarFrame.h"

#include "BarLayoutRects.h"

#include <jv32/Drawing.h>
#include <jvchart/ChartEngine.h>
#include <windows.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace jvchart {

namespace {

// Values beyond this are held at it, so that rounding the scale up never overflows to infinity.
constexpr double kLargestValue = 1e300;

} // namespace

// The chart is held by reference and must outlive the frame. Shifts and series count are copied,
// so adjusting them here leaves the settings untouched.
BarFrame::BarFrame(BarChart& chart, HDC hdc)
    : m_chart(chart)
    , m_hdc(hdc)
    , m_metafile(IsMetafileDC(hdc) != 0)
    , m_shiftX(chart.m_pSettings->shfx)
    , m_shiftY(chart.m_pSettings->shfy)
    , m_seriesCount(chart.m_pSize->nCols)
{
    // In a flat chart a stored shift of 50 means no depth: 70 becomes 20 and 30 becomes -20.
    if (!Is3D()) {
        m_shiftX -= 50;
        m_shiftY -= 50;
    }
    if (IsMultiple())
        m_shiftY -= m_shiftY / 2;
}

bool BarFrame::Is3D() const
{
    return Kind() == k3DBar;
}
bool BarFrame::IsPercent() const
{
    return Kind() == kPercentBar;
}
bool BarFrame::IsClustered() const
{
    return Kind() == kClusteredBar;
}
bool BarFrame::IsMultiple() const
{
    return Kind() == kMultipleBar;
}

BarDirection BarFrame::Direction() const
{
    return Settings().horz != 0 ? BarDirection::Horizontal : BarDirection::Vertical;
}

// Sets both ends of the range, so a loop from FirstSeries to SeriesCount visits this one only.
// From then on SeriesCount returns an index, not a number of series.
void BarFrame::ShowOnlySeries(int index)
{
    m_firstSeries = index;
    m_seriesCount = index;
}

int BarFrame::Categories() const
{
    return m_chart.m_pSize->nRows;
}

double BarFrame::Value(int series, int category) const
{
    // A missing value has no bar, as 0 has none.
    const double value = m_chart.GetValue(series, category);
    // NaN has to be caught before the clamp, which would let it through; infinities are left to
    // the clamp.
    if (std::isnan(value) || value == kMissingValue)
        return 0;
    return std::clamp(value, -kLargestValue, kLargestValue);
}

// Adds positive and negative values separately, under a single lock of the value block instead of
// a GetValue call for each series.
BarFrame::Sums BarFrame::CategorySums(int category) const
{
    Sums sums;
    const CHARTSIZE& size = *m_chart.m_pSize;
    kernel::GlobalLockGuard lock(size.hValues);
    // A failed lock or a category out of range gives the initial sums.
    if (!lock || category < 1 || category > size.nRows)
        return sums;
    const double* values = lock.As<double>();
    // Values lie series by series: with 4 rows, series 3 of category 2 is at index 2 * 4 + 1 = 9.
    for (int series = FirstSeries(); series <= SeriesCount(); ++series) {
        double value
            = values[static_cast<size_t>(series - 1) * static_cast<size_t>(size.nRows) + (category - 1)];
        if (std::isnan(value) || value == kMissingValue)
            continue;
        value = std::clamp(value, -kLargestValue, kLargestValue);
        (value >= 0 ? sums.positive : sums.negative) += value;
    }
    return sums;
}

std::string BarFrame::CategoryLabel(int category) const
{
    char text[kLabelSlot] = {};
    m_chart.GetCategoryLabel(category, text);
    // The bounded length also holds for a label that fills the whole slot without a terminator.
    return std::string(text, strnlen(text, sizeof text));
}

std::string BarFrame::SeriesLabel(int series) const
{
    char text[kLabelSlot] = {};
    m_chart.GetSeriesLabel(series, text);
    return std::string(text, strnlen(text, sizeof text));
}

WaitCursor::WaitCursor()
    : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT)))
{
}

// Runs when an exception leaves the drawing too, so the wait cursor does not stay behind.
WaitCursor::~WaitCursor()
{
    SetCursor(m_previous);
}

// The result indexes the four-entry size tables of the fonts, so the limits must match their
// length.
int LabelSizeCode(int size)
{
    return std::clamp(size, 0, 3);
}
int GridStyleCode(int style)
{
    return std::clamp(style, 0, 3);
}

} // namespace jvchart
