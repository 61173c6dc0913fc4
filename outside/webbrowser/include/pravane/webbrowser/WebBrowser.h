// The web-browser control stand-in: a child window that shows local HTML pages, keeps the
// navigation history and reports what it does through an event sink. Hosts drive it through
// the C++ interface below or by dispatch id (WebBrowserDispatch.h).
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <string_view>

namespace outside {

// The control's class identifier, as hosts name it.
inline constexpr char kWebBrowserClsid[] = "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}";
// The window class the library registers for the control's window.
inline constexpr char kWebBrowserWindowClass[] = "PravaneWebBrowser";

// Dispatch ids of the control's methods and properties.
enum WebBrowserDispId : int32_t {
    DispIdGoBack = 100,
    DispIdGoForward = 101,
    DispIdGoHome = 102,
    DispIdGoSearch = 103,
    DispIdNavigate = 104,
    DispIdRefresh2 = 105,
    DispIdStop = 106,
    DispIdLeft = 206,
    DispIdTop = 207,
    DispIdWidth = 208,
    DispIdHeight = 209,
    DispIdLocationName = 210,
    DispIdLocationURL = 211,
    DispIdBusy = 212,
    DispIdRefresh = -550,
};

// Dispatch ids of the control's events.
enum WebBrowserEventId : int32_t {
    EventIdNavigateComplete = 101,
    EventIdCommandStateChange = 105,
    EventIdNewWindow = 107,
    EventIdTitleChange = 113,
};

// The commands CommandStateChange reports.
enum WebBrowserCommand : int32_t {
    CommandForward = 1,
    CommandBack = 2,
};

// What the control tells its host. Every handler runs on the window's thread, synchronously,
// and may call back into the control.
class WebBrowserEvents {
public:
    virtual void CommandStateChange(int32_t command, bool enable) = 0;
    virtual void NavigateComplete(const std::string& url) = 0;
    virtual void TitleChange(const std::string& title) = 0;
    // A link asks for another window. Setting `processed` says the host dealt with it; otherwise
    // the control shows the page itself.
    virtual void NewWindow(
        const std::string& url, int32_t flags, const std::string& targetFrame, bool& processed)
        = 0;

protected:
    ~WebBrowserEvents() = default;
};

// Why a navigation did not happen.
enum class NavigateError {
    None,
    NotLocal, // a URL other than a local file: the control never opens the network
    BadUrl, // a file URL that names no usable path
    Unreadable, // the file is missing, unreadable or too large, or the page parser did not load
};

// One browser, owned by its window: it lives from the window's creation to its destruction.
class WebBrowser {
public:
    virtual HWND Window() const = 0;
    // Events go to `sink` (not owned), or nowhere when it is null.
    virtual void SetEventSink(WebBrowserEvents* sink) = 0;

    // Shows the page and records it in the history; nothing changes and no event is raised
    // when it fails. The flags and the target frame are accepted and ignored: the control has
    // one frame, so navigating never asks for a new window.
    virtual NavigateError Navigate(std::string_view url) = 0;
    // Both do nothing when there is no page in that direction.
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    // The home page is the first page navigated to, unless set.
    virtual void GoHome() = 0;
    virtual void SetHome(std::string_view url) = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;

    virtual std::string LocationURL() const = 0;
    virtual std::string LocationName() const = 0;
    // Navigation is synchronous, so the control is never busy between calls.
    virtual bool Busy() const = 0;

    // Follows the link under a point of the client area, as a click does; false when there is
    // no link there.
    virtual bool ClickAt(POINT clientPt) = 0;
    // The link target under a point of the client area, resolved against the page's URL; empty
    // when there is no link there.
    virtual std::string LinkAt(POINT clientPt) const = 0;

protected:
    ~WebBrowser() = default;
};

// The text of a navigation failure, for the host's message box.
PLATFORM_API const char* DescribeNavigateError(NavigateError error);

// Registers the control's window class (idempotent); the window classes are global.
PLATFORM_API bool RegisterWebBrowserClass();

// Creates the control's window as a visible child; null on failure.
PLATFORM_API HWND CreateWebBrowserWindow(HWND parent, const RECT& rc, UINT id);

// The browser of a control window; null for any other window.
PLATFORM_API WebBrowser* WebBrowserFromWindow(HWND hwnd);

} // namespace outside
