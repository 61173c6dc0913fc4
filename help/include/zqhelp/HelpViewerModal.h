// DHelpViewerModal: the help viewer frame: toolbar, container, Search and See Also. It never
// deletes itself: closing it posts WM_CLOSEHELP to its owner, which destroys its window and
// deletes it.
#pragma once

#include <zqhelp/Export.h>
#include <zqhelp/HelpContainer.h>
#include <zqhelp/HelpTopic.h>
#include <zqhelp/HelpViewerBar.h>

#include <classlib/FrameWnd.h>
#include <classlib/List.h>
#include <classlib/Menu.h>

class ZQHELP_API DHelpViewerModal : public CFrameWnd {
    DECLARE_DYNCREATE(DHelpViewerModal)
public:
    DHelpViewerModal();
    ~DHelpViewerModal() override;

    // Makes the frame, titled with the program name, and opens the topic; owner receives
    // WM_CLOSEHELP when the user closes the frame. FALSE (after telling the user) when the
    // browser control cannot be made; no window is left then.
    BOOL Create(DHelpTopic& topic, CWnd* owner);

    // The container's command handlers first, then the frame's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The owner deletes the object.
    void PostNcDestroy() override;

    DHelpContainer& GetContainer() { return m_container; }
    DHelpViewerBar& GetBar() { return m_bar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnSetFocus(CWnd* pOldWnd);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnHiewSearch();
    LRESULT OnNewURL(WPARAM wParam, LPARAM lParam);
    void OnSeeAlso();
    // Keeps the See Also button enabled exactly while the page has see-also entries.
    void OnUpdateSeeAlso(CCmdUI* pCmdUI);
    void OnSeeAlsoTopic(UINT id);

    DHelpContainer m_container;
    DHelpViewerBar m_bar;
    CWnd* m_pOwner = nullptr; // not owned
    CMenu m_seeAlsoMenu;
    CStringList m_seeAlso; // the container's list as of the last See Also; menu ids index it

    DECLARE_MESSAGE_MAP()

private:
    // Puts the container where the bars leave room and sets the bar's top border for a
    // maximised (nType SIZE_MAXIMIZED) or other frame.
    void PlaceContainer(UINT nType);
};
