/*
 * Adapts the axes and pie pages to the properties dialog by giving each a host object that
 * forwards to the dialog. The host lives inside the page object, as a base built ahead of the page
 * class, so the pointer handed to the page is valid during construction and until the page is
 * gone. The factories return each page as a plain CDialog owned by the caller.
 */
#include "SheetStylePages.h"

#include "ChartDialogIds.h"
#include "ChartSheetPages.h"

#include <jvchart/ChartAxesPage.h>
#include <jvchart/ChartPageHost.h>
#include <jvchart/ChartPiePage.h>
#include <jvchart/ChartPropDlg.h>

namespace jvchart {

namespace {

// Holds no state but the dialog pointer, which it uses without a null check, so the dialog must
// outlive the page.
class SheetPageHost final : public DChartPageHost {
public:
    explicit SheetPageHost(DChartPropDlg* pSheet)
        : m_sheet(pSheet)
    {
    }
    ChartData& WorkingModel() override { return m_sheet->GetWorkingModel(); }
    DChart& PreviewChart() override { return m_sheet->GetPreview(); }
    void Refresh() override { m_sheet->Refresh(); }
    BOOL IsPreviewShown() const override
    {
        return m_sheet->IsDlgButtonChecked(IDC_CHART_PREVIEW) == BST_CHECKED;
    }
    CWnd* HostWindow() override { return m_sheet; }

private:
    DChartPropDlg* m_sheet; // the dialog that owns the page
};

// Made before the page, which keeps a pointer to it.
struct SheetHostHolder {
    explicit SheetHostHolder(DChartPropDlg* pSheet)
        : m_sheetHost(pSheet)
    {
    }
    SheetPageHost m_sheetHost;
};

// The holder has to stay the first base: bases are built in declaration order, whatever the order
// of the initialisers.
class SheetAxesPage final : private SheetHostHolder, public DChartAxesPage {
public:
    explicit SheetAxesPage(DChartPropDlg* pSheet)
        : SheetHostHolder(pSheet)
        , DChartAxesPage(&m_sheetHost)
    {
    }
};

class SheetPiePage final : private SheetHostHolder, public DChartPiePage, public PiePreviewPainter {
public:
    explicit SheetPiePage(DChartPropDlg* pSheet)
        : SheetHostHolder(pSheet)
        , DChartPiePage(&m_sheetHost)
    {
    }
    void PaintPreview(CDC* pDC, const CRect& area) override
    {
        // The page's own PaintPreview takes a pointer to a modifiable rectangle, so it gets a copy
        // and the caller's area stays as it was.
        CRect rect = area;
        DChartPiePage::PaintPreview(pDC, &rect);
    }
};

} // namespace

std::unique_ptr<CDialog> MakeAxesSheetPage(DChartPropDlg* pSheet)
{
    return std::make_unique<SheetAxesPage>(pSheet);
}

std::unique_ptr<CDialog> MakePieSheetPage(DChartPropDlg* pSheet)
{
    return std::make_unique<SheetPiePage>(pSheet);
}

} // namespace jvchart
