// The "Dingbats" window: a tool window holding the picker, which tells it each choice, and a
// panel that draws the chosen icon.
#include "DingbatsWindow.h"

#include <classlib/Dc.h>
#include <classlib/MessageMap.h>
#include <dingbat/DingbatWin.h>

#include <string>

namespace host {

namespace {

constexpr int kClientWidth = 540;
constexpr int kClientHeight = 300;
constexpr int kMargin = 8;
constexpr int kPanelLeft = 404;

class DingbatsWindow : public CWnd {
public:
    static DingbatsWindow* s_open;

    // A new window over `owner`, or null; the object deletes itself with its window.
    static HWND OpenNew(HWND owner)
    {
        auto* window = new DingbatsWindow;
        CRect frame(0, 0, kClientWidth, kClientHeight);
        constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_TOOLWINDOW);
        if (!window->CreateEx(WS_EX_TOOLWINDOW,
                AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE)),
                "Dingbats", kStyle, 80, 60, frame.Width(), frame.Height(), owner, nullptr)) {
            delete window;
            return nullptr;
        }
        s_open = window;
        // The picker starts on the icon chosen when the window was last open.
        const CRect pickerArea(kMargin, kMargin, kPanelLeft - kMargin, kClientHeight - kMargin);
        if (!window->m_picker.Create(pickerArea, window, s_lastChoice)) {
            window->DestroyWindow();
            return nullptr;
        }
        window->ShowWindow(SW_SHOW);
        return window->m_hWnd;
    }

    int Chosen() const { return m_chosen; }

protected:
    LRESULT OnDingbatNotify(WPARAM, LPARAM lParam)
    {
        m_chosen = reinterpret_cast<const DINGBATNOTIFY*>(lParam)->index;
        // The closing -1 says the picker is going, not that the user chose nothing.
        if (!m_closing) {
            s_lastChoice = m_chosen;
            CRect panel(kPanelLeft, kMargin, kClientWidth - kMargin, kClientHeight - kMargin);
            InvalidateRect(&panel);
        }
        return 0;
    }

    void OnPaint()
    {
        CPaintDC dc(this);
        CRect panel(kPanelLeft, kMargin, kClientWidth - kMargin, 150);
        dc.FillSolidRect(&panel, RGB(255, 255, 255));
        dc.DrawEdge(&panel, EDGE_SUNKEN, BF_RECT);
        DDingbatWin::Draw(dc.GetSafeHdc(), POINT { panel.CenterPoint().x - 16, panel.top + 24 }, m_chosen);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectStockObject(DEFAULT_GUI_FONT);
        const std::string caption = m_chosen < 0
            ? std::string("No icon chosen")
            : std::string(static_cast<LPCTSTR>(DDingbatWin::GetName(m_chosen)));
        CRect line(panel.left + 4, panel.top + 68, panel.right - 4, panel.top + 86);
        dc.DrawText(caption.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (m_chosen >= 0) {
            const std::string number = "Number " + std::to_string(m_chosen);
            line.OffsetRect(0, 18);
            dc.DrawText(number.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    void OnDestroy()
    {
        // Closed through the picker's own path, which tells the window -1.
        m_closing = true;
        m_picker.DestroyWindow();
        CWnd::OnDestroy();
    }

    void PostNcDestroy() override
    {
        s_open = nullptr;
        delete this; // the window owned the object
    }

    DECLARE_MESSAGE_MAP()

private:
    static int s_lastChoice;
    DDingbatWin m_picker;
    int m_chosen = -1;
    bool m_closing = false;
};

DingbatsWindow* DingbatsWindow::s_open = nullptr;
int DingbatsWindow::s_lastChoice = 21; // "home" the first time

BEGIN_MESSAGE_MAP(DingbatsWindow, CWnd)
    ON_MESSAGE(WM_DINGBAT_NOTIFY, OnDingbatNotify)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace

HWND OpenDingbatsWindow(HWND owner)
{
    if (DingbatsWindow::s_open) {
        BringWindowToTop(DingbatsWindow::s_open->m_hWnd);
        return DingbatsWindow::s_open->m_hWnd;
    }
    return DingbatsWindow::OpenNew(owner);
}

HWND FindDingbatsWindow()
{
    return DingbatsWindow::s_open ? DingbatsWindow::s_open->m_hWnd : nullptr;
}

int ChosenDingbat()
{
    return DingbatsWindow::s_open ? DingbatsWindow::s_open->Chosen() : -1;
}

} // namespace host
