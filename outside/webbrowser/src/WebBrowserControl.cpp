// The browser's navigation: local pages only, the history as a browser keeps it, and the
// events in the order hosts rely on.
#include "WebBrowserControl.h"

#include "WebBrowserUrl.h"

#include <pravane/kernel/Paths.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <sys/stat.h>

namespace outside {
namespace {

struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool IsSameWindowTarget(std::string_view target)
{
    return target.empty() || kernel::EqualsNoCase(target, "_self") || kernel::EqualsNoCase(target, "_top")
        || kernel::EqualsNoCase(target, "_parent");
}

} // namespace

const char* DescribeNavigateError(NavigateError error)
{
    switch (error) {
    case NavigateError::None:
        return "";
    case NavigateError::NotLocal:
        return "Only pages on this computer can be shown.";
    case NavigateError::BadUrl:
        return "The address does not name a page.";
    case NavigateError::Unreadable:
        return "The page cannot be read.";
    }
    return "";
}

BrowserControl::BrowserControl(HWND hwnd)
    : m_hwnd(hwnd)
{
}

BrowserControl::Target BrowserControl::Absolute(std::string_view url) const
{
    switch (ClassifyUrl(url)) {
    case UrlKind::File:
        return { std::string(url) };
    case UrlKind::LocalPath:
        return { FileUrlFromPath(url) };
    case UrlKind::OtherScheme:
        return { {}, NavigateError::NotLocal };
    case UrlKind::Relative:
        break;
    }
    if (m_history.empty() || url.empty())
        return { {}, NavigateError::BadUrl };
    return { ResolveUrl(m_history[m_current], url) };
}

NavigateError BrowserControl::Load(const std::string& url, HtmlDocument& doc)
{
    const std::optional<std::string> path = FilePathFromUrl(url);
    if (!path)
        return NavigateError::BadUrl;
    const std::string posixPath = kernel::ResolvePath(*path);
    struct stat st { };
    // Only regular files: a folder shows nothing and a pipe would block the window.
    if (posixPath.empty() || stat(posixPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)
        || static_cast<uint64_t>(st.st_size) > kMaxPageBytes)
        return NavigateError::Unreadable;
    std::unique_ptr<FILE, FileClose> file(std::fopen(posixPath.c_str(), "rb"));
    if (!file)
        return NavigateError::Unreadable;
    std::vector<std::byte> bytes(static_cast<size_t>(st.st_size));
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (got != bytes.size())
        return NavigateError::Unreadable;
    std::optional<HtmlDocument> parsed = ParseHtml(bytes);
    if (!parsed)
        return NavigateError::Unreadable;
    doc = std::move(*parsed);
    return NavigateError::None;
}

NavigateError BrowserControl::Navigate(std::string_view url)
{
    Target target = Absolute(url);
    if (target.error != NavigateError::None)
        return target.error;
    HtmlDocument doc;
    if (const NavigateError error = Load(target.url, doc); error != NavigateError::None)
        return error;
    // A new page ends the forward part of the history.
    if (!m_history.empty())
        m_history.resize(m_current + 1);
    m_history.push_back(target.url);
    m_current = m_history.size() - 1;
    if (!m_home)
        m_home = target.url;
    Show(std::move(target.url), std::move(doc));
    return NavigateError::None;
}

void BrowserControl::Travel(int step)
{
    if (m_history.empty())
        return;
    const auto wanted = static_cast<ptrdiff_t>(m_current) + step;
    if (wanted < 0 || wanted >= static_cast<ptrdiff_t>(m_history.size()))
        return;
    std::string url = m_history[static_cast<size_t>(wanted)];
    HtmlDocument doc;
    // A page that went away since keeps the history where it is.
    if (Load(url, doc) != NavigateError::None)
        return;
    m_current = static_cast<size_t>(wanted);
    Show(std::move(url), std::move(doc));
}

void BrowserControl::GoBack()
{
    Travel(-1);
}

void BrowserControl::GoForward()
{
    Travel(+1);
}

void BrowserControl::GoHome()
{
    if (m_home)
        Navigate(*m_home);
}

void BrowserControl::SetHome(std::string_view url)
{
    const Target target = Absolute(url);
    if (target.error == NavigateError::None)
        m_home = target.url;
}

void BrowserControl::Refresh()
{
    if (m_history.empty())
        return;
    HtmlDocument doc;
    if (Load(m_history[m_current], doc) != NavigateError::None)
        return;
    const bool titleChanged = doc.title != m_doc.title;
    m_doc = std::move(doc);
    const int keepScroll = m_scrollY;
    LayOut();
    ScrollTo(keepScroll);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (titleChanged && m_sink)
        m_sink->TitleChange(LocationName());
}

std::string BrowserControl::LocationURL() const
{
    return m_history.empty() ? std::string() : m_history[m_current];
}

std::string BrowserControl::LocationName() const
{
    if (!m_doc.title.empty())
        return m_doc.title;
    return std::string(WithoutFragment(LocationURL()));
}

void BrowserControl::Show(std::string url, HtmlDocument doc)
{
    m_doc = std::move(doc);
    m_pressedLink = -1;
    m_scrollY = 0;
    LayOut();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (!m_sink)
        return;
    // The history's new state is reported before the page completes and again after it, as
    // hosts that enable their Back and Forward buttons from these reports expect.
    RaiseCommandStates();
    if (m_sink)
        m_sink->NavigateComplete(url);
    if (m_sink)
        m_sink->TitleChange(LocationName());
    RaiseCommandStates();
}

void BrowserControl::RaiseCommandStates()
{
    // Read the state afresh for each report: a handler may have navigated meanwhile.
    if (m_sink)
        m_sink->CommandStateChange(CommandForward, !m_history.empty() && m_current + 1 < m_history.size());
    if (m_sink)
        m_sink->CommandStateChange(CommandBack, !m_history.empty() && m_current > 0);
}

std::string BrowserControl::LinkAt(POINT clientPt) const
{
    const int link = LinkAtPoint(m_layout, { clientPt.x, clientPt.y + m_scrollY });
    if (link < 0 || m_history.empty())
        return {};
    return ResolveUrl(m_history[m_current], m_doc.links[static_cast<size_t>(link)].href);
}

bool BrowserControl::ClickAt(POINT clientPt)
{
    const int link = LinkAtPoint(m_layout, { clientPt.x, clientPt.y + m_scrollY });
    if (link < 0)
        return false;
    FollowLink(link);
    return true;
}

void BrowserControl::OnLButtonDown(POINT clientPt)
{
    m_pressedLink = LinkAtPoint(m_layout, { clientPt.x, clientPt.y + m_scrollY });
}

void BrowserControl::OnLButtonUp(POINT clientPt)
{
    const int pressed = std::exchange(m_pressedLink, -1);
    if (pressed >= 0 && pressed == LinkAtPoint(m_layout, { clientPt.x, clientPt.y + m_scrollY }))
        FollowLink(pressed);
}

void BrowserControl::FollowLink(int link)
{
    if (m_history.empty())
        return;
    const HtmlLink& target = m_doc.links[static_cast<size_t>(link)];
    // A link within the page only moves inside it; the page has no anchors to move to.
    if (target.href.empty() || target.href.starts_with('#'))
        return;
    const std::string url = ResolveUrl(m_history[m_current], target.href);
    const std::string frame = target.target;
    if (!IsSameWindowTarget(frame) && !m_inNewWindow && m_sink) {
        // The host is asked once per link; whatever it navigates while answering is shown in
        // place and never asks again, so a host that navigates with the frame name cannot loop.
        bool processed = false;
        m_inNewWindow = true;
        m_sink->NewWindow(url, 0, frame, processed);
        m_inNewWindow = false;
        if (processed)
            return;
    }
    Navigate(url); // a refused link (another scheme, a missing page) leaves the page as it is
}

} // namespace outside
