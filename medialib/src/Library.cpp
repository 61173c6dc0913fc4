// DLibrary: creation with its loading notice, the library list, showing a library's thumbnails,
// the selected item, the messages to the parent and the library button's menu. The size rules
// and the layout are in LibraryLayout.cpp.
#include <zqlib/Library.h>

#include "FileHandles.h"
#include "ItemSupport.h"
#include "LibraryModule.h"
#include "LibraryWindowIds.h"
#include "ThumbCache.h"

#include <classlib/WinApp.h>
#include <win32/Files.h>

#include <memory>
#include <windows.h>

// Joins a library drop-down, a thumbnail list, a scroll bar and a button into one browser window.
// Create stores its arguments in members, and OnCreate, which runs inside the window creation,
// uses them to fill the drop-down from the subfolders of the type's folder and to pick the first
// library shown. Later choices from the drop-down or the menu go through ShowLibrary, which
// rebuilds the list from the drop-down's current text. GetSelectedItem reads the chosen file
// afresh on each call, and the parent learns of selections and double-clicks by message.
IMPLEMENT_DYNAMIC(DLibrary, CWnd)

BEGIN_MESSAGE_MAP(DLibrary, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_CBN_SELCHANGE(IDC_LIBRARY_COMBO, OnLibChange)
    ON_LBN_SELCHANGE(IDC_LIBRARY_THUMBS, OnThumbSelChange)
    ON_LBN_DBLCLK(IDC_LIBRARY_THUMBS, OnThumbDblClk)
    ON_BN_CLICKED(IDC_LIBRARY_BUTTON, OnLibButton)
    ON_COMMAND_RANGE(ID_LIBRARY_MENU_FIRST, ID_LIBRARY_MENU_LAST, OnLibMenu)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kComboStyle = 0x40A30003; // child, border, vscroll, group, tab stop, drop-down list
constexpr DWORD kScrollStyleAtCreation = 0x40030001; // child, group, tab stop, vertical
constexpr DWORD kThumbStyleAtCreation = 0x50830151;
constexpr int kNoticeMargin = 20;

// True for exactly "." and "..", the entries for the folder itself and its parent; a name such as
// ".abc" is kept.
bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Calls `visit` with every entry of the folder search `pattern`, in the order found.
template <class Visit>
void ForEachFound(const CString& pattern, Visit visit)
{
    WIN32_FIND_DATAA found {};
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The first entry was already delivered by FindFirstFileA, so it is visited before the next
    // one is asked for.
    do
        visit(found);
    while (FindNextFileA(search, &found));
    FindClose(search);
}

} // namespace

DLibrary::DLibrary(int allowDrag)
    : m_bAllowDrag(allowDrag)
{
    m_listThumbs.m_bAllowDrag = allowDrag;
    // The list needs the way back: when a drag starts it asks this object for the selected item.
    m_listThumbs.m_pLibrary = this;
}

DLibrary::~DLibrary()
{
    // Destroyed here while this class's handlers still run, so that the notice is removed and
    // the thumbnails are freed by their owners.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

int DLibrary::Create(DLibType& type, const RECT& rect, CWnd* parent, UINT id, DLibItem* selItem,
    int slideMode, const char* libName)
{
    m_strLibName = libName ? libName : "";
    m_bSlideMode = slideMode;
    m_nOrientation = 0;
    m_pLibType = &type;
    // Set before CWnd::Create, because OnCreate runs during that call and reads these members.
    m_pSelItem = selItem;
    const BOOL created = CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
    // The preselected item is used only during creation, so no pointer to it is held afterwards.
    m_pSelItem = nullptr;
    return created ? 1 : 0;
}

BOOL DLibrary::PreCreateWindow(CREATESTRUCT& cs)
{
    // Lets the Tab key of a surrounding dialog reach the child controls.
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    return CWnd::PreCreateWindow(cs);
}

int DLibrary::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Painted before the folder searches and the first listing below, which may take a while on a
    // slow disk.
    DrawLoadingNotice();

    const CRect none(0, 0, 0, 0);
    m_comboLib.Create(kComboStyle, none, this, IDC_LIBRARY_COMBO);
    m_scrollBar.Create(kScrollStyleAtCreation, none, this, IDC_LIBRARY_SCROLL);
    m_listThumbs.Create(
        kThumbStyleAtCreation, CSize(m_pLibType->cxIcon, m_pLibType->cyIcon), none, this, IDC_LIBRARY_THUMBS);
    m_btnSelect.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_LIBRARY_BUTTON);
    m_toolTip.Create(this);

    SetSlideMode(m_bSlideMode);
    FillList();
    if (m_comboLib.GetCount() > 0 && !SelectPreselectedItem()) {
        // The first entry is the fallback: SelectString leaves the selection alone when nothing
        // matches. It matches by prefix, so "Art" can also select "Art Deco".
        m_comboLib.SetCurSel(0);
        if (!m_strLibName.IsEmpty())
            m_comboLib.SelectString(-1, m_strLibName);
        ShowLibrary();
    }
    RemoveLoadingNotice();
    return 0;
}

// Splits the item's path after its last backslash and looks for the library whose full folder
// equals the first part, then for the entry equal to the rest. A path ending in "Trees\oak" gives
// a folder ending in "Trees\" and the name "oak". It returns false also when the library is found
// but the entry is not; OnCreate then chooses the library itself.
bool DLibrary::SelectPreselectedItem()
{
    if (!m_pSelItem)
        return false;
    const CString path = m_pSelItem->m_strPath;
    const int slash = path.ReverseFind('\\');
    const CString folder = path.Left(slash + 1);
    const CString name = path.Mid(slash + 1);
    const CString typeFolder = GetLibraryBase() + m_pLibType->lpszFolder + "\\";
    for (int i = 0; i < m_comboLib.GetCount(); ++i) {
        CString lib;
        m_comboLib.GetLBText(i, lib);
        if (typeFolder + lib + "\\" != folder)
            continue;
        m_comboLib.SetCurSel(i);
        ShowLibrary();
        for (int entry = 0; entry < m_listThumbs.GetCount(); ++entry) {
            CString text;
            m_listThumbs.GetText(entry, text);
            if (text == name) {
                m_listThumbs.SetCurSel(entry);
                return true;
            }
        }
        return false;
    }
    return false;
}

// Paints straight onto the screen, with no window of its own, so the pixels stay until something
// repaints that area. m_rcLoading records the area for RemoveLoadingNotice and stays empty if no
// device context is had. A text of 100 by 13 gives a box of 140 by 53, placed at 442, 357 on a
// 1024 by 768 screen.
void DLibrary::DrawLoadingNotice()
{
    CWnd* desktop = CWnd::FromHandle(::GetDesktopWindow());
    CDC* dc = desktop->GetDC();
    if (!dc)
        return;
    const CString text = zqlib::g_module.String(IDS_LIBRARY_LOADING);
    const CSize extent = dc->GetTextExtent(text);
    CRect screen;
    desktop->GetClientRect(&screen);
    const CSize size(extent.cx + 2 * kNoticeMargin, extent.cy + 2 * kNoticeMargin);
    m_rcLoading = CRect(
        CPoint(screen.left + (screen.Width() - size.cx) / 2, screen.top + (screen.Height() - size.cy) / 2),
        size);

    CRect rc = m_rcLoading;
    dc->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    rc.DeflateRect(1, 1);
    dc->DrawEdge(&rc, BDR_RAISEDOUTER, BF_RECT);
    rc.DeflateRect(5, 5);
    dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    rc.DeflateRect(1, 1);
    dc->Draw3dRect(&rc, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    CGdiObject* oldFont = dc->SelectStockObject(DEFAULT_GUI_FONT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(oldFont);
    desktop->ReleaseDC(dc);
}

void DLibrary::RemoveLoadingNotice()
{
    if (m_rcLoading.IsRectEmpty())
        return;
    ::RedrawWindow(::GetDesktopWindow(), &m_rcLoading, nullptr,
        RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // An empty rectangle means no notice is up, so the second call, from OnDestroy, does nothing.
    m_rcLoading.SetRectEmpty();
}

void DLibrary::OnDestroy()
{
    CWnd::OnDestroy();
    RemoveLoadingNotice();
}

// Only folders become libraries; a type folder that is absent or has no subfolders leaves the
// drop-down empty, and OnCreate then shows nothing.
void DLibrary::FillList()
{
    m_comboLib.ResetContent();
    ForEachFound(GetLibraryBase() + m_pLibType->lpszFolder + "\\*", [&](const WIN32_FIND_DATAA& found) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDotEntry(found.cFileName))
            m_comboLib.AddString(found.cFileName);
    });
}

void DLibrary::ShowLibrary()
{
    CWaitCursor wait;
    // Old entries are freed before the selection is checked, so without a selected library the
    // list ends up empty.
    m_listThumbs.ResetThumbs();
    if (m_comboLib.GetCurSel() < 0)
        return;
    const CString lib = GetCurrentLib();
    const CString folder = GetLibraryBase() + m_pLibType->lpszFolder + "\\" + lib + "\\";
    bool kept = false;
    const std::shared_ptr<const zqlib::FolderListing> listing
        = zqlib::ThumbCache::Instance().ListFolder(std::string(folder), kept);
    // Drawing is held back while the list fills, which avoids a repaint per item and cells painted
    // before their entry is attached.
    m_listThumbs.SendMessage(WM_SETREDRAW, FALSE);
    for (const zqlib::ListedItem& item : *listing) {
        const int index = m_listThumbs.AddString(item.name.c_str());
        if (index < 0)
            continue;
        auto entry = std::make_unique<zqlib::ThumbEntry>();
        entry->stamp = item.stamp;
        // A kept listing may be older than the files, so its stamps are marked for a check, which
        // the list makes when it first needs the entry.
        entry->stampCurrent = !kept;
        // The list owns the entry from here and frees it when it is reset, destroyed or drops an
        // unreadable item. The index is the one AddString returned, since a sorted list may insert
        // anywhere.
        m_listThumbs.SetItemData(index, reinterpret_cast<DWORD_PTR>(entry.release()));
    }
    m_listThumbs.SendMessage(WM_SETREDRAW, TRUE);
    m_listThumbs.Invalidate();
    if (m_bSlideMode)
        RenewToolTip(lib);
}

// Earlier tools are removed first, so that the window carries a single tip with the current
// library's name.
void DLibrary::RenewToolTip(const CString& libName)
{
    if (!m_toolTip.m_hWnd)
        return;
    m_toolTip.DelTool(&m_btnSelect);
    m_toolTip.DelTool(this);
    m_toolTip.AddTool(this, libName);
}

CString DLibrary::GetCurrentLib()
{
    CString text;
    if (m_comboLib.m_hWnd)
        m_comboLib.GetWindowText(text);
    return text;
}

// The caller owns the returned item and must delete it. Null means no selection, a file that did
// not open or one that ReadItem gave nothing for. The path stored in the item has the form
// SelectPreselectedItem compares, so the item can be passed to Create later.
DLibItem* DLibrary::GetSelectedItem()
{
    if (!m_listThumbs.m_hWnd)
        return nullptr;
    const int selected = m_listThumbs.GetCurSel();
    if (selected < 0)
        return nullptr;
    CString name;
    m_listThumbs.GetText(selected, name);
    const CString path = GetLibraryBase() + m_pLibType->lpszFolder + "\\" + GetCurrentLib() + "\\" + name;
    CFile file;
    if (!zqlib::OpenFileToRead(file, path, CFile::modeRead | CFile::shareDenyNone))
        return nullptr;
    DLibItem* item = DLibItem::ReadItem(file);
    if (item)
        item->m_strPath = path;
    return item;
}

// The magic number is read first, which also moves the file past it before OpenIcon continues. The
// caller owns the icon; on failure it is freed here.
DDib* DLibrary::GetItemIcon(const char* path)
{
    CFile file;
    if (!zqlib::OpenFileToRead(file, path, CFile::modeRead | CFile::shareDenyNone)
        || zqlib::ReadU32(file) != LIBITEM_MAGIC)
        return nullptr;
    auto icon = std::make_unique<DDib>();
    return DLibItem::OpenIcon(file, *icon) ? icon.release() : nullptr;
}

void DLibrary::OnLibChange()
{
    ShowLibrary();
}

// Also reached when the list drops an unreadable entry that was selected, as it then sends the
// same notification.
void DLibrary::OnThumbSelChange()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LIBRARY_SELCHANGE, 0, 0);
}

void DLibrary::OnThumbDblClk()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LIBRARY_DBLCLK, 0, 0);
}

void DLibrary::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    if (m_comboLib.m_hWnd)
        m_comboLib.EnableWindow(bEnable);
    if (m_listThumbs.m_hWnd)
        m_listThumbs.EnableWindow(bEnable);
}

void DLibrary::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (m_listThumbs.m_hWnd)
        m_listThumbs.SetFocus();
}

void DLibrary::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    PassScroll(WM_HSCROLL, nSBCode, nPos, pScrollBar);
}

void DLibrary::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    PassScroll(WM_VSCROLL, nSBCode, nPos, pScrollBar);
}

// Rebuilds the scroll message as Windows packs it, code in the low word and position in the high
// word, and hands it to the list, which does the scrolling.
void DLibrary::PassScroll(UINT message, UINT code, UINT position, CScrollBar* scrollBar)
{
    if (!m_listThumbs.m_hWnd)
        return;
    m_listThumbs.SetFocus();
    m_listThumbs.SendMessage(
        message, MAKELONG(code, position), reinterpret_cast<LPARAM>(scrollBar ? scrollBar->m_hWnd : nullptr));
}

void DLibrary::OnLibButton()
{
    m_btnSelect.SetButtonStyle(m_btnSelect.GetButtonStyle() & ~BS_DEFPUSHBUTTON);
    // The previous menu is kept until the next press and has to go before the member can take a
    // new one.
    m_menuLibs.DestroyMenu();
    if (!m_menuLibs.CreatePopupMenu())
        return;
    // Capped at the command range OnLibMenu is mapped to. Entry 3 gets ID_LIBRARY_MENU_FIRST + 3,
    // and OnLibMenu subtracts the base to get 3 back.
    const int count = std::min(m_comboLib.GetCount(), ID_LIBRARY_MENU_LAST - ID_LIBRARY_MENU_FIRST + 1);
    for (int i = 0; i < count; ++i) {
        CString lib;
        m_comboLib.GetLBText(i, lib);
        m_menuLibs.AppendMenu(MF_STRING, ID_LIBRARY_MENU_FIRST + i, lib);
    }
    CRect button;
    m_btnSelect.GetWindowRect(&button);
    m_menuLibs.TrackPopupMenu(TPM_RIGHTBUTTON, button.left, button.bottom, this);
}

void DLibrary::OnLibMenu(UINT nID)
{
    const int index = static_cast<int>(nID) - ID_LIBRARY_MENU_FIRST;
    if (index < 0 || index >= m_comboLib.GetCount())
        return;
    m_comboLib.SetCurSel(index);
    m_listThumbs.SetFocus();
    // SetCurSel sends no change notification, so the list has to be refreshed explicitly.
    ShowLibrary();
}
