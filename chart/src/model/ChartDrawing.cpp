// The chart object's drawing: the chart and its legend on a device context, and the chart as a
// bitmap on white.
#include <jvchart/Chart.h>
#include <jvchart/HiLoChart.h>
#include <jvchart/LineChart.h>

#include <classlib/Dc.h>
#include <classlib/Wnd.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ExportBoundary.h>

#include <memory>

// Passes the device context and rectangle on to the engine that matches m_Type, and draws nothing
// when the context is null or that engine does not exist. DrawG covers pie, line, high-low and bar
// charts; DrawL covers line and bar, so a legend call for another type leaves the context
// untouched. GetChartBitmap runs DrawG on a memory context over a white ground and gives the
// finished bitmap to its caller.
void DChart::DrawG(CDC* pDC, CRect rect)
{
    if (!pDC)
        return;
    if (m_Type == CT_PIE && m_pPie) {
        m_pPie->DrawGraph(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom);
        return;
    }
    if (m_Type == CT_LINE && m_pLine) {
        // The engine gets a bare output handle, while a CDC can hold a different handle for
        // attribute queries, so that one is set before the call.
        m_pLine->m_hAttribDC = pDC->m_hAttribDC;
        m_pLine->DrawGraph(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom);
    }
    if (m_Type == CT_HILO && m_pHiLo)
        m_pHiLo->DrawGraph(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom);
    if (m_Type != CT_BAR || !m_pBar)
        return;
    m_pBar->m_hAttribDC = pDC->m_hAttribDC;
    m_pBar->DrawGraph(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom);
}

void DChart::DrawL(CDC* pDC, CRect rect, int fitByHeight)
{
    if (!pDC)
        return;
    if (m_Type == CT_LINE && m_pLine) {
        m_pLine->m_hAttribDC = pDC->m_hAttribDC;
        m_pLine->DrawLegend(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom, fitByHeight);
    }
    if (m_Type != CT_BAR || !m_pBar)
        return;
    m_pBar->m_hAttribDC = pDC->m_hAttribDC;
    m_pBar->DrawLegend(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom, fitByHeight);
}

CBitmap* DChart::GetChartBitmap(CWnd* pWnd, int cx, int cy)
{
    return kernel::ExportBoundary(static_cast<CBitmap*>(nullptr), [&]() -> CBitmap* {
        if (cx <= 0 || cy <= 0)
            return nullptr;
        CClientDC client(pWnd);
        CDC memory;
        auto bitmap = std::make_unique<CBitmap>();
        if (!client.m_hDC || !memory.CreateCompatibleDC(&client)
            || !bitmap->CreateCompatibleBitmap(&client, cx, cy))
            return nullptr;
        {
            // The inner block ends the selection before the bitmap is handed out, since GDI lets a
            // bitmap be selected into one context at a time.
            const gdi::ScopedSelect selection(memory.m_hDC, bitmap->m_hObject);
            const RECT all { 0, 0, cx, cy };
            FillRect(memory.m_hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // A bitmap of 200 by 100 is filled up to 200 and 100 exclusive, while the chart gets
            // 199 and 99, the last column and row.
            DrawG(&memory, CRect(0, 0, cx - 1, cy - 1));
        }
        // Ownership passes to the caller here; on the earlier returns the unique_ptr deletes the
        // bitmap.
        return bitmap.release();
    });
}
