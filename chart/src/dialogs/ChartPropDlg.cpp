// DChartPropDlg: the working model and its preview, the tab control over the pages, the
// trackbars and bar buttons on the dialog itself, and the clipped painting of the preview.
#include <jvchart/ChartPropDlg.h>

#include "ChartDialogIds.h"
#include "ChartSheetPages.h"
#include "ChartTypePage.h"
#include "base/LibraryModule.h"

#include <classlib/DataExchange.h>
#include <classlib/Dc.h>
#include <jv32/Settings.h>
#include <windows.h>

IMPLEMENT_DYNAMIC(DChartPropDlg, CDialog)

namespace {

constexpr char kPositionName[] = "Chart";
constexpr char kHelpTopic[] = "Chart";
constexpr UINT kTabTexts[DChartPropDlg::TabCount]
    = { IDS_CHART_TAB_TYPE, IDS_CHART_TAB_STYLE, IDS_CHART_TAB_DATA };
constexpr UINT kPageTemplates[DChartPropDlg::PageCount] = { IDD_CHART_TYPE_PAGE, IDD_CHART_BAR_STYLE_PAGE,
    IDD_CHART_AXES_PAGE, IDD_CHART_DATA_PAGE, IDD_CHART_PIE_PAGE, IDD_CHART_HILO_STYLE_PAGE };
constexpr int kSliderTicks = 5;

// The table a chart without values opens with: two series over four categories.
void FillEmptyTableSample(ChartData& model)
{
    constexpr int kRows = 4;
    constexpr int kCols = 2;
    constexpr double kValues[kRows][kCols] = { { -1, 12 }, { 22, -6 }, { 6, 4 }, { 13, 18 } };
    constexpr COLORREF kColors[kCols] = { 0x00FF80FF, 0x0000FF00 };
    const auto& module = jvchart::g_module;

    model.rows = kRows;
    model.cols = kCols;
    model.m_Values.assign(kRows * kCols, 0.0);
    model.m_RowLabels.assign(kRows, CString());
    model.m_ColLabels.assign(kCols, CString());
    model.m_Colors.assign(kCols, DColorItem());
    model.m_Series.assign(kCols, jvchart::NewSeriesRecord());
    for (int col = 0; col < kCols; ++col) {
        model.m_ColLabels[col] = module.String(IDS_CHART_SAMPLE_SERIES_1 + col);
        DColorItem& color = model.m_Colors[col];
        color.m_crColor = kColors[col];
        color.m_strLibrary = module.String(IDS_CHART_DEFAULT_LIBRARY);
        color.m_nIndex = 0;
    }
    for (int row = 0; row < kRows; ++row) {
        model.m_RowLabels[row] = module.String(IDS_CHART_SAMPLE_CATEGORY_1 + row);
        for (int col = 0; col < kCols; ++col)
            model.SetData(row, col, kValues[row][col]);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(DChartPropDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGING, IDC_CHART_TAB, OnSelchangingTab)
    ON_NOTIFY(TCN_SELCHANGE, IDC_CHART_TAB, OnSelchangeTab)
    ON_BN_CLICKED(IDC_CHART_HORIZONTAL, OnHorizontal)
    ON_BN_CLICKED(IDC_CHART_SYMMETRIC, OnSymmetric)
    ON_BN_CLICKED(IDC_CHART_PREVIEW, OnPreviewCheck)
END_MESSAGE_MAP()

DChartPropDlg::DChartPropDlg(const ChartData* pData, CWnd* pParent)
    : CDialog(IDD, pParent)
    , m_nStartTab(TabType)
    , m_pData(std::make_unique<ChartData>())
    , m_btnHelp(kHelpTopic)
{
    if (pData)
        *m_pData = *pData;
    // The copy is sized to the counts: only the given model tells whether it holds values.
    if (!pData || pData->m_Values.empty())
        FillEmptyTableSample(*m_pData);
    m_pPreview = std::make_unique<DChart>(m_pData.get());
    for (int page = 0; page < PageCount; ++page)
        m_pages[static_cast<size_t>(page)] = jvchart::MakeSheetPage(page, this);
}

DChartPropDlg::~DChartPropDlg() = default;

INT_PTR DChartPropDlg::DoModal()
{
    const auto resources = jvchart::g_module.UseResources();
    return CDialog::DoModal();
}

CDialog* DChartPropDlg::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= PageCount)
        return nullptr;
    CDialog* page = m_pages[static_cast<size_t>(nPage)].get();
    return page && page->m_hWnd ? page : nullptr;
}

int DChartPropDlg::PageOfTab(int nTab) const
{
    switch (nTab) {
    case TabType:
        return PageType;
    case TabData:
        return PageData;
    default:
        switch (m_pData->type) {
        case CT_LINE:
            return PageAxes;
        case CT_PIE:
            return PagePie;
        case CT_HILO:
            return PageHiLoStyle;
        default:
            return PageBarStyle;
        }
    }
}

void DChartPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHART_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_CHART_TAB, m_tab);
    DDX_Control(pDX, IDC_CHART_BAR_WIDTH, m_sliderWidth);
    DDX_Control(pDX, IDC_CHART_SHIFT_X, m_sliderShiftX);
    DDX_Control(pDX, IDC_CHART_SHIFT_Y, m_sliderShiftY);
    DDX_Control(pDX, IDC_CHART_PREVIEW, m_btnPreview);
    DDX_Control(pDX, IDC_CHART_HORIZONTAL, m_btnHorizontal);
    DDX_Control(pDX, IDC_CHART_SYMMETRIC, m_btnSymmetric);
}

BOOL DChartPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int tab = 0; tab < TabCount; ++tab)
        m_tab.InsertItem(tab, jvchart::g_module.String(kTabTexts[tab]));

    // Pages are made before the trackbars are set: the type page shows or hides them.
    for (int page = 0; page < PageCount; ++page) {
        CDialog* child = m_pages[static_cast<size_t>(page)].get();
        if (child && child->Create(kPageTemplates[page], this))
            ::ShowWindow(child->m_hWnd, SW_HIDE);
    }
    if (m_nStartTab < 0 || m_nStartTab >= TabCount)
        m_nStartTab = TabType;
    m_tab.SetCurSel(m_nStartTab);
    ShowTabPage(m_nStartTab, SW_SHOW);

    m_btnPreview.SetCheck(BST_CHECKED);
    m_btnHorizontal.SetCheck(m_pData->horz ? BST_CHECKED : BST_UNCHECKED);
    m_btnSymmetric.SetCheck(m_pData->simm ? BST_CHECKED : BST_UNCHECKED);
    m_bmpHorizontal.Attach(
        ::LoadBitmapA(jvchart::g_module.Instance(), MAKEINTRESOURCEA(IDB_CHART_HORIZONTAL)));
    m_bmpSymmetric.Attach(::LoadBitmapA(jvchart::g_module.Instance(), MAKEINTRESOURCEA(IDB_CHART_SYMMETRIC)));
    m_btnHorizontal.SetBitmap(m_bmpHorizontal);
    m_btnSymmetric.SetBitmap(m_bmpSymmetric);
    ShowBarButtons();

    const std::pair<CSliderCtrl*, int> sliders[] = {
        { &m_sliderShiftX, m_pData->shfx },
        { &m_sliderShiftY, m_pData->shfy },
        { &m_sliderWidth, m_pData->bwdt },
    };
    for (const auto& [slider, position] : sliders) {
        slider->SetRange(0, 100);
        slider->SetPos(position);
        slider->SetTicFreq(kSliderTicks);
    }

    RestoreDialogPosition(kPositionName, m_hWnd);
    // The shown page has the focus, as it takes it when it is shown.
    if (CDialog* page = GetPage(PageOfTab(m_nStartTab)))
        page->SendMessage(WM_SHOWWINDOW, TRUE, 0);
    return FALSE;
}

CRect DChartPropDlg::PageArea()
{
    CRect area;
    m_tab.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tab.AdjustRect(FALSE, &area);
    return area;
}

CRect DChartPropDlg::PreviewArea()
{
    CRect area;
    if (CWnd* frame = GetDlgItem(IDC_CHART_PREVIEW_AREA)) {
        frame->GetWindowRect(&area);
        ScreenToClient(&area);
    }
    return area;
}

void DChartPropDlg::ShowTabPage(int nTab, int nCmdShow)
{
    CDialog* page = GetPage(PageOfTab(nTab));
    if (!page)
        return;
    if (nCmdShow == SW_HIDE) {
        page->ShowWindow(SW_HIDE);
        return;
    }
    // Pages made after the tab control lie below it, which would paint over them.
    const CRect area = PageArea();
    ::SetWindowPos(page->m_hWnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
    // Shown, not just placed: pages that fill themselves when shown hear of it (WM_SHOWWINDOW).
    page->ShowWindow(SW_SHOW);
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DChartPropDlg::OnSelchangingTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    ShowTabPage(m_tab.GetCurSel(), SW_HIDE);
    *pResult = FALSE;
}

void DChartPropDlg::OnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    ShowTabPage(m_tab.GetCurSel(), SW_SHOW);
    *pResult = 0;
}

void DChartPropDlg::Refresh()
{
    DChart& preview = *m_pPreview;
    // What the pie page set lives in the preview's pie engine, which a change of type drops:
    // it is kept in the working model meanwhile and laid over the next pie engine.
    const bool hadPie = preview.m_pPie != nullptr;
    if (hadPie && m_pData->type != CT_PIE)
        DChart::PietoCD(m_pData.get(), preview.m_pPie.get());
    // A fault of the data is told once per change of the data, not again after every change
    // of a style or a trackbar, which also pushes the model into the engine anew.
    const bool sameData = preview.m_Type == m_pData->type && preview.m_Data.rows == m_pData->rows
        && preview.m_Data.cols == m_pData->cols && preview.m_Data.m_Values == m_pData->m_Values;
    const int faultShown = preview.Engine().m_bDataFaultShown;
    preview.m_Data = *m_pData;
    preview.UpdateChartData();
    if (!hadPie && preview.m_pPie)
        DChart::CDtoPie(&preview.m_Data, preview.m_pPie.get());
    if (sameData)
        preview.Engine().m_bDataFaultShown = faultShown;

    if (m_hWnd) {
        const CRect area = PreviewArea();
        InvalidateRect(&area, FALSE);
        ShowBarButtons();
    }
}

void DChartPropDlg::ShowBarButtons()
{
    const int show = m_pData->type == CT_BAR && m_pData->grtp != jvchart::k3DBar ? SW_SHOW : SW_HIDE;
    for (int id = IDC_CHART_HORIZONTAL_LABEL; id <= IDC_CHART_SYMMETRIC; ++id)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
}

void DChartPropDlg::ShowSliders(BOOL bShow)
{
    for (CSliderCtrl* slider : { &m_sliderWidth, &m_sliderShiftX, &m_sliderShiftY })
        if (slider->m_hWnd)
            slider->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void DChartPropDlg::SetShiftYPosition(int nPos)
{
    if (m_sliderShiftY.m_hWnd)
        m_sliderShiftY.SetPos(nPos);
}

void DChartPropDlg::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    const HWND from = pScrollBar ? pScrollBar->m_hWnd : nullptr;
    if (from == m_sliderShiftX.m_hWnd)
        m_pData->shfx = m_pPreview->m_Data.shfx = m_sliderShiftX.GetPos();
    else if (from == m_sliderWidth.m_hWnd)
        m_pData->bwdt = m_pPreview->m_Data.bwdt = m_sliderWidth.GetPos();
    else
        return;
    Refresh();
}

void DChartPropDlg::OnVScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (!pScrollBar || pScrollBar->m_hWnd != m_sliderShiftY.m_hWnd)
        return;
    int shift = m_sliderShiftY.GetPos();
    // A line chart this flat is a 2D one: it loses its depth and its trackbars.
    const bool flattened = m_pPreview->m_Type == CT_LINE && shift <= jvchart::kFlatLineShift;
    if (flattened)
        shift = 0;
    m_pData->shfy = m_pPreview->m_Data.shfy = shift;
    Refresh();
    if (!flattened)
        return;
    m_sliderShiftY.SetPos(0);
    ShowSliders(FALSE);
    if (auto* typePage = dynamic_cast<jvchart::DChartTypePage*>(GetPage(PageType)))
        typePage->ChooseFlatLine();
}

void DChartPropDlg::OnHorizontal()
{
    m_pData->horz = m_btnHorizontal.GetCheck() == BST_CHECKED ? 1 : 0;
    Refresh();
}

void DChartPropDlg::OnSymmetric()
{
    m_pData->simm = m_btnSymmetric.GetCheck() == BST_CHECKED ? 1 : 0;
    Refresh();
}

void DChartPropDlg::OnPreviewCheck()
{
    const CRect area = PreviewArea();
    InvalidateRect(&area, TRUE);
}

void DChartPropDlg::OnPaint()
{
    CPaintDC dc(this);
    const CRect area = PreviewArea();
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
    auto* piePainter = dynamic_cast<jvchart::PiePreviewPainter*>(GetPage(PagePie));
    if (m_pData->type == CT_PIE && piePainter) {
        piePainter->PaintPreview(&dc, area);
    } else {
        ::FillRect(dc.GetSafeHdc(), &area, ::GetSysColorBrush(COLOR_3DLIGHT));
        if (m_btnPreview.GetCheck() == BST_CHECKED)
            m_pPreview->DrawG(&dc, area);
    }
    dc.RestoreDC(saved);
}

void DChartPropDlg::OnOK()
{
    // The axes page's boxes reach the working model only through its data exchange.
    if (CDialog* axes = GetPage(PageAxes); axes && !axes->UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void DChartPropDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

void DChartPropDlg::OnDestroy()
{
    SaveDialogPosition(kPositionName, m_hWnd);
    CDialog::OnDestroy();
    for (std::unique_ptr<CDialog>& page : m_pages)
        if (page && page->m_hWnd)
            page->DestroyWindow();
}
