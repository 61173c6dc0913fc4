// DLibraryBar: a dockable control bar of the host's main frame holding one library browser
// with dragging allowed. It docks to any side or floats, and remembers per bar id, under
// "Toolbars\LibraryBar<id>" of the product key, whether it showed, where it was, its sizes and
// the library shown.
#pragma once

#include <zqlib/Export.h>
#include <zqlib/Library.h>

#include <classlib/ControlBar.h>

class ZQLIB_API DLibraryBar : public CControlBar {
    DECLARE_DYNAMIC(DLibraryBar)
public:
    DLibraryBar();
    // Saves the state (when the bar was created and has not saved it yet) and destroys the
    // window.
    ~DLibraryBar() override;

    // Creates the bar in `parent` under `barID` (also the browser's id), opens the browser on
    // the saved library or selItem's, and docks, floats and shows the bar as saved; a bar id
    // without saved state docks by the frame's rule. Returns 1.
    int Create(DLibType& type, CWnd* parent, DWORD style, UINT barID, DLibItem* selItem);

private:
    // The base's forms of Create stay hidden: the window is made only as above.
    using CControlBar::Create;

public:
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    DLibrary m_library;
    DLibType* m_pLibType = nullptr;
    CSize m_sizeDocked; // thickness when docked: across (cx) and down (cy)
    CSize m_sizeFloating;
    CSize m_sizeDefault { 200, 200 };
    UINT m_nBarID = 0;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The floating frame holding the bar, and what its borders and caption add to the bar's
    // size; only while the bar floats.
    CRect FloatingFrameRect() const;
    CSize FloatingFrameBorders() const;
    void SaveState();
    bool m_bSaved = false;
};
