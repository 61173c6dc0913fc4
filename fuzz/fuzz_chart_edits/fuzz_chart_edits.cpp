// Runs a program of the chart properties dialog's edits, decoded from the input, on the
// dialog's working model (no window, no modal loop) and on a grid that mirrors the data page's:
// cell commits of arbitrary text, adding, inserting and deleting series and categories, new
// tables, the high-low minimum, axis-box texts and type choices. Each step ends with the
// dialog's Refresh and a drawing of the preview into a small bitmap; the grid is painted too.
#include <jvchart/Chart.h>
#include <jvchart/ChartPropDlg.h>

#include "dialogs/ChartTableEdits.h"
#include "GridModel.h"
#include "GridPaint.h"
#include "dialogs/NumberText.h"

#include <pravane/gdi/Guards.h>
#include <pravane/grid/Grid.h>

#include <FuzzInput.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kMaxSteps = 48;
constexpr SIZE kGridArea { 160, 120 };

enum Step : uint8_t {
    CommitCell,
    AddCategories,
    AddSeries,
    InsertCategories,
    InsertSeries,
    DeleteCategories,
    DeleteSeries,
    NewTable,
    HiLoMinimum,
    AxisText,
    ChooseType,
    StepCount,
};

std::string TakeText(fuzz::FuzzInput& in)
{
    const std::span<const uint8_t> bytes = in.TakeBytes(in.TakeByte() % 40);
    return std::string(bytes.begin(), bytes.end());
}

// The grid follows the model's size and shows the committed cells, as the data page's does.
void SizeGrid(outside::GridModel& grid, const ChartData& data)
{
    grid.SetRows(std::min(data.cols + 1, outside::kGridMaxCount));
    grid.SetCols(std::min(data.rows + 1, outside::kGridMaxCount));
}

void Commit(fuzz::FuzzInput& in, ChartData& data, outside::GridModel& grid)
{
    const int row = in.TakeByte() % grid.Rows();
    const int col = in.TakeByte() % grid.Cols();
    const std::string text = TakeText(in);
    if (row == 0 && col == 0)
        return; // the corner holds nothing
    const int p = row - 1, q = col - 1;
    if (p < 0 || q < 0) {
        const CString label = jvchart::CutLabel(text);
        std::vector<CString>& labels = p < 0 ? data.m_RowLabels : data.m_ColLabels;
        const size_t index = static_cast<size_t>(p < 0 ? q : p);
        if (index < labels.size())
            labels[index] = label;
        grid.SetText({ row, col }, static_cast<LPCTSTR>(label));
    } else if (const std::optional<double> value = jvchart::ReadCellValue(text)) {
        data.SetData(q, p, *value);
        grid.SetText({ row, col }, text);
    }
}

void SetAxisText(fuzz::FuzzInput& in, ChartData& data)
{
    const jvchart::AxisPairMember& pair = jvchart::kAxisPairs[in.TakeByte() % 9];
    const std::string text = TakeText(in);
    // As the axes page: the flag is set, and the value only when the text reads.
    data.*pair.flag = 1;
    if (const std::optional<double> value = jvchart::ReadTypedNumber(text))
        data.*pair.value = *value;
}

void ChooseTypeOf(fuzz::FuzzInput& in, ChartData& data)
{
    const auto type = static_cast<DCHARTTYPE>(in.TakeByte() % jvchart::kChartTypeCount);
    const int subtype = static_cast<int>(in.TakeU32() % 4096);
    data.type = type;
    data.grtp = jvchart::SubtypeBelongs(type, subtype) ? subtype : jvchart::DefaultSubtype(type);
}

void Run(fuzz::FuzzInput& in)
{
    DChartPropDlg sheet(nullptr);
    ChartData& data = sheet.GetWorkingModel();
    outside::GridModel grid;
    SizeGrid(grid, data);
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), kGridArea.cx, kGridArea.cy));
    const gdi::ScopedSelect selection(dc.Get(), bitmap.Get());

    for (int step = 0; step < kMaxSteps && !in.Rest().empty(); ++step) {
        const int a = in.TakeByte(), b = in.TakeByte();
        switch (in.TakeByte() % StepCount) {
        case CommitCell:
            Commit(in, data, grid);
            break;
        case AddCategories:
            jvchart::AddCategories(data, a);
            break;
        case AddSeries:
            jvchart::AddSeries(data, a);
            break;
        case InsertCategories:
            jvchart::InsertCategories(data, a, b);
            break;
        case InsertSeries:
            jvchart::InsertSeries(data, a, b);
            break;
        case DeleteCategories:
            jvchart::DeleteCategories(data, a, b);
            break;
        case DeleteSeries:
            jvchart::DeleteSeries(data, a, b);
            break;
        case NewTable:
            jvchart::MakeNewTable(data, a, b, "Default");
            break;
        case HiLoMinimum:
            jvchart::ApplyHiLoMinimum(data);
            break;
        case AxisText:
            SetAxisText(in, data);
            break;
        default:
            ChooseTypeOf(in, data);
            break;
        }
        SizeGrid(grid, data);
        sheet.Refresh();
        const std::unique_ptr<CBitmap> picture(sheet.GetPreview().GetChartBitmap(nullptr, 48, 36));
        outside::PaintGrid(dc.Get(), grid, kGridArea, outside::GridFocus::With);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    Run(in);
    return 0;
}
