// DHelpContainer: the help viewer's client: a caption strip with the page's title over the
// browser control. It opens topics, answers the control's events, reads each page's title
// file and handles Back, Forward, Contents and Bookmarks.
#pragma once

#include <zqhelp/Export.h>
#include <zqhelp/HelpTopic.h>
#include <zqhelp/WebBrowser.h>

#include <classlib/Controls.h>
#include <classlib/GdiObject.h>
#include <classlib/Geometry.h>
#include <classlib/List.h>

#include <memory>

namespace help {
class MissingTopicPages;
}

class ZQHELP_API DHelpContainer : public CWnd {
public:
    using CWnd::Create; // the general form stays callable beside this class's own
    // Fields as at construction; makes the caption font.
    DHelpContainer();
    ~DHelpContainer() override;

    // A visible child window with that rectangle and id.
    BOOL Create(CWnd* parent, CRect& rect, UINT id);
    // Shows the topic's page in the browser control; a topic whose page is missing shows a
    // page that says so and names the topic.
    void OpenTopic(DHelpTopic& topic);
    // Replaces list by the current page's see-also entries ("topic caption" each, in file
    // order); TRUE when there is at least one.
    BOOL GetSeeAlso(CStringList& list);

    // The current page's title as its title file gives it (empty without one).
    CString GetTitle() const { return m_title; }
    // The page the browser control shows now.
    CString GetLocationURL();
    // The browser control, for callers that navigate it themselves.
    DWebBrowser& GetBrowser() { return m_browser; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnHviewBack();
    void OnUpdateHviewBack(CCmdUI* pCmdUI);
    void OnHviewForward();
    void OnUpdateHviewForward(CCmdUI* pCmdUI);
    void OnHiewAddbmmk();
    void OnSetFocus(CWnd* pOldWnd);
    void OnHviewContent();
    void OnDestroy();

    // Events of the browser control.
    BOOL OnTitleChange(LPCTSTR Text);
    BOOL OnNewWindow(LPCTSTR URL, LONG Flags, LPCTSTR TargetFrameName, VARIANT* PostData, LPCTSTR Headers,
        BOOL* Processed);
    BOOL OnCommandStateChange(LONG Command, BOOL Enable);
    BOOL OnNavigateComplete(LPCTSTR URL);

    DWebBrowser m_browser;
    BOOL m_bBackEnabled = FALSE;
    BOOL m_bForwardEnabled = FALSE;
    CStatic m_caption;
    CFont m_captionFont;
    CString m_title;
    CStringList m_seeAlso;
    std::unique_ptr<help::MissingTopicPages> m_missingPages; // removed with the window

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};
