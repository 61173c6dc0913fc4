// The dingbat picker: a child window listing the 41 icons of the HTML icon entities for the user
// to pick one, with each icon's name, number and picture. The owner hears of the choice through
// WM_DINGBAT_NOTIFY: once when the window is made, on every change the list reports, and with
// -1 when the window closes.
#pragma once

#include <dingbat/Export.h>

#include <classlib/CommonControls.h>
#include <classlib/String.h>
#include <classlib/Wnd.h>

// Sent to the owner with wParam 0 and lParam the DINGBATNOTIFY* of the list, valid only during
// the message.
#define WM_DINGBAT_NOTIFY (WM_USER + 200)

struct DINGBATNOTIFY {
    int index; // the selected icon; -1 when none is, and when the window closes
    CImageList* icons; // the list's pictures, one per icon in the order of the names
};

// The icon list filling the picker: control id 5100, one 32 x 32 icon per item.
class DINGBAT_API DDingbatList : public CListCtrl {
    DECLARE_DYNAMIC(DDingbatList)
public:
    static constexpr UINT kControlId = 5100;

    DDingbatList() = default;
    ~DDingbatList() override;

    // Where the notifications go and which icon is chosen when the list is made.
    void Prepare(CWnd* owner, int initialIndex);
    using CListCtrl::Create;
    // Makes the list, fills it, takes the focus, chooses the initial icon and tells the owner.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Tells the owner -1, lets go of the pictures, then destroys the list.
    BOOL DestroyWindow() override;
    int GetCurrent() const { return m_notify.index; }

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    bool SetUp();
    bool FillList();
    // The first item both focused and selected, or -1.
    int FocusedSelection() const;
    void Notify();

    int m_initialIndex = -1;
    DINGBATNOTIFY m_notify { -1, nullptr };
    // The owner is kept by handle: a notification for a window already gone is dropped.
    HWND m_owner = nullptr;
    CImageList m_icons;
    // The list tells the owner once when made, not for each state it sets on the way, and
    // nothing after the closing -1.
    bool m_quiet = true;
};

class DINGBAT_API DDingbatWin : public CWnd {
    DECLARE_DYNAMIC(DDingbatWin)
public:
    static constexpr int kIconCount = 41;

    DDingbatWin() = default;
    ~DDingbatWin() override;

    using CWnd::Create;
    // A child of `owner` (control id 0) over `rect` holding the icon list, with `initialIndex`
    // selected when it is one of the icons. 1 when the window is made, else 0.
    virtual int Create(const RECT& rect, CWnd* owner, int initialIndex);
    // Destroys the list first, which tells the owner -1, then the window.
    BOOL DestroyWindow() override;

    // The index of the last notification; -1 before the window is made.
    int GetCurrent() const { return m_list.GetCurrent(); }
    // Icon `index`'s name (up to 255 characters): "Empty" for 41, empty outside 0..41.
    static CString GetName(int index);
    // The index of the first name equal to `name` (case matters); 0, the index of "archive",
    // when none is.
    static int GetNumber(const CString& name);
    // Draws icon `index` at `at` in its 32 x 32 size; nothing outside 0..40.
    static void Draw(HDC dc, POINT at, int index);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    DDingbatList m_list;
};
