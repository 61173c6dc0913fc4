// The picker's window, which holds the icon list, and the icons' names, numbers and pictures.
#include <dingbat/DingbatWin.h>

#include "DingbatIcons.h"

#include <classlib/MessageMap.h>

IMPLEMENT_DYNAMIC(DDingbatWin, CWnd)

BEGIN_MESSAGE_MAP(DDingbatWin, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

static_assert(DDingbatWin::kIconCount == dingbat::kIconCount);

DDingbatWin::~DDingbatWin()
{
    // Closed here, while the object is still whole, so that the owner hears -1.
    if (m_hWnd)
        DestroyWindow();
}

int DDingbatWin::Create(const RECT& rect, CWnd* owner, int initialIndex)
{
    SetOwner(owner);
    m_list.Prepare(owner, initialIndex);
    // A window that could not be made is not reported as made.
    return CWnd::CreateEx(
               WS_EX_CONTROLPARENT, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, rect, owner, 0)
        ? 1
        : 0;
}

int DDingbatWin::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_ICON | LVS_SINGLESEL
        | LVS_SHAREIMAGELISTS | LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER;
    return m_list.Create(kListStyle, client, this, DDingbatList::kControlId) ? 0 : -1;
}

BOOL DDingbatWin::DestroyWindow()
{
    if (m_list.GetSafeHwnd())
        m_list.DestroyWindow();
    return m_hWnd ? CWnd::DestroyWindow() : FALSE;
}

CString DDingbatWin::GetName(int index)
{
    // Strings 1 to 42 are the names and "Empty"; no other index has one.
    if (index < 0 || index >= static_cast<int>(dingbat::kEmptyName))
        return CString();
    return CString(dingbat::NameString(static_cast<UINT>(index + 1)).c_str());
}

int DDingbatWin::GetNumber(const CString& name)
{
    for (int i = 0; i < dingbat::kIconCount; ++i) {
        if (GetName(i) == name)
            return i;
    }
    return 0;
}

void DDingbatWin::Draw(HDC dc, POINT at, int index)
{
    if (HICON icon = dingbat::LoadDingbatIcon(index))
        DrawIcon(dc, at.x, at.y, icon);
}
