// Control bars: CControlBar takes a strip of its frame's client area during RepositionBars (or
// docks in the frame's dock bars, see Docking.h) and updates its items from command handlers at idle time;
// CToolBar is a toolbar control of command buttons, separators and separators that host child windows.
#pragma once

#include <classlib/Wnd.h>

#include <vector>

#include <memory>

class CFrameWnd;
class CDockBar;
class CDockContext;

// Dock bars: the frame's strip on each side, and the inside of a floating frame
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F

// What CalcDynamicLayout is asked
#define LM_STRETCH 0x01 // as long as the frame
#define LM_HORZ 0x02 // laid out across
#define LM_MRUWIDTH 0x04 // the floating size last used
#define LM_HORZDOCK 0x08 // docked on the top or bottom
#define LM_VERTDOCK 0x10 // docked on the left or right
#define LM_LENGTHY 0x20 // nLength is the height, not the width
#define LM_COMMIT 0x40 // the size becomes the bar's

// Bar styles
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Toolbar button styles as SetButtonInfo takes them.
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define ID_SEPARATOR 0

class PLATFORM_API CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    void SetBarStyle(DWORD dwStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    // The sides (CBRS_ALIGN_*) the bar may dock to; the bar gets a dock context, and its
    // parent frame becomes its dock site.
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsVisible() const { return IsWindowVisible(); }
    BOOL IsFloating() const;
    // The frame the bar docks in, also while it floats.
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    // The bar's size: the full length of the frame along its side when bStretch.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Asks pTarget's command-UI handlers for each item's state.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr; // the strip or floating frame holding the bar, once docked
    std::unique_ptr<CDockContext> m_pDockContext;

protected:
    friend class CDockBar;
    friend class CFrameWnd;
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;

    DECLARE_MESSAGE_MAP()
};

class PLATFORM_API CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    using CWnd::Create; // the general form stays callable beside this class's own
    CToolBar() = default;
    ~CToolBar() override;

    BOOL Create(
        CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // The toolbar resource nIDResource (its button ids and image size) with the bitmap of the
    // same id, from the current resource module or the chain.
    BOOL LoadToolBar(UINT nIDResource);
    // The image strip: sizeImage pictures side by side in one bitmap, which the bar keeps.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // Buttons for the ids given in order (ID_SEPARATOR makes a separator); the images are
    // taken in order by the buttons.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // For a separator, iImage is its width: room for a child window placed over it.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    void OnMouseMove(UINT nFlags, CPoint point);

protected:
    int ButtonCount() const;
    int HitTest(CPoint point) const;

    CSize m_sizeButton { 27, 26 };
    CSize m_sizeImage { 20, 20 };
    HBITMAP m_hbmImageWell = nullptr;
    int m_nLastHit = -1;

    DECLARE_MESSAGE_MAP()
};
