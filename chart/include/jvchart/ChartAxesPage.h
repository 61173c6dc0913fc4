// DChartAxesPage: the Style tab of line and area charts. It edits the label sizes, grid lines,
// minor ticks, tick marks and the step, maximum and minimum of the three axes, each change
// written at once into the host's working model and the preview's, then refreshed. Its
// "&Data Series ..." button opens DChartSeriesDlg.
#pragma once

#include <jvchart/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class ChartData;
class DChartPageHost;

class JVCHART_API DChartAxesPage : public CDialog {
public:
    static constexpr int kListCount = 9; // label sizes X Y1 Y2, grid lines, tick marks
    static constexpr int kAxisCount = 3;
    static constexpr int kBoxCount = 7; // X step, Y1 step, Y2 step, Y2 max, Y1 max, Y1 min, Y2 min

    explicit DChartAxesPage(DChartPageHost* pHost);
    ~DChartAxesPage() override;

    // Made as a child of the host's window on the library's own template.
    BOOL Create(CWnd* pParentWnd);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CDialog::Create;

public:
    // UpdateData(TRUE) reads every control into the working model, as the dialog's OK needs;
    // this does it and refreshes the preview. FALSE, with the user told, when a minor-tick
    // number does not read.
    BOOL SaveControls();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnListChange(UINT nID);
    void OnBoxSelChange(UINT nID);
    void OnBoxKillFocus(UINT nID);
    void OnMinorChange(UINT nID);
    void OnDataSeries();

    DChartPageHost* m_pHost;
    CSpinButtonCtrl m_Spins[kAxisCount];
    CComboBox m_cbLists[kListCount];
    CComboBox m_cbBoxes[kBoxCount];
    int m_nLists[kListCount];
    int m_nMinor[kAxisCount] = {};
    CString m_strBoxes[kBoxCount];
    CString m_strDefault;

    DECLARE_MESSAGE_MAP()

private:
    // Writes one setting into both models.
    void WriteBoth(int ChartData::*setting, int value);
    void WriteList(int list, int index);
    // A box's text into its flag and value; unchanged text (as shown or last applied) changes
    // nothing, so leaving a box does not round its value to the two decimals it shows.
    bool ApplyBoxText(int box, const CString& text);
    // The minor-tick numbers that read and lie in 0..100 into both models.
    bool ApplyMinorTicks();

    CString m_strApplied[kBoxCount]; // the text each box last showed or applied
    bool m_bAttached = false; // the controls exist and show the model
};
