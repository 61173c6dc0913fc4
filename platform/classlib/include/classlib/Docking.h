// Docking control bars: the frame's dock bars (one strip per side, holding docked bars in a
// row), the small floating frame a floating bar lives in, and each bar's dock context, which
// remembers where the bar was docked and where it floated.
#pragma once

#include <classlib/ControlBar.h>

#include <optional>
#include <vector>

class CFrameWnd;

// A strip of the frame along one side that holds the bars docked there, or the inside of a
// floating frame. It is as thick as its thickest bar and takes no room when empty.
class PLATFORM_API CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE)
        : m_bFloating(bFloating)
    {
    }
    // Its bars no longer name it as their dock bar.
    ~CDockBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CControlBar::Create;

public:
    // Puts the bar into this strip: at lpRect (screen coordinates) when given, else after the
    // bars already there.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    void RemoveControlBar(CControlBar* pBar);
    int GetDockedCount() const { return static_cast<int>(m_bars.size()); }
    // Places the docked bars again: each at its wanted offset, after the bar before it.
    void LayoutBars();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void PostNcDestroy() override { delete this; } // dock bars are made with new and go with their window

    void OnSize(UINT nType, int cx, int cy);

    const BOOL m_bFloating;

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct Docked {
        CControlBar* pBar;
        int offset; // wanted distance from the strip's start
    };
    bool IsHorz() const { return m_bFloating || (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    CSize SizeOf(CControlBar* pBar) const;

    std::vector<Docked> m_bars;
};

// What a dockable bar remembers between docking and floating.
class PLATFORM_API CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext() = default;

    // Floats a docked bar where it last floated, or docks a floating bar where it was last
    // docked.
    virtual void ToggleDocking();

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    CRect m_rectMRUDockPos; // in the client coordinates of the dock bar m_uMRUDockID
    UINT m_uMRUDockID = 0;
    std::optional<CPoint> m_ptMRUFloatPos; // the floating frame's top-left on the screen
    DWORD m_dwMRUFloatStyle = CBRS_ALIGN_TOP;
};

// The small tool window a floating bar lives in, owned by the frame; it goes when its bar
// docks again. Closing it hides the bar.
class PLATFORM_API CMiniDockFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd() = default;

    BOOL Create(CFrameWnd* pDockSite, CControlBar* pBar);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CWnd::Create;

public:
    // Fits the frame around its bar's floating size.
    void RecalcLayout();

    CDockBar* m_pDockBar = nullptr;

    void PostNcDestroy() override { delete this; }
    void OnClose();
    LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* m_pDockSite = nullptr;
};
