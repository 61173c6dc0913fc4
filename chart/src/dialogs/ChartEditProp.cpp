// DChart::EditProp: the properties dialog on a copy of the chart, and the edits taken back on
// OK, with the pie and high-low settings that live in the engines rather than the model.
#include <jvchart/Chart.h>
#include <jvchart/ChartPropDlg.h>

#include "base/LibraryModule.h"

#include <classlib/WinApp.h>

#include <pravane/kernel/ExportBoundary.h>

int DChart::EditProp(int nStartTab)
{
    return kernel::ExportBoundary(0, [&] {
        const auto resources = jvchart::g_module.UseResources();
        DChartPropDlg dialog(&m_Data, AfxGetMainWnd());
        UpdateChartData();
        DChart& preview = dialog.GetPreview();
        if (m_pPie && preview.m_pPie)
            PietoPie(preview.m_pPie.get(), m_pPie.get());
        if (m_pHiLo && preview.m_pHiLo) {
            *preview.m_pHiLo->m_pRecord = m_Data.m_HiLoSettings;
            preview.m_Data.m_HiLoSettings = m_Data.m_HiLoSettings;
        }
        dialog.m_nStartTab = nStartTab;
        if (dialog.DoModal() != IDOK)
            return 0;

        m_Data = dialog.GetWorkingModel();
        UpdateChartData();
        if (m_pPie && preview.m_pPie)
            PietoPie(m_pPie.get(), preview.m_pPie.get());
        if (m_pHiLo && preview.m_pHiLo) {
            *m_pHiLo->m_pRecord = *preview.m_pHiLo->m_pRecord;
            m_Data.m_HiLoSettings = *m_pHiLo->m_pRecord;
        }
        return 1;
    });
}
