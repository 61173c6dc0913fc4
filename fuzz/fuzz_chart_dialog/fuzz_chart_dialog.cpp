// Runs a program of edits decoded from the input through the chart properties dialog's windows,
// the dialog open modeless over the default chart of a type: radios of the type and style pages,
// trackbars, cell commits through the data page's editor and grid, the data page's buttons and
// axis-box texts. Each edit ends with the dialog's Refresh; the input ends with the preview drawn
// into a small bitmap (a state met in the middle of an input is the end of a shorter one). The
// count and new-table dialogs are answered by a script with counts from the input.
// One dialog per chart type is kept across inputs and hidden, so that no input pays for making
// or painting its windows. (fuzz_chart_edits runs the same edits on the model and a grid model,
// without windows.)
#include <jvchart/Chart.h>
#include <jvchart/ChartDataPage.h>
#include <jvchart/ChartPropDlg.h>

#include "ChartDataIds.h"
#include "ChartDialogIds.h"
#include "ChartPageIds.h"
#include "dialogs/ChartTableEdits.h"

#include <FuzzInput.h>
#include <classlib/Afx.h>
#include <pravane/grid/Grid.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// g++ says so through __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KEPT_SHEETS_IGNORED_BY_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEPT_SHEETS_IGNORED_BY_LEAK_CHECK 1
#endif
#endif
#if KEPT_SHEETS_IGNORED_BY_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kMaxEdits = 32;
constexpr size_t kMaxText = 64;
constexpr int kMaxCount = 16; // rows or columns one button press adds
constexpr int kMaxCells = 160; // cells of the grid no press takes the table past
constexpr int kMaxNewSide = 11; // series and categories of a new table, its grid within kMaxCells
static_assert((kMaxNewSide + 1) * (kMaxNewSide + 1) <= kMaxCells);
constexpr int kAxisBoxes[] = { IDC_AXES_STEP_X, IDC_AXES_STEP_Y1, IDC_AXES_STEP_Y2, IDC_AXES_MAX_Y1,
    IDC_AXES_MAX_Y2, IDC_AXES_MIN_Y1, IDC_AXES_MIN_Y2, IDC_AXES_MINOR_X, IDC_AXES_MINOR_Y1 };
constexpr int kStyleRadios[]
    = { IDC_BAR_LABEL_X_FIRST, IDC_BAR_GRID_Y_FIRST + 3, IDC_HILO_LABEL_Z_FIRST, IDC_HILO_GRID_Z_FIRST + 3,
          IDC_HILO_LABEL_X_FIRST, IDC_HILO_GRID_Y_FIRST + 3, IDC_HILO_SHOW_DEPTH, IDC_HILO_FULL_ROTATION };

HWND Item(DChartPropDlg& sheet, int page, int id)
{
    CDialog* dialog = sheet.GetPage(page);
    return dialog ? ::GetDlgItem(dialog->m_hWnd, id) : nullptr;
}

void Notify(HWND control, WORD code)
{
    if (control)
        SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
            reinterpret_cast<LPARAM>(control));
}

std::string TakeText(fuzz::FuzzInput& in)
{
    const auto bytes = in.TakeBytes(in.TakeByte() % kMaxText);
    return std::string(bytes.begin(), bytes.end());
}

// A control of the dialog's style pages: radios by a byte, the bar page's or the high-low page's.
void PressStyle(DChartPropDlg& sheet, uint8_t which)
{
    const int id = kStyleRadios[which % std::size(kStyleRadios)] + (which >> 4) % 4;
    for (int page : { DChartPropDlg::PageBarStyle, DChartPropDlg::PageHiLoStyle })
        if (HWND button = Item(sheet, page, id))
            SendMessageA(button, BM_CLICK, 0, 0);
}

void MoveTrackbar(DChartPropDlg& sheet, uint8_t which, uint8_t pos)
{
    constexpr int kSliders[] = { IDC_CHART_SHIFT_X, IDC_CHART_SHIFT_Y, IDC_CHART_BAR_WIDTH };
    const int id = kSliders[which % 3];
    const HWND slider = ::GetDlgItem(sheet.m_hWnd, id);
    SendMessageA(slider, TBM_SETPOS, TRUE, pos % 101);
    SendMessageA(sheet.m_hWnd, id == IDC_CHART_SHIFT_Y ? WM_VSCROLL : WM_HSCROLL,
        MAKEWPARAM(TB_THUMBPOSITION, pos % 101), reinterpret_cast<LPARAM>(slider));
}

DChartDataPage* DataPage(DChartPropDlg& sheet)
{
    auto* page = dynamic_cast<DChartDataPage*>(sheet.GetPage(DChartPropDlg::PageData));
    return page && page->GetGrid().Wnd() ? page : nullptr;
}

// The editor over a cell of the grid, given a text and committed. The cell is one the grid has
// (the fixed row and column included): it refuses any other with an exception, as it should.
void CommitCell(DChartPropDlg& sheet, uint8_t row, uint8_t col, const std::string& text)
{
    DChartDataPage* page = DataPage(sheet);
    if (!page)
        return;
    const DChartDataPage::Grid& grid = page->GetGrid();
    const short rows = grid.GetShort(outside::GridDispRows);
    const short cols = grid.GetShort(outside::GridDispCols);
    if (rows <= 0 || cols <= 0)
        return;
    grid.SetShort(outside::GridDispRow, static_cast<short>(row % rows));
    grid.SetShort(outside::GridDispCol, static_cast<short>(col % cols));
    if (page->GetEditor().m_hWnd)
        page->GetEditor().SetWindowText(text.c_str());
    page->CommitEdit();
}

// How many rows (or columns) a press may add to the grid. Every edit redraws the preview, whose
// cost grows with the table, several milliseconds a pie under the sanitizers: past a few
// hundred cells an input only repeats what smaller tables reach, many times slower. The
// table still grows past its visible part, and to the widths many series get. The dialog's
// speed at scale is the pie page benchmark's to measure.
int RoomToAdd(const DChartDataPage::Grid& grid, bool rows)
{
    const int own = grid.GetShort(rows ? outside::GridDispRows : outside::GridDispCols);
    const int other = grid.GetShort(rows ? outside::GridDispCols : outside::GridDispRows);
    return other > 0 ? kMaxCells / other - own : 0;
}

// A button of the data page; the count or new-table dialog it opens is given a count from
// `count`, cut to what keeps the grid within kMaxCells.
void PressDataButton(DChartPropDlg& sheet, uint8_t which, uint8_t count)
{
    constexpr int kButtons[] = { IDC_DATA_ADD_ROWS, IDC_DATA_ADD_COLUMNS, IDC_DATA_INSERT_ROWS,
        IDC_DATA_INSERT_COLUMNS, IDC_DATA_DELETE_ROW, IDC_DATA_DELETE_COLUMN, IDC_DATA_NEW };
    const int id = kButtons[which % std::size(kButtons)];
    const HWND button = Item(sheet, DChartPropDlg::PageData, id);
    const DChartDataPage* page = DataPage(sheet);
    if (!button || !IsWindowEnabled(button) || !page)
        return;
    const DChartDataPage::Grid& grid = page->GetGrid();
    int n = count % kMaxCount + 1;
    testkit::ModalScript script;
    switch (id) {
    case IDC_DATA_NEW: {
        n = std::min(n, kMaxNewSide);
        script.SetControlText(IDC_NEW_TABLE_ROWS, std::to_string(n))
            .SetControlText(IDC_NEW_TABLE_COLUMNS, std::to_string(n))
            .Click(IDOK);
        break;
    }
    case IDC_DATA_ADD_ROWS:
    case IDC_DATA_INSERT_ROWS:
    case IDC_DATA_ADD_COLUMNS:
    case IDC_DATA_INSERT_COLUMNS:
        n = std::min(n, RoomToAdd(grid, id == IDC_DATA_ADD_ROWS || id == IDC_DATA_INSERT_ROWS));
        if (n <= 0)
            return;
        script.SetControlText(IDC_COUNT_EDIT, std::to_string(n)).Click(IDOK);
        break;
    default:
        break; // the delete buttons ask nothing
    }
    Notify(button, BN_CLICKED);
    testkit::PumpMessages();
}

void TypeAxisBox(DChartPropDlg& sheet, uint8_t which, const std::string& text)
{
    const HWND box = Item(sheet, DChartPropDlg::PageAxes, kAxisBoxes[which % std::size(kAxisBoxes)]);
    if (!box)
        return;
    SetWindowTextA(box, text.c_str());
    Notify(box, CBN_KILLFOCUS);
    Notify(box, EN_KILLFOCUS);
}

void DrawPreview(DChartPropDlg& sheet)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 64, 48);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);
    sheet.GetPreview().DrawG(&dc, CRect(0, 0, 63, 47));
    dc.Detach();
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The dialog of a chart type, opened once and kept across inputs: making its windows anew for
// every input cost most of the run under the sanitizers. Each input starts from the working
// model a new dialog opens with, which the pages then show again, as they do whenever the
// dialog shows one of them. The input itself puts the dialog back, so that what it made is
// freed within it: libFuzzer scans the whole heap for leaks after any input that allocates
// more than it frees, which cost a third of the run when the next input did the freeing.
class KeptSheet {
public:
    explicit KeptSheet(DCHARTTYPE type)
    {
        ChartData model;
        model.type = type;
        model.grtp = jvchart::DefaultSubtype(type);
        m_sheet = std::make_unique<DChartPropDlg>(&model);
        m_sheet->m_nStartTab = DChartPropDlg::TabData;
        if (!m_sheet->Create(DChartPropDlg::IDD))
            std::abort();
        testkit::PumpMessages();
        m_opened = m_sheet->GetWorkingModel();
        Restart();
    }

    DChartPropDlg& Sheet() { return *m_sheet; }

    void Restart()
    {
        // Hidden first, so that what a page keeps when hidden goes to the model being replaced.
        CDialog* data = m_sheet->GetPage(DChartPropDlg::PageData);
        if (data)
            data->ShowWindow(SW_HIDE);
        m_sheet->GetWorkingModel() = m_opened;
        RefillTable();
        // Every page fills itself when shown; all but the data page are hidden again.
        for (int page = 0; page < DChartPropDlg::PageCount; ++page) {
            if (CDialog* dialog = m_sheet->GetPage(page)) {
                dialog->ShowWindow(SW_SHOW);
                if (page != DChartPropDlg::PageData)
                    dialog->ShowWindow(SW_HIDE);
            }
        }
        m_sheet->Refresh();
        DrawPreview(*m_sheet);
        testkit::PumpMessages();
    }

private:
    // The grid still holds the table the last input left, and the page fills it only when the
    // table changes: a first series put into the opened model and deleted through the page's
    // button makes the page size and fill the grid from the opened model, so that each input
    // meets the same grid.
    void RefillTable()
    {
        DChartDataPage* page = DataPage(*m_sheet);
        if (!page)
            return;
        const DChartDataPage::Grid& grid = page->GetGrid();
        if (grid.GetShort(outside::GridDispRows) < 2)
            std::abort(); // no row to select: the page keeps one series at least
        jvchart::InsertSeries(m_sheet->GetWorkingModel(), 0, 1);
        grid.SetShort(outside::GridDispRow, 1);
        grid.SetShort(outside::GridDispCol, 1);
        Notify(Item(*m_sheet, DChartPropDlg::PageData, IDC_DATA_DELETE_ROW), BN_CLICKED);
        const ChartData& model = m_sheet->GetWorkingModel();
        if (model.rows != m_opened.rows || model.cols != m_opened.cols
            || grid.GetShort(outside::GridDispRows) != m_opened.cols + 1
            || grid.GetShort(outside::GridDispCols) != m_opened.rows + 1)
            std::abort(); // the harness no longer starts each input alike
    }

    std::unique_ptr<DChartPropDlg> m_sheet;
    ChartData m_opened;
};

// Makes the dialog of a type, kept open until the process ends: what it holds is no leak,
// and what the windows hold stays reachable through it when the window tables are freed at exit.
KeptSheet* OpenKeptSheet(DCHARTTYPE type)
{
#if KEPT_SHEETS_IGNORED_BY_LEAK_CHECK
    const __lsan::ScopedDisabler keptUntilExit;
#endif
    return new KeptSheet(type);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    const uint8_t type = in.TakeByte() % 4;
    static std::array<KeptSheet*, 4> kept {};
    if (!kept[type])
        kept[type] = OpenKeptSheet(static_cast<DCHARTTYPE>(type));
    DChartPropDlg& sheet = kept[type]->Sheet();

    for (int edit = 0; edit < kMaxEdits && !in.Rest().empty(); ++edit) {
        const uint8_t op = in.TakeByte();
        const uint8_t a = in.TakeByte();
        const uint8_t b = in.TakeByte();
        switch (op % 6) {
        case 0:
            if (HWND radio = Item(sheet, DChartPropDlg::PageType, IDC_CHART_TYPE_FIRST + a % 28))
                SendMessageA(radio, BM_CLICK, 0, 0);
            break;
        case 1:
            PressStyle(sheet, a);
            break;
        case 2:
            MoveTrackbar(sheet, a, b);
            break;
        case 3:
            CommitCell(sheet, a, b, TakeText(in));
            break;
        case 4:
            PressDataButton(sheet, a, b);
            break;
        case 5:
            TypeAxisBox(sheet, a, TakeText(in));
            break;
        }
        sheet.Refresh();
    }
    DrawPreview(sheet);
    testkit::PumpMessages();
    kept[type]->Restart();
    AfxDeleteTempObjects(); // the wrappers a host's idle time frees
    return 0;
}
