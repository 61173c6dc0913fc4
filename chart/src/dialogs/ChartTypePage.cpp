// The type page: the table of the 28 choices, the radio of the working model when the page
// opens, and a choice written into the working model with its effect on the 3D shift.
#include "ChartTypePage.h"

#include "ChartDialogIds.h"

#include <jvchart/ChartPropDlg.h>

#include <windows.h>

#include <iterator>

namespace jvchart {

namespace {

// What a choice does to the vertical 3D shift and the dialog's trackbars.
enum class Depth {
    Shown, // trackbars shown, the shift kept
    Hidden, // trackbars hidden, the shift kept
    Flat, // a 2D line chart: trackbars hidden, the shift 0
    Raised, // a 3D line chart: trackbars shown, a flat shift raised to kRaisedShift
};

struct TypeChoice {
    DCHARTTYPE type;
    int grtp;
    int b3dt; // -1: the page's own is kept
    Depth depth;
};

// By radio, from IDC_CHART_TYPE_FIRST.
constexpr TypeChoice kChoices[] = {
    { CT_BAR, kClusteredBar, -1, Depth::Shown },
    { CT_BAR, kStackedBar, -1, Depth::Shown },
    { CT_BAR, kMultipleBar, -1, Depth::Shown },
    { CT_BAR, kPercentBar, -1, Depth::Shown },
    { CT_PIE, kPiePie, -1, Depth::Hidden },
    { CT_PIE, kPieBar, -1, Depth::Hidden },
    { CT_PIE, kMultiplePie, -1, Depth::Hidden },
    { CT_PIE, kComplexPie, -1, Depth::Hidden },
    { CT_LINE, kLine, -1, Depth::Flat },
    { CT_LINE, kLine, -1, Depth::Raised },
    { CT_LINE, kArea, -1, Depth::Flat },
    { CT_LINE, kArea, -1, Depth::Raised },
    { CT_HILO, 0, -1, Depth::Shown },
    { CT_HILO, 1, -1, Depth::Shown },
    { CT_HILO, 2, -1, Depth::Shown },
    { CT_HILO, 3, -1, Depth::Shown },
    { CT_BAR, k3DBar, 0, Depth::Shown },
    { CT_BAR, k3DBar, 1, Depth::Shown },
    { CT_BAR, k3DBar, 2, Depth::Shown },
    { CT_BAR, k3DBar, 3, Depth::Shown },
    { CT_BAR, k3DBar, 4, Depth::Shown },
    { CT_BAR, k3DBar, 5, Depth::Shown },
    { CT_BAR, k3DBar, 6, Depth::Shown },
    { CT_BAR, k3DBar, 7, Depth::Shown },
    { CT_BAR, k3DBar, 8, Depth::Shown },
    { CT_BAR, k3DBar, 9, Depth::Shown },
    { CT_BAR, k3DBar, 10, Depth::Shown },
    { CT_BAR, k3DBar, 11, Depth::Shown },
};
static_assert(std::size(kChoices) == IDC_CHART_TYPE_LAST - IDC_CHART_TYPE_FIRST + 1);

constexpr int kLine2D = IDC_CHART_TYPE_FIRST + 8;
constexpr int kLine3D = IDC_CHART_TYPE_FIRST + 9;
constexpr int kArea2D = IDC_CHART_TYPE_FIRST + 10;
constexpr int kArea3D = IDC_CHART_TYPE_FIRST + 11;
constexpr int kHiLoFirst = IDC_CHART_TYPE_FIRST + 12;
constexpr int kPieFirst = IDC_CHART_TYPE_FIRST + 4;
constexpr int k3DBarFirst = IDC_CHART_TYPE_FIRST + 16;

constexpr int kRaisedShift = 80;

struct Checked {
    int id; // 0: no radio fits
    bool sliders;
};

// The radio of the model's type and subtype, and whether the trackbars go with it.
Checked RadioOfModel(const ChartData& model)
{
    const bool raised = model.shfy > kFlatLineShift;
    switch (model.type) {
    case CT_BAR:
        switch (model.grtp) {
        case kStackedBar:
            return { IDC_CHART_TYPE_FIRST + 1, true };
        case kClusteredBar:
            return { IDC_CHART_TYPE_FIRST, true };
        case kMultipleBar:
            return { IDC_CHART_TYPE_FIRST + 2, true };
        case kPercentBar:
            return { IDC_CHART_TYPE_FIRST + 3, true };
        case k3DBar:
            if (model.b3dt >= 0 && model.b3dt < kBarSolidCount)
                return { k3DBarFirst + model.b3dt, true };
            break;
        }
        break;
    case CT_LINE:
        if (model.grtp == kLine)
            return { raised ? kLine3D : kLine2D, raised };
        if (model.grtp == kArea)
            return { raised ? kArea3D : kArea2D, raised };
        break;
    case CT_PIE:
        if (model.grtp >= kPiePie && model.grtp <= kComplexPie)
            return { kPieFirst + model.grtp - kPiePie, false };
        break;
    case CT_HILO:
        if (model.grtp >= kHiLoNormal && model.grtp <= kHiLoLines)
            return { kHiLoFirst + model.grtp, true };
        break;
    }
    return { 0, false };
}

} // namespace

BEGIN_MESSAGE_MAP(DChartTypePage, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CHART_TYPE_FIRST, IDC_CHART_TYPE_LAST, OnTypeClicked)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

DChartTypePage::DChartTypePage(DChartPropDlg* pSheet)
    : m_pSheet(pSheet)
    , m_type(CT_BAR)
    , m_grtp(kClusteredBar)
    , m_b3dt(0)
{
}

BOOL DChartTypePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    const ChartData& model = m_pSheet->GetWorkingModel();
    m_type = model.type;
    m_grtp = model.grtp;
    m_b3dt = model.b3dt;
    const Checked checked = RadioOfModel(model);
    // A subtype of no radio leaves every radio clear and the trackbars as they are.
    if (checked.id != 0) {
        CheckRadioButton(IDC_CHART_TYPE_FIRST, IDC_CHART_TYPE_LAST, checked.id);
        m_pSheet->ShowSliders(checked.sliders);
    }
    return TRUE;
}

void DChartTypePage::OnTypeClicked(UINT nID)
{
    const TypeChoice& choice = kChoices[nID - IDC_CHART_TYPE_FIRST];
    ChartData& model = m_pSheet->GetWorkingModel();
    if (choice.depth == Depth::Flat) {
        model.shfy = 0;
        m_pSheet->SetShiftYPosition(0);
    } else if (choice.depth == Depth::Raised && model.shfy <= kFlatLineShift) {
        model.shfy = kRaisedShift;
        m_pSheet->SetShiftYPosition(kRaisedShift);
    }
    m_type = choice.type;
    m_grtp = choice.grtp;
    if (choice.b3dt >= 0)
        m_b3dt = choice.b3dt;
    model.type = m_type;
    model.grtp = m_grtp;
    model.b3dt = m_b3dt;
    m_pSheet->Refresh();
    m_pSheet->ShowSliders(choice.depth == Depth::Shown || choice.depth == Depth::Raised);
}

void DChartTypePage::ChooseFlatLine()
{
    const int grtp = m_pSheet->GetWorkingModel().grtp;
    if (grtp == kLine || grtp == kArea)
        CheckRadioButton(IDC_CHART_TYPE_FIRST, IDC_CHART_TYPE_LAST, grtp == kLine ? kLine2D : kArea2D);
    FocusChecked();
}

void DChartTypePage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        FocusChecked();
}

void DChartTypePage::FocusChecked()
{
    for (int id = IDC_CHART_TYPE_FIRST; id <= IDC_CHART_TYPE_LAST; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) {
            ::SetFocus(::GetDlgItem(m_hWnd, id));
            return;
        }
    }
    SetFocus();
}

void DChartTypePage::OnOK()
{
    m_pSheet->PostMessage(WM_COMMAND, IDOK, 0);
}

void DChartTypePage::OnCancel()
{
    m_pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace jvchart
