// DChartAxesPage: every list, spin and box maps to one setting of the model; the tables below
// hold those pairs in the page's member order.
#include <jvchart/ChartAxesPage.h>

#include <jvchart/Chart.h>
#include <jvchart/ChartPageHost.h>
#include <jvchart/ChartSeriesDlg.h>

#include "ChartIds.h"
#include "ChartPageIds.h"
#include "base/LibraryModule.h"
#include "NumberText.h"

#include <classlib/DataExchange.h>

#include <charconv>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

// Shows the axis settings of a chart and writes changes into two models at once: the dialog's
// working model and that of the preview chart. Tables pair the controls with members of ChartData,
// so most handlers turn a control id into a table index and use the pointer to member found there.
// OnInitDialog fills the controls from the working model and then sets m_bAttached, before which
// no minor tick or box is written back. Lists write on selection, minor ticks while typing, and
// boxes on selection or loss of focus; SaveControls reads ticks and boxes once more before OK.
struct AxisList {
    int id;
    int ChartData::*setting;
    UINT firstString;
    int itemCount;
};
// Label sizes, grid lines and tick marks of X, Y1 and Y2. Tick marks store 1 for "On" (index 0).
constexpr AxisList kAxisLists[DChartAxesPage::kListCount] = {
    { IDC_AXES_LABEL_X, &ChartData::serf, IDS_CHART_SIZE_NONE, 4 },
    { IDC_AXES_LABEL_Y1, &ChartData::vy1f, IDS_CHART_SIZE_NONE, 4 },
    { IDC_AXES_LABEL_Y2, &ChartData::vy2f, IDS_CHART_SIZE_NONE, 4 },
    { IDC_AXES_GRID_X, &ChartData::tgrx, IDS_CHART_GRID_NONE, 4 },
    { IDC_AXES_GRID_Y1, &ChartData::tgrk, IDS_CHART_GRID_NONE, 4 },
    { IDC_AXES_GRID_Y2, &ChartData::tgy2, IDS_CHART_GRID_NONE, 4 },
    { IDC_AXES_TICKS_X, &ChartData::xtic, IDS_CHART_TICKS_ON, 2 },
    { IDC_AXES_TICKS_Y1, &ChartData::y1tc, IDS_CHART_TICKS_ON, 2 },
    { IDC_AXES_TICKS_Y2, &ChartData::y2tc, IDS_CHART_TICKS_ON, 2 },
};
// The tick lists stand from this index to the end of kAxisLists and store their choice inverted,
// so the order of that table matters.
constexpr int kFirstTickList = 6;

struct AxisMinor {
    int editId;
    int spinId;
    int ChartData::*setting;
};
constexpr AxisMinor kAxisMinors[DChartAxesPage::kAxisCount] = {
    { IDC_AXES_MINOR_X, IDC_AXES_MINOR_SPIN_X, &ChartData::xmnr },
    { IDC_AXES_MINOR_Y1, IDC_AXES_MINOR_SPIN_Y1, &ChartData::y1mn },
    { IDC_AXES_MINOR_Y2, IDC_AXES_MINOR_SPIN_Y2, &ChartData::y2mn },
};
constexpr int kMaxMinorTicks = 100;

// A Step box takes a choice from its list at once. A Limit box does so just for the default text,
// and other text waits until the box loses the focus.
enum class BoxKind { Step, Limit };
struct AxisBox {
    int id;
    int ChartData::*flag;
    double ChartData::*value;
    BoxKind kind;
};
// The X step box is disabled and shows nothing; the axis is the category axis.
constexpr AxisBox kAxisBoxes[DChartAxesPage::kBoxCount] = {
    { IDC_AXES_STEP_X, &ChartData::xbst, &ChartData::xfst, BoxKind::Step },
    { IDC_AXES_STEP_Y1, &ChartData::y1bs, &ChartData::y1fs, BoxKind::Step },
    { IDC_AXES_STEP_Y2, &ChartData::y2bs, &ChartData::y2fs, BoxKind::Step },
    { IDC_AXES_MAX_Y2, &ChartData::y2bx, &ChartData::y2fx, BoxKind::Limit },
    { IDC_AXES_MAX_Y1, &ChartData::y1bx, &ChartData::y1fx, BoxKind::Limit },
    { IDC_AXES_MIN_Y1, &ChartData::y1bi, &ChartData::y1fi, BoxKind::Limit },
    { IDC_AXES_MIN_Y2, &ChartData::y2bi, &ChartData::y2fi, BoxKind::Limit },
};
// Box 0, the X step, is skipped wherever boxes are filled or written to the model.
constexpr int kFirstShownBox = 1;

int BoxIndexOf(UINT id)
{
    for (int i = 0; i < DChartAxesPage::kBoxCount; ++i)
        if (kAxisBoxes[i].id == static_cast<int>(id))
            return i;
    // The message map's ranges also cover ids without a table entry, such as IDC_AXES_MAX_X, and
    // the handlers ignore those.
    return -1;
}

// The whole text as a count of minor ticks, when it is one.
bool ReadMinorTicks(const CString& text, int& count)
{
    // Leading spaces are dropped and the rest must be digits to the end: "  12" gives 12, while
    // "12 ", "+5", "101" and an empty text are refused. On refusal the caller's count is left
    // alone.
    std::string_view digits = static_cast<LPCTSTR>(text);
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0
        || value > kMaxMinorTicks)
        return false;
    count = value;
    return true;
}

} // namespace

// The handlers take ranges of control ids, so the numbering of the ids must keep each group
// together.
BEGIN_MESSAGE_MAP(DChartAxesPage, CDialog)
    ON_WM_SHOWWINDOW()
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_AXES_LABEL_X, IDC_AXES_TICKS_Y2, OnListChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_AXES_STEP_X, IDC_AXES_STEP_Y2, OnBoxSelChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_AXES_MAX_X, IDC_AXES_MIN_Y2, OnBoxSelChange)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_AXES_STEP_X, IDC_AXES_STEP_Y2, OnBoxKillFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_AXES_MAX_X, IDC_AXES_MIN_Y2, OnBoxKillFocus)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_AXES_MINOR_X, IDC_AXES_MINOR_Y2, OnMinorChange)
    ON_BN_CLICKED(IDC_AXES_SERIES, OnDataSeries)
END_MESSAGE_MAP()

DChartAxesPage::DChartAxesPage(DChartPageHost* pHost)
    : CDialog(IDD_CHART_AXES_PAGE, nullptr)
    , m_pHost(pHost)
{
    std::fill(std::begin(m_nLists), std::end(m_nLists), -1);
    // The library's resources must stay in use until the string is loaded, as the text lives in
    // the chart library's module.
    const auto resources = jvchart::g_module.UseResources();
    m_strDefault.LoadString(IDS_CHART_DEFAULT_LIBRARY);
}

DChartAxesPage::~DChartAxesPage() = default;

BOOL DChartAxesPage::Create(CWnd* pParentWnd)
{
    const auto resources = jvchart::g_module.UseResources();
    return CDialog::Create(IDD_CHART_AXES_PAGE, pParentWnd);
}

void DChartAxesPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The controls are attached before any value is exchanged. Positions in the member arrays
    // follow the tables.
    for (int axis = 0; axis < kAxisCount; ++axis)
        DDX_Control(pDX, kAxisMinors[axis].spinId, m_Spins[axis]);
    for (int list = 0; list < kListCount; ++list)
        DDX_Control(pDX, kAxisLists[list].id, m_cbLists[list]);
    for (int box = 0; box < kBoxCount; ++box)
        DDX_Control(pDX, kAxisBoxes[box].id, m_cbBoxes[box]);
    for (int list = 0; list < kListCount; ++list)
        DDX_CBIndex(pDX, kAxisLists[list].id, m_nLists[list]);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        DDX_Text(pDX, kAxisMinors[axis].editId, m_nMinor[axis]);
        // The range check stands directly after its own exchange, so that a failure puts the focus
        // on that edit. It also leaves this method at once, before anything below reaches the
        // model.
        DDV_MinMaxInt(pDX, m_nMinor[axis], 0, kMaxMinorTicks);
    }
    for (int box = 0; box < kBoxCount; ++box)
        DDX_CBString(pDX, kAxisBoxes[box].id, m_strBoxes[box]);
    // Read back, every control holds a sound value: the model takes what the boxes say, as
    // the dialog's OK needs when the focus is still in a box.
    if (pDX->m_bSaveAndValidate && m_bAttached) {
        // The lists need no writing here, because OnListChange has already stored them.
        for (int axis = 0; axis < kAxisCount; ++axis)
            WriteBoth(kAxisMinors[axis].setting, m_nMinor[axis]);
        for (int box = kFirstShownBox; box < kBoxCount; ++box)
            ApplyBoxText(box, m_strBoxes[box]);
    }
}

BOOL DChartAxesPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    const ChartData& model = m_pHost->WorkingModel();
    {
        const auto resources = jvchart::g_module.UseResources();
        for (int list = 0; list < kListCount; ++list) {
            for (int item = 0; item < kAxisLists[list].itemCount; ++item) {
                CString text;
                // The texts of a list have consecutive string ids, in the order of the stored
                // values; the tick lists put "On" first.
                text.LoadString(kAxisLists[list].firstString + static_cast<UINT>(item));
                m_cbLists[list].AddString(text);
            }
        }
        for (int box = kFirstShownBox; box < kBoxCount; ++box)
            m_cbBoxes[box].AddString(jvchart::g_module.String(IDS_CHART_AXIS_DEFAULT));
    }
    SetFocus();
    for (CSpinButtonCtrl& spin : m_Spins)
        spin.SetRange(0, kMaxMinorTicks);

    for (int list = 0; list < kListCount; ++list) {
        const int value = model.*kAxisLists[list].setting;
        // A tick setting other than 0 selects index 0 and a setting of 0 selects index 1. The
        // other lists use the setting itself as the index.
        m_nLists[list] = list >= kFirstTickList ? (value != 0 ? 0 : 1) : value;
    }
    for (int axis = 0; axis < kAxisCount; ++axis)
        m_nMinor[axis] = model.*kAxisMinors[axis].setting;
    for (int box = kFirstShownBox; box < kBoxCount; ++box) {
        const AxisBox& b = kAxisBoxes[box];
        if (model.*b.flag) {
            char text[64];
            // The box shows two decimals, so a stored 1.2345 appears as 1.23.
            std::snprintf(text, sizeof text, "%.2f", model.*b.value);
            m_strBoxes[box] = text;
        } else {
            m_strBoxes[box] = m_strDefault;
        }
        // Remembering the shown text lets ApplyBoxText skip an untouched box, so the rounded
        // display does not replace the exact value.
        m_strApplied[box] = m_strBoxes[box];
    }
    UpdateData(FALSE);
    // Set last, so that changes the edits report while they are being filled do not write to the
    // model.
    m_bAttached = true;
    return TRUE;
}

// Keeps the working model and the preview chart alike; the caller refreshes the display.
void DChartAxesPage::WriteBoth(int ChartData::*setting, int value)
{
    m_pHost->WorkingModel().*setting = value;
    m_pHost->PreviewChart().m_Data.*setting = value;
}

void DChartAxesPage::WriteList(int list, int index)
{
    // A list without a selection reports a negative index, which must not reach the model.
    if (index < 0 || index >= kAxisLists[list].itemCount)
        return;
    const int value = list >= kFirstTickList ? (index == 0 ? 1 : 0) : index;
    WriteBoth(kAxisLists[list].setting, value);
}

void DChartAxesPage::OnListChange(UINT nID)
{
    for (int list = 0; list < kListCount; ++list) {
        if (kAxisLists[list].id != static_cast<int>(nID))
            continue;
        WriteList(list, m_cbLists[list].GetCurSel());
        m_pHost->Refresh();
    }
}

// Takes a box's text into both models and returns whether it differed from the text last applied,
// so that callers refresh just when needed.
bool DChartAxesPage::ApplyBoxText(int box, const CString& text)
{
    if (text == m_strApplied[box])
        return false;
    m_strApplied[box] = text;
    const AxisBox& b = kAxisBoxes[box];
    ChartData* models[] = { &m_pHost->WorkingModel(), &m_pHost->PreviewChart().m_Data };
    if (text == m_strDefault) {
        // The default clears the flag alone, and the number stays stored beside it.
        for (ChartData* model : models)
            model->*b.flag = 0;
        return true;
    }
    const auto number = jvchart::ReadTypedNumber(static_cast<LPCTSTR>(text));
    for (ChartData* model : models) {
        model->*b.flag = 1;
        // Text that is no number still sets the flag, but the earlier value stays.
        if (number)
            model->*b.value = *number;
    }
    return true;
}

void DChartAxesPage::OnBoxSelChange(UINT nID)
{
    const int box = BoxIndexOf(nID);
    if (box < 0)
        return;
    // The list's choice: the edit part shows it only after this notification.
    const CComboBox& combo = m_cbBoxes[box];
    CString text;
    // With no entry selected, the text of the edit part is used instead.
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    else
        combo.GetWindowText(text);
    if (kAxisBoxes[box].kind == BoxKind::Limit && text != m_strDefault)
        return;
    if (ApplyBoxText(box, text))
        m_pHost->Refresh();
}

void DChartAxesPage::OnBoxKillFocus(UINT nID)
{
    const int box = BoxIndexOf(nID);
    if (box < 0)
        return;
    CString text;
    m_cbBoxes[box].GetWindowText(text);
    if (ApplyBoxText(box, text))
        m_pHost->Refresh();
}

// Reads the edits directly and not through UpdateData, which would show a message for bad input.
// An axis whose text is no valid count keeps its old setting. The result is true when at least one
// axis could be read, even if its count is unchanged.
bool DChartAxesPage::ApplyMinorTicks()
{
    bool wrote = false;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        CString text;
        GetDlgItemText(kAxisMinors[axis].editId, text);
        int count = 0;
        if (!ReadMinorTicks(text, count))
            continue;
        m_nMinor[axis] = count;
        WriteBoth(kAxisMinors[axis].setting, count);
        wrote = true;
    }
    return wrote;
}

void DChartAxesPage::OnMinorChange(UINT)
{
    if (!m_bAttached)
        return;
    // Read quietly: a number half typed is no reason for a message.
    if (ApplyMinorTicks())
        m_pHost->Refresh();
}

BOOL DChartAxesPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Before the page is filled the edits could still hold no model values, so they are not read
    // until m_bAttached is set.
    if (m_bAttached && ApplyMinorTicks())
        m_pHost->Refresh();
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// A page that was never created has nothing to save and counts as success. FALSE means that a
// control failed its check, and the dialog should then stay open.
BOOL DChartAxesPage::SaveControls()
{
    if (!m_hWnd || !m_bAttached)
        return TRUE;
    // This call also writes the ticks and boxes to both models, through DoDataExchange.
    if (!UpdateData(TRUE))
        return FALSE;
    m_pHost->Refresh();
    return TRUE;
}

void DChartAxesPage::OnOK()
{
    // Enter closes the whole dialog, once what the boxes hold is in the model.
    if (SaveControls())
        m_pHost->HostWindow()->PostMessage(WM_COMMAND, IDOK);
}

void DChartAxesPage::OnCancel()
{
    // Escape throws the working model away: nothing to read first.
    m_pHost->HostWindow()->PostMessage(WM_COMMAND, IDCANCEL);
}

void DChartAxesPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        SetFocus();
}

void DChartAxesPage::OnDataSeries()
{
    ChartData& model = m_pHost->WorkingModel();
    DChartSeriesDlg dialog(model, this);
    // A cancelled dialog leaves both models as they were.
    if (dialog.DoModal() != IDOK)
        return;
    dialog.ApplyTo(model);
    // The preview holds its own copy of the data, so the same changes are applied there before the
    // refresh.
    dialog.ApplyTo(m_pHost->PreviewChart().m_Data);
    m_pHost->Refresh();
}
