// DLibrary: the browser window of one library type. It lists the type's libraries (folders),
// shows the chosen library's items as thumbnails, tells its parent of selection and
// double-click, and lets an item be dragged out onto another window. When too narrow for two
// thumbnails or too low for one row under the library list it becomes a one-thumbnail strip
// with a library button and two scroll arrows. DLibThumbList is its owner-drawn thumbnail list
// and DLibDragWnd the window that carries a dragged item.
#pragma once

#include <zqlib/Export.h>
#include <zqlib/LibItems.h>
#include <zqlib/Pictures.h>

#include <classlib/Controls.h>
#include <classlib/Geometry.h>
#include <classlib/Menu.h>
#include <classlib/String.h>
#include <classlib/Wnd.h>

// Sent to the parent with wParam 0 and lParam 0.
#define WM_LIBRARY_SELCHANGE 0x1148
#define WM_LIBRARY_DBLCLK 0x1149
// Sent to the window under a dropped item: wParam the screen point (x low word, y high word),
// lParam the DLibItem*, which lives only during the send (the receiver copies what it keeps).
// Never delivered to the standard and common controls, which use this range for their own.
#define WM_LIBRARY_DROPITEM 0x114A

// Child control ids.
#define IDC_LIBRARY_COMBO 101
#define IDC_LIBRARY_SCROLL 103
#define IDC_LIBRARY_BUTTON 104
#define IDC_LIBRARY_THUMBS 1175
// The library button's menu: command 500 + the library's index.
#define ID_LIBRARY_MENU_FIRST 500
#define ID_LIBRARY_MENU_LAST 1500

class DLibrary;
namespace zqlib {
struct ThumbEntry;
}

// The thumbnail list. Each entry's text is an item file name; its item data an entry the list
// owns: the file's size and time, and its thumbnail once the entry's cell has been drawn.
class ZQLIB_API DLibThumbList : public CListBox {
    DECLARE_DYNAMIC(DLibThumbList)
public:
    DLibThumbList() = default;
    ~DLibThumbList() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    using CListBox::Create;
    virtual BOOL Create(DWORD style, CSize sizeIcon, const RECT& rect, CWnd* parent, UINT id);

    // Empties the list and deletes its thumbnails.
    void ResetThumbs();
    // Deletes an entry's item data that no list holds.
    static void DeleteEntry(DWORD_PTR data);

    int m_bAllowDrag = 0;
    CPoint m_ptDown; // where the left button went down
    CSize m_sizeIcon; // the type's thumbnail size
    DLibrary* m_pLibrary = nullptr; // the owner

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnDestroy();
    LRESULT OnDropUnreadable(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Entry `index` unless it is known unreadable or its file has gone (it is then marked).
    zqlib::ThumbEntry* ReadableEntryOf(int index);
    // Marks an entry whose thumbnail cannot be read: it is removed once drawing is over.
    void MarkUnreadable(zqlib::ThumbEntry& entry);
    // The thumbnail of entry `index`, read on first use; null when it cannot be read (the
    // entry is then marked).
    DDib* ThumbOf(int index);
    // The thumbnail of entry `index` drawn into its cell, kept by the thumbnail cache; null when
    // it cannot be read or drawn.
    HGLOBAL CellImageOf(int index);
    void DeleteThumbs();
    bool m_bDropPosted = false;
};

// The window that follows the pointer while an item is dragged; it owns the item and deletes
// itself (and the item) at the drop or the cancel.
class ZQLIB_API DLibDragWnd : public CWnd {
    DECLARE_DYNAMIC(DLibDragWnd)
public:
    DLibDragWnd() = default;
    ~DLibDragWnd() override;

    // Takes the item; `topLeft` the dragged entry's top-left and `cursor` the pointer, both
    // on the screen. Use on an object made with new: FALSE when the window cannot be made, the
    // object and the item then already deleted.
    BOOL Start(CPoint topLeft, CPoint cursor, const DDib& thumb, DLibItem* item);

    DDib m_dib; // a copy of the dragged thumbnail
    DLibItem* m_pItem = nullptr; // owned
    CSize m_ptOffset; // the cursor's offset from the window's top-left

protected:
    void PostNcDestroy() override;
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Ends the drag without a drop: the capture released, the window destroyed, this object
    // and the item it still holds deleted, the focus given back.
    void EndDrag();
    HWND m_previousFocus = nullptr;
    bool m_bEnding = false;
};

class ZQLIB_API DLibrary : public CWnd {
    DECLARE_DYNAMIC(DLibrary)
public:
    // Items can be dragged out only when allowDrag is non-zero.
    explicit DLibrary(int allowDrag = 0);
    ~DLibrary() override;

    // Opens on the library holding selItem (with it selected) when it is one of the type's,
    // else on libName (null: none), else on the first library. Returns 1.
    virtual int Create(DLibType& type, const RECT& rect, CWnd* parent, UINT id, DLibItem* selItem,
        int slideMode, const char* libName);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CWnd::Create;

public:
    // Each stores the value and lays the window out again; the layout then chooses mode and
    // orientation from the size.
    void SetSlideMode(int slideMode);
    void SetOrientation(int orientation);
    int GetSlideMode() const { return m_bSlideMode; }
    int GetOrientation() const { return m_nOrientation; }

    CString GetCurrentLib();
    // The selected thumbnail's item read from its file: a new object the caller deletes; null
    // when nothing is selected or the file is not a sound item.
    DLibItem* GetSelectedItem();

    // Size rules (zero before Create): a window of `cells` thumbnails; a strip of `count` cells (horizontal
    // non-zero: a horizontal strip); the size the window takes for a wanted size.
    CSize GetMinSize(CSize cells);
    CSize GetMinSizeAlt(int horizontal, int count);
    CSize AdjustSize(int cx, int cy);

    // The library's shared members.
    static CString GetLibraryBase(); // the program's folder followed by "Library\"
    static int GetLibTypeCount();
    static DLibType& GetLibType(int index); // row 0..9 of the type table; not checked

    // The thumbnail list, for hosts and tests.
    DLibThumbList& GetThumbList() { return m_listThumbs; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The thumbnail of an item file, or null; a new object the caller deletes.
    DDib* GetItemIcon(const char* path);
    void FillList();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnEnable(BOOL bEnable);
    void OnSetFocus(CWnd* pOldWnd);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLibChange();
    void OnThumbSelChange();
    void OnThumbDblClk();
    void OnLibButton();
    void OnLibMenu(UINT nID);
    DECLARE_MESSAGE_MAP()

    CComboBox m_comboLib;
    DLibThumbList m_listThumbs;
    CScrollBar m_scrollBar;
    CButton m_btnSelect;
    CToolTipCtrl m_toolTip;
    DLibType* m_pLibType = nullptr;
    CMenu m_menuLibs;
    CRect m_rcLoading; // the loading notice on the screen
    int m_bSlideMode = 0;
    int m_nOrientation = 0; // 0 a vertical strip, 1 a horizontal one
    int m_bInLayout = 0;
    int m_bAllowDrag = 0;
    CString m_strLibName;
    DLibItem* m_pSelItem = nullptr; // used only during creation

    friend class DLibThumbList;

private:
    // Selects the library and thumbnail of m_pSelItem; false when its folder is not one of
    // the type's libraries or its file is not listed there.
    bool SelectPreselectedItem();
    void ShowLibrary();
    void PassScroll(UINT message, UINT code, UINT position, CScrollBar* scrollBar);
    void RenewToolTip(const CString& libName);
    // The thumbnail list's form: the normal list, or the list of a strip.
    enum class ListShape { None, Normal, VerticalStrip, HorizontalStrip };
    void RelayoutAtClientSize();
    void Layout(int cx, int cy);
    void RebuildThumbList(ListShape shape, const CRect& rect);
    void DrawLoadingNotice();
    void RemoveLoadingNotice();
    int SelectionFieldHeight();
    ListShape m_listShape = ListShape::None;
};
