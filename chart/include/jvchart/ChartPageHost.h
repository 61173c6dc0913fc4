// DChartPageHost: what the pages of the chart properties dialog and the dialogs they open need
// from the dialog that holds them. The properties dialog implements it; each page keeps a
// pointer to it and writes every change into both models before calling Refresh.
#pragma once

#include <jvchart/Export.h>

#include <win32/WinTypes.h>

class CWnd;
class ChartData;
class DChart;

class JVCHART_API DChartPageHost {
public:
    virtual ~DChartPageHost() = default;

    // The dialog's working copy of the model: what OK hands to the chart.
    virtual ChartData& WorkingModel() = 0;
    // The chart the preview draws; its model follows the working model.
    virtual DChart& PreviewChart() = 0;
    // Pushes the working model into the preview chart and repaints the preview.
    virtual void Refresh() = 0;
    // Whether the dialog's "&Preview" box is checked.
    virtual BOOL IsPreviewShown() const = 0;
    // The window the pages live on, which takes IDOK and IDCANCEL for Enter and Escape.
    virtual CWnd* HostWindow() = 0;
};
