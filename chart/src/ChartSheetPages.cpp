// The properties dialog's page slots and the pages that fill them.
#include "ChartSheetPages.h"

#include "ChartBarStylePage.h"
#include "ChartHiLoStylePage.h"
#include "ChartTypePage.h"

#include <jvchart/ChartDataPage.h>
#include <jvchart/ChartPropDlg.h>

namespace jvchart {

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
    // FIXME: the axes and pie pages join here as they are built.
    default:
        return nullptr;
    }
}

} // namespace jvchart
