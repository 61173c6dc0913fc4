// CFrameWnd: a top-level frame that lays out its control bars, routes commands to the
// application, shows fly-by prompts and toolbar tips from "prompt\ntooltip" strings, and
// deletes itself when its window goes.
#pragma once

#include <classlib/Wnd.h>

#include <classlib/ControlBar.h>

class PLATFORM_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    using CWnd::Create; // the general form stays callable beside this class's own
    // Lets the window manager choose the position and size.
    static const CRect rectDefault;

    CFrameWnd() = default;

    // lpszMenuName names a menu of the resource chain, which the frame's window then owns; when
    // it cannot be loaded the frame is not made (and deletes itself, as on every failure).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
        DWORD dwExStyle = 0);
    // A frame titled with the first line of string nIDResource, with the menu nIDResource when
    // the resource chain holds one.
    virtual BOOL LoadFrame(
        UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr);

    // Lays the control bars out again and gives the rest to the pane AFX_IDW_PANE_FIRST.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Makes a dock bar for each side named (CBRS_ALIGN_*); bars dock only into these.
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar on the dock bar nDockBarID (0: the first side, of top, bottom, left and
    // right, that both allow), at lpRect (screen coordinates) or after the bars there.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Floats the bar in a floating frame at point (screen coordinates); dwStyle's CBRS_ALIGN_
    // bits say how it lies there.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // A control bar or dock bar of the frame by id.
    CControlBar* GetControlBar(UINT nID) const;

    // The prompt half of string nID ("prompt\ntooltip").
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // Shows a message in the status bar (the child AFX_IDW_STATUS_BAR) when there is one.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override { delete this; } // frames are made with new and go with their window

    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

protected:
    DWORD m_dwDockStyle = 0;
    UINT m_nIDLastMessage = 0;

    DECLARE_MESSAGE_MAP()
};
