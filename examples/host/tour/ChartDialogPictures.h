// Pictures of the chart dialogs: the properties dialog on the Style tab of a line and of a pie
// chart, the series dialog its axes page opens, and the colours dialog.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// "chart-properties-axes.png", "chart-properties-pie.png", "chart-series.png" and
// "chart-colors.png", each dialog cancelled after its picture.
void TakeChartDialogPictures(HWND owner, const std::filesystem::path& folder, TourResult& result);

} // namespace host
