// DColorApp: the palette window. A combo of colour libraries ("Default", the cube, then every
// library file of the colour-library folder) over a multi-column list of swatches. It keeps a
// current DColorItem that follows the user's pick and reports picks and double-clicks to its
// parent. In multiple-selection mode it adds a "none" swatch and a context menu with Cut, Copy,
// Paste and Delete over a colour clipboard of its own; edits stay in memory.
#pragma once

#include <zqcolor/ColorItem.h>
#include <zqcolor/ColorMessages.h>
#include <zqcolor/Export.h>

#include <classlib/Controls.h>
#include <classlib/Menu.h>
#include <classlib/Wnd.h>

#include <memory>
#include <optional>
#include <vector>

namespace zqcolor {
class PaletteModel;
}

// The swatches of one library, owner-drawn: a sunken well per colour, raised when selected.
class ZQCOLOR_API DColorSwatchList : public CListBox {
public:
    DColorSwatchList() = default;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    int m_bMulti = 0;
    const std::vector<COLORREF>* m_pColors = nullptr; // the library shown; the palette owns it

protected:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};

class ZQCOLOR_API DColorApp : public CWnd {
public:
    DColorApp();
    ~DColorApp() override;
    DColorApp(const DColorApp&) = delete;
    DColorApp& operator=(const DColorApp&) = delete;

    // Creates the palette as a child of `pParentWnd` over `rect`, showing `pItem`'s library and
    // swatch (black of "Default" when null). `bMulti` selects multiple selection, the "none"
    // swatch and the context menu. The caller's item is only read.
    virtual int Create(const RECT& rect, CWnd* pParentWnd, int bMulti, const DColorItem* pItem = nullptr);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CWnd::Create;

public:
    BOOL DestroyWindow() override;

    // Shows the given item's library and colour without telling the parent. 1 when the library
    // and the colour at the item's index were found as given; otherwise the item's colour is
    // looked for in the library, else "Default" shows the nearest cube colour, and the result
    // is 0. The caller's item is only read.
    int SetColorItem(const DColorItem* pItem);
    // The current item: the last pick, or what Create or SetColorItem showed.
    const DColorItem& GetColorItem() const { return m_item; }

    // Reads the library file `name` of the folder into combo entry `nEntry`; 1 when accepted.
    int GetColorList(int nEntry, const char* name);
    static COLORREF TextToColor(const char* text);
    static void ColorToText(COLORREF color, char* buffer); // at least 9 bytes

    // Copies the selected colours of the shown library to the palette's clipboard and hands the
    // selected positions (ascending, the "none" swatch left out) back in a new array made with
    // new[], which the caller deletes; *ppSelection is replaced, never written into. 0 without
    // a library.
    int Save(int** ppSelection);
    // Removes the `count` positions of `selection` from the shown library; 0 on "Default".
    int Delete(const int* selection, int count);

    // The folder the libraries were read from, with its trailing backslash.
    const CString& GetFolder() const { return m_strFolder; }
    // The libraries, for the editor that shares this palette.
    zqcolor::PaletteModel& Model() { return *m_model; }
    // The library shown, or -1.
    int GetSelectedLibrary() const;
    // Shows library `library` (an index into the model) and fills the list; the owner is not told.
    void ShowLibrary(int library);
    // After the model changed: the combo's names and the list are made to match it.
    void RefreshLibraries(int selected);
    DColorSwatchList& GetList() { return m_list; }
    CComboBox& GetCombo() { return m_combo; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLibraryChanged();
    void OnSwatchChanged();
    void OnSwatchDoubleClicked();
    void OnColorlibCut();
    void OnColorlibCopy();
    void OnColorlibPaste();
    void OnColorlibDelete();
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnEnable(BOOL bEnable);

    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void SelectSwatch(int position);
    // Takes the caret's swatch as the current item and sends `message`; nothing without a caret.
    void ReportPick(UINT message);
    // The selected positions, the "none" swatch left out.
    std::vector<int> SelectedPositions() const;
    bool CopySelection();
    void RemoveSelection();
    void Warn(UINT text, UINT caption);
    // Tells the user why an edit was refused; true when it was done.
    bool Edited(int result);
    void EnablePaste(bool enable);

    std::unique_ptr<zqcolor::PaletteModel> m_model;
    DColorItem m_item;
    CComboBox m_combo;
    DColorSwatchList m_list;
    CMenu m_menu; // the context menu, multiple-selection mode only
    std::optional<std::vector<COLORREF>> m_clipboard;
    CString m_strFolder;
    bool m_created = false;
};
