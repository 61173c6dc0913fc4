// DLibDragWnd: the thumbnail that follows the pointer while an item is dragged, and the drop
// that hands the item to the window under the pointer.
#include <zqlib/Library.h>

#include <classlib/WinApp.h>

#include <array>
#include <string_view>
#include <strings.h>
#include <windows.h>

IMPLEMENT_DYNAMIC(DLibDragWnd, CWnd)

BEGIN_MESSAGE_MAP(DLibDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kDragExStyle = WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;

// The standard and common controls: each gives the messages from 0x1100 on meanings of its
// own (the tree view reads and writes through lParam there), so a dropped item must never
// reach one of them.
constexpr std::array<std::string_view, 21> kSystemControlClasses = { "Button", "Static", "Edit", "ListBox",
    "ComboBox", "ComboLBox", "ScrollBar", "MDIClient", "SysListView32", "SysTreeView32", "SysTabControl32",
    "SysHeader32", "SysMonthCal32", "SysDateTimePick32", "SysIPAddress32", "SysAnimate32", "SysPager",
    "ToolbarWindow32", "tooltips_class32", "ReBarWindow32", "ComboBoxEx32" };
constexpr std::array<std::string_view, 2> kSystemControlPrefixes = { "msctls_", "RichEdit" };

bool IsSystemControl(HWND hwnd)
{
    char name[256] = {};
    const int length = GetClassNameA(hwnd, name, sizeof(name));
    if (length <= 0)
        return false;
    const std::string_view className(name, static_cast<size_t>(length));
    for (std::string_view known : kSystemControlClasses)
        if (known.size() == className.size() && strncasecmp(known.data(), name, known.size()) == 0)
            return true;
    for (std::string_view prefix : kSystemControlPrefixes)
        if (className.size() >= prefix.size() && strncasecmp(prefix.data(), name, prefix.size()) == 0)
            return true;
    return false;
}

} // namespace

DLibDragWnd::~DLibDragWnd()
{
    delete m_pItem;
}

BOOL DLibDragWnd::Start(CPoint topLeft, CPoint cursor, const DDib& thumb, DLibItem* item)
{
    m_dib.CopyFrom(thumb);
    m_pItem = item;
    m_ptOffset = CSize(cursor.x - topLeft.x, cursor.y - topLeft.y);
    LPCTSTR windowClass = AfxRegisterWndClass(
        0, LoadCursor(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
    const CSize size = m_dib.GetSize();
    // An unowned top-level window: the desktop is its parent.
    if (!CreateEx(kDragExStyle, windowClass, "", WS_POPUP | WS_VISIBLE, topLeft.x, topLeft.y, size.cx,
            size.cy, nullptr, nullptr))
        return FALSE; // the object has deleted itself, and the item with it
    m_previousFocus = ::GetFocus();
    SetFocus(); // Escape reaches the drag window
    SetCapture();
    return TRUE;
}

void DLibDragWnd::PostNcDestroy()
{
    delete this;
}

void DLibDragWnd::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &ps));
    CRect client;
    GetClientRect(&client);
    m_dib.Draw(dc, 0, 0, client.Width(), client.Height(), -1, 3);
    ::EndPaint(m_hWnd, &ps);
}

void DLibDragWnd::OnMouseMove(UINT, CPoint point)
{
    CPoint cursor = point;
    ClientToScreen(&cursor);
    SetWindowPos(
        nullptr, cursor.x - m_ptOffset.cx, cursor.y - m_ptOffset.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateWindow();
}

void DLibDragWnd::OnLButtonUp(UINT, CPoint point)
{
    CPoint drop = point;
    ClientToScreen(&drop);
    DLibItem* item = m_pItem;
    m_pItem = nullptr;
    EndDrag(); // this object is gone from here on
    HWND target = ::WindowFromPoint(drop);
    if (target && !IsSystemControl(target))
        ::SendMessage(
            target, WM_LIBRARY_DROPITEM, MAKEWPARAM(drop.x, drop.y), reinterpret_cast<LPARAM>(item));
    delete item;
}

void DLibDragWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE)
        EndDrag();
    else
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT DLibDragWnd::OnCancelMode(WPARAM, LPARAM)
{
    EndDrag();
    return 0;
}

void DLibDragWnd::EndDrag()
{
    if (m_bEnding)
        return;
    m_bEnding = true; // releasing the capture may send WM_CANCELMODE back here
    HWND previousFocus = m_previousFocus;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DestroyWindow(); // deletes this object and the item it still holds
    if (previousFocus && ::IsWindow(previousFocus))
        ::SetFocus(previousFocus);
}
