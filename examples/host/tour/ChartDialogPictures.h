// Pictures of the chart dialogs: the properties dialog on the Style tab of a line and of a pie
// chart, the series dialog its axes page opens, the colours dialog, and the data tab of a bar and
// of a high-low chart with the count and new-table dialogs of its buttons.
#pragma once

#include "HostTour.h"

#include <windows.h>

namespace host {

// "chart-properties-axes.png", "chart-series.png", "chart-properties-pie.png", "chart-colors.png",
// "chart-properties-data.png" (the editor on a cell), "chart-count.png", "chart-new-table.png"
// and "chart-properties-data-hilo.png", each dialog cancelled after its picture.
void TakeChartDialogPictures(HWND owner, const std::filesystem::path& folder, TourResult& result);

} // namespace host
