// The axes and pie pages as the properties dialog holds them: each reaches the dialog through a
// DChartPageHost of its own, and the pie page also paints the dialog's preview of a pie chart.
#pragma once

#include <classlib/Dialog.h>

#include <memory>

class DChartPropDlg;

namespace jvchart {

std::unique_ptr<CDialog> MakeAxesSheetPage(DChartPropDlg* pSheet);
std::unique_ptr<CDialog> MakePieSheetPage(DChartPropDlg* pSheet);

} // namespace jvchart
