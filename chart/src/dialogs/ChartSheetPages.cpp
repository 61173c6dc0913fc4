// The properties dialog's page slots and the pages that fill them.
#include "ChartSheetPages.h"

#include "ChartBarStylePage.h"
#include "ChartHiLoStylePage.h"
#include "ChartTypePage.h"
#include "SheetStylePages.h"

#include <jvchart/ChartDataPage.h>
#include <jvchart/ChartPropDlg.h>

namespace jvchart {

// Turns a page number of the properties dialog into a new page object owned by the caller, with
// null for a number that no case names; the axes and pie pages come from factories of their own,
// and DChartTypePage keeps pSheet as a raw pointer, so the sheet must outlive it.
std::unique_ptr<CDialog> MakeSheetPage(int nPage, DChartPropDlg* pSheet)
{
    switch (nPage) {
    case DChartPropDlg::PageType:
        return std::make_unique<DChartTypePage>(pSheet);
    case DChartPropDlg::PageBarStyle:
        return std::make_unique<DChartBarStylePage>(pSheet);
    case DChartPropDlg::PageData:
        return std::make_unique<DChartDataPage>(pSheet);
    case DChartPropDlg::PageHiLoStyle:
        return std::make_unique<DChartHiLoStylePage>(pSheet);
    case DChartPropDlg::PageAxes:
        return MakeAxesSheetPage(pSheet);
    case DChartPropDlg::PagePie:
        return MakePieSheetPage(pSheet);
    default:
        return nullptr;
    }
}

} // namespace jvchart
