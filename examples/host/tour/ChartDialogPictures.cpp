// The chart dialogs of the tour, run as a user runs them and cancelled.
#include "ChartDialogPictures.h"

#include "ChartDataIds.h"
#include "ChartPageIds.h"
#include "TourPart.h"

#include <jvchart/Chart.h>
#include <jvchart/ChartColorsDlg.h>
#include <jvchart/ChartDataPage.h>
#include <jvchart/ChartPropDlg.h>
#include <pravane/grid/Grid.h>

#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

namespace host {

namespace {

// The page of the properties dialog that holds control `id`.
HWND SheetPageHolding(HWND sheet, int id)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return nullptr;
}

// Clicks cell (row, col) of the data page's grid, as a user does to edit it: the editor comes
// over that cell with its text.
void ClickDataCell(HWND page, short row, short col)
{
    const auto* dataPage = dynamic_cast<DChartDataPage*>(CWnd::FromHandlePermanent(page));
    if (!dataPage || !dataPage->GetGrid().Wnd())
        return;
    const DChartDataPage::Grid& grid = dataPage->GetGrid();
    const auto pixels = [](LONG twips) { return static_cast<int>(twips / outside::kGridTwipsPerPixel) + 3; };
    testkit::Click(testkit::MouseButton::Left,
        testkit::ClientPoint(grid.Wnd()->m_hWnd, pixels(grid.GetIndexed(outside::GridDispColPos, col)),
            pixels(grid.GetIndexed(outside::GridDispRowPos, row))));
    testkit::PumpMessages();
}

} // namespace

void TakeChartDialogPictures(HWND owner, const std::filesystem::path& folder, TourResult& result)
{
    TourPart tour(folder, result);

    // A line chart's Style tab is the axes page; its "Data Series ..." button opens the series
    // dialog over it.
    {
        DChart line(CT_LINE);
        testkit::ModalScript script;
        script
            .Then([&](user::ModalLoop& loop) {
                tour.Picture(loop.Window(), "chart-properties-axes.png");
                const HWND page = SheetPageHolding(loop.Window(), IDC_AXES_SERIES);
                tour.Check(page != nullptr, "the line chart's Style tab shows no axes page");
                if (page)
                    PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_AXES_SERIES, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_AXES_SERIES)));
            })
            .Then([&](user::ModalLoop& loop) { tour.Picture(loop.Window(), "chart-series.png"); })
            .Click(IDCANCEL)
            .Click(IDCANCEL);
        tour.Check(line.EditProp(1) == 0, "the line chart's properties dialog did not end on Cancel");
        tour.NoteErrorsOf(script);
    }

    // A pie chart's Style tab is the pie page, a sector of the first pie chosen.
    {
        DChart pie(CT_PIE);
        testkit::ModalScript script;
        script
            .Then([&](user::ModalLoop& loop) {
                const HWND page = SheetPageHolding(loop.Window(), IDC_PIE_TREE);
                tour.Check(page != nullptr, "the pie chart's Style tab shows no pie page");
                if (!page)
                    return;
                const HWND tree = GetDlgItem(page, IDC_PIE_TREE);
                const auto first
                    = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
                const auto sector = reinterpret_cast<HTREEITEM>(
                    SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(first)));
                if (sector)
                    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(sector));
            })
            .Then([&](user::ModalLoop& loop) { tour.Picture(loop.Window(), "chart-properties-pie.png"); })
            .Click(IDCANCEL);
        tour.Check(pie.EditProp(1) == 0, "the pie chart's properties dialog did not end on Cancel");
        tour.NoteErrorsOf(script);
    }

    // The colours of a bar chart of four series.
    {
        const DChart bar;
        DChartColorsDlg colours(bar.m_Data, CWnd::FromHandle(owner));
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop& loop) { tour.Picture(loop.Window(), "chart-colors.png"); })
            .Click(IDCANCEL);
        tour.Check(colours.DoModal() == IDCANCEL, "the colours dialog did not end on Cancel");
        tour.NoteErrorsOf(script);
    }

    // A bar chart's data tab with the editor on a cell; its Add Rows button asks for a count and
    // its New button for the size of a new table.
    {
        DChart bar;
        HWND page = nullptr;
        const auto press = [&page](int button) {
            return [&page, button](user::ModalLoop&) {
                if (page)
                    PostMessageA(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(page, button)));
            };
        };
        testkit::ModalScript script;
        script
            .Then([&](user::ModalLoop& loop) {
                page = SheetPageHolding(loop.Window(), IDC_DATA_GRID);
                tour.Check(page != nullptr, "the bar chart's data tab shows no grid");
                if (!page)
                    return;
                ClickDataCell(page, 2, 3);
                tour.Check(IsWindowVisible(GetDlgItem(page, IDC_DATA_CELL_EDIT)) != FALSE,
                    "a click on a cell of the data page shows no editor");
                tour.Picture(loop.Window(), "chart-properties-data.png");
            })
            .Then(press(IDC_DATA_ADD_ROWS))
            .Then([&](user::ModalLoop& loop) { tour.Picture(loop.Window(), "chart-count.png"); })
            .Click(IDCANCEL)
            .Then(press(IDC_DATA_NEW))
            .Then([&](user::ModalLoop& loop) { tour.Picture(loop.Window(), "chart-new-table.png"); })
            .Click(IDCANCEL)
            .Click(IDCANCEL);
        tour.Check(bar.EditProp(DChartPropDlg::TabData) == 0,
            "the bar chart's properties dialog did not end on Cancel");
        tour.NoteErrorsOf(script);
    }

    // A high-low chart's data tab: its categories are headed High, Low, Close and Depth.
    {
        DChart hilo(CT_HILO);
        testkit::ModalScript script;
        script
            .Then([&](user::ModalLoop& loop) {
                const HWND page = SheetPageHolding(loop.Window(), IDC_DATA_GRID);
                tour.Check(page != nullptr, "the high-low chart's data tab shows no grid");
                if (page)
                    ClickDataCell(page, 1, 2);
                tour.Picture(loop.Window(), "chart-properties-data-hilo.png");
            })
            .Click(IDCANCEL);
        tour.Check(hilo.EditProp(DChartPropDlg::TabData) == 0,
            "the high-low chart's properties dialog did not end on Cancel");
        tour.NoteErrorsOf(script);
    }
    testkit::PumpMessages();
}

} // namespace host
