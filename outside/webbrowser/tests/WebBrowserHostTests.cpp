// The control through the class library's control host: made by class id, called by dispatch
// id, its events arriving through an event sink map.
#include <pravane/webbrowser/WebBrowser.h>
#include <pravane/webbrowser/WebBrowserHost.h>

#include <classlib/Afx.h>
#include <classlib/ControlHost.h>
#include <classlib/Wnd.h>

#include <testkit/Pump.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HostWnd : public CWnd {
public:
    BOOL OnCommandStateChange(long nCommand, BOOL bEnable)
    {
        log.push_back("csc " + std::to_string(nCommand) + (bEnable ? " on" : " off"));
        return TRUE;
    }
    BOOL OnNavigateComplete(LPCTSTR lpszURL)
    {
        log.push_back(std::string("nav ") + lpszURL);
        return TRUE;
    }
    BOOL OnTitleChange(LPCTSTR lpszText)
    {
        log.push_back(std::string("title ") + lpszText);
        return TRUE;
    }

    std::vector<std::string> log;
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(HostWnd, CWnd)
    ON_EVENT(HostWnd, 101, outside::EventIdTitleChange, OnTitleChange, VTS_BSTR)
    ON_EVENT(HostWnd, 101, outside::EventIdCommandStateChange, OnCommandStateChange, VTS_I4 VTS_BOOL)
    ON_EVENT(HostWnd, 101, outside::EventIdNavigateComplete, OnNavigateComplete, VTS_BSTR)
END_EVENTSINK_MAP()

TEST(WebBrowserHost, IsMadeByClassIdAndCalledByDispatchId)
{
    ASSERT_TRUE(outside::RegisterWebBrowserControl());
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(
        0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd browser;
    ASSERT_TRUE(browser.CreateControl(
        outside::kWebBrowserClsid, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 101));

    const std::string page = std::string(OUTSIDE_SAMPLE_HELP) + "/content.htm";
    VARIANT none;
    VariantInit(&none);
    browser.InvokeHelper(outside::DispIdNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr,
        reinterpret_cast<const BYTE*>(VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT),
        page.c_str(), &none, &none, &none, &none);
    CString url, name;
    browser.GetProperty(outside::DispIdLocationURL, VT_BSTR, &url);
    browser.GetProperty(outside::DispIdLocationName, VT_BSTR, &name);
    EXPECT_EQ(std::string(url), "file://" + page);
    EXPECT_EQ(std::string(name), "Help Contents");
    const std::vector<std::string> events
        = { "csc 1 off", "csc 2 off", "nav file://" + page, "title Help Contents", "csc 1 off", "csc 2 off" };
    EXPECT_EQ(host.log, events);

    // A refused navigation arrives as the control's own error, with its description.
    bool refused = false;
    try {
        browser.InvokeHelper(outside::DispIdNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr,
            reinterpret_cast<const BYTE*>(VTS_BSTR), "http://example.com/");
    } catch (COleDispatchException* e) {
        refused = !e->m_strDescription.IsEmpty();
        e->Delete();
    }
    EXPECT_TRUE(refused);

    browser.SetProperty(outside::DispIdWidth, VT_I4, 150L);
    LONG width = 0;
    browser.GetProperty(outside::DispIdWidth, VT_I4, &width);
    EXPECT_EQ(width, 150);
    BOOL busy = TRUE;
    browser.GetProperty(outside::DispIdBusy, VT_BOOL, &busy);
    EXPECT_FALSE(busy);

    browser.DestroyWindow();
    host.DestroyWindow();
    testkit::PumpMessages();
}

} // namespace
