// DChartPiePage: the Style tab of pie charts. The user picks a pie or a sector in a tree, sees
// that pie in a preview of its own, and changes its size, thickness, tilts, rotation, step
// style, value texts, a sector's cut and colour. It works on the preview chart's pie engine;
// the properties dialog carries that engine to the chart on OK.
#pragma once

#include <jvchart/Export.h>
#include <jvchart/PieRecords.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <pravane/gdi/Guards.h>

#include <unordered_map>

class CDC;
class DChartPageHost;
class PieChart;

class JVCHART_API DChartPiePage : public CDialog {
public:
    // Posted to itself while a repeat button is held: wParam the button's id.
    static constexpr UINT kRepeatMessage = WM_USER + 100;
    // How long a held button waits between two repeats.
    static constexpr UINT kRepeatDelayMs = 80;
    static constexpr UINT_PTR kRepeatTimerId = 1;

    explicit DChartPiePage(DChartPageHost* pHost);
    ~DChartPiePage() override;

    // Made as a child of the host's window on the library's own template.
    BOOL Create(CWnd* pParentWnd);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CDialog::Create;

public:
    // Draws the current pie into the preview static.
    void UpdatePreview();
    // Paints the host's preview area: the chart when the host shows its preview, and finds the
    // current pie again in the list that drawing built.
    void PaintPreview(CDC* pDC, RECT* pRect);

    // The current pie and sector (null when there is none); pointers into the engine's records,
    // good until its list is built again.
    PIESTRUCT* CurrentPie() const;
    SECTORSTRUCT* CurrentSector() const;
    // The preview chart's pie engine; null while the preview is not a pie chart.
    PieChart* Engine() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnRepeat(WPARAM wParam, LPARAM lParam);
    void OnApply();
    void OnFormat();
    void OnStyle(UINT nID);
    void OnFlat();
    void OnChangeColor();

    DChartPageHost* m_pHost;
    bool m_bTreeReady = true;
    bool m_bSectorChosen = false;
    bool m_bPreviewHeld = false; // while the tree is filled: it draws the preview once at the end
    bool m_bInView = false; // shown since the tree was last built
    CSliderCtrl m_Slider;
    CScrollBar m_TiltH;
    CScrollBar m_TiltV;
    CButton m_chkPercent;
    CButton m_chkValue;
    CStatic m_stcPreview;
    CTreeCtrl m_Tree;
    CImageList m_TreeImages;
    std::unordered_map<COLORREF, int> m_SwatchImages; // a colour's swatch in m_TreeImages
    int m_nPie = 0; // the current pie's place in the list, 0 none
    int m_nSector = 0; // the current sector's place in its pie, 0 none
    gdi::GdiObject<HBITMAP> m_bmpPreview;
    gdi::GdiObject<HBITMAP> m_ButtonBitmaps[6]; // in the order of kRepeatButtons

    DECLARE_MESSAGE_MAP()

private:
    // Builds the list again, then the image list and the tree from it.
    void BuildTree();
    // The tree's image list with the pie picture alone; swatches are added as they are asked for.
    void MakeImageList();
    // The tree image of a sector of the colour, added on first use.
    int SwatchImage(COLORREF color);
    // The current pie's settings into the controls.
    void ShowPieControls();
    // Enables the rotate, cut and colour buttons for the current choice and tilts.
    void EnableButtons();
    // Makes the current pie and sector the engine's, the sector selected.
    void SelectInEngine();
    void Tilt(bool vertical, UINT nSBCode, UINT nPos);
    void DrawRepeatButton(const DRAWITEMSTRUCT& item);
    bool IsLinked() const;
    bool IsComplex() const;

    UINT m_nRepeatId = 0; // the held button waiting for its next repeat
};
