// A list box with a check box before each item, over an owner-drawn list box: the wrapper keeps
// each item's check and enabled state beside the list box's own items, draws the box and label,
// and turns clicks on the box and the space bar into check changes the parent hears of.
#pragma once

#include <classlib/Controls.h>

#include <vector>

// WM_COMMAND code sent to the parent when the user changes an item's check.
#define CLBN_CHKCHANGE 40

class PLATFORM_API CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // The list box must be owner-drawn (LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE); without
    // LBS_HASSTRINGS only the check boxes are drawn.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE or BS_AUTO3STATE; the three-state styles let the
    // user step through the indeterminate state (2) as well.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle() const { return m_checkStyle; }
    // 0 unchecked, 1 checked, 2 indeterminate (three-state styles only).
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    // A disabled item's box is drawn grey and does not answer the mouse or the space bar.
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;

    // Where the check box goes inside an item: left-aligned and centred vertically by default.
    virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

private:
    struct ItemState {
        int check = BST_UNCHECKED;
        bool enabled = true;
    };

    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_items.size()); }
    CRect CheckBoxRect(int index);
    void InvalidateCheck(int index);
    UINT MinimumItemHeight() const;
    void FitItemHeight();
    bool ClickChecksItem(CPoint point);
    void ToggleFromKeyboard();
    int NextCheck(int check) const;
    void ChangeCheck(int index, int check);
    void TrackListChange(UINT message, WPARAM wParam, LRESULT result);

    std::vector<ItemState> m_items;
    UINT m_checkStyle = BS_AUTOCHECKBOX;
};
