// The browser behind one control window: navigation, history and events
// (WebBrowserControl.cpp), and the view of the page in the window (WebBrowserView.cpp).
#pragma once

#include "HtmlDocument.h"
#include "HtmlLayout.h"

#include <pravane/webbrowser/WebBrowser.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace outside {

class BrowserControl final : public WebBrowser {
public:
    explicit BrowserControl(HWND hwnd);
    BrowserControl(const BrowserControl&) = delete;
    BrowserControl& operator=(const BrowserControl&) = delete;
    ~BrowserControl() = default;

    HWND Window() const override { return m_hwnd; }
    void SetEventSink(WebBrowserEvents* sink) override { m_sink = sink; }

    NavigateError Navigate(std::string_view url) override;
    void GoBack() override;
    void GoForward() override;
    void GoHome() override;
    void SetHome(std::string_view url) override;
    void Refresh() override;
    void Stop() override { }

    std::string LocationURL() const override;
    std::string LocationName() const override;
    bool Busy() const override { return false; }

    bool ClickAt(POINT clientPt) override;
    std::string LinkAt(POINT clientPt) const override;

    // The view (WebBrowserView.cpp).
    void OnPaint();
    void OnSize();
    void OnVScroll(int code);
    void OnMouseWheel(int delta);
    // A link is followed when the button goes up over the link it went down on.
    void OnLButtonDown(POINT clientPt);
    void OnLButtonUp(POINT clientPt);
    int ScrollY() const { return m_scrollY; }
    const PageLayout& Layout() const { return m_layout; }

private:
    // The URL a navigation request names, made absolute; or why it names nothing local.
    struct Target {
        std::string url;
        NavigateError error = NavigateError::None;
    };
    Target Absolute(std::string_view url) const;
    // Reads and parses the page of an absolute file URL into `doc`.
    static NavigateError Load(const std::string& url, HtmlDocument& doc);
    // Shows a loaded page and raises the navigation's events.
    void Show(std::string url, HtmlDocument doc);
    // Moves through the history by `step` entries.
    void Travel(int step);
    void RaiseCommandStates();
    void FollowLink(int link);

    void LayOut(); // WebBrowserView.cpp
    void ScrollTo(int y);

    HWND m_hwnd;
    WebBrowserEvents* m_sink = nullptr;
    std::vector<std::string> m_history;
    size_t m_current = 0; // index into m_history when it is not empty
    std::optional<std::string> m_home;
    HtmlDocument m_doc;
    bool m_inNewWindow = false;
    int m_pressedLink = -1;

    HtmlFonts m_fonts;
    PageLayout m_layout;
    int m_scrollY = 0;
    bool m_inLayout = false;
};

} // namespace outside
