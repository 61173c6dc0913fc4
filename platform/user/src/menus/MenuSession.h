// One run of a menu: the tracked menu bar or popup menu with the popups opened from it, the
// highlighted item of each, and what the keyboard and the mouse do to them. The owner gets
// WM_INITMENUPOPUP before each popup shows and WM_MENUSELECT as the highlight moves; the run
// ends with the chosen command, or 0.
#pragma once

#include "menus/MenuMetrics.h"

#include <platform/MenuLoop.h>

namespace user {

class MenuSession final : public MenuLoop {
public:
    // The session takes the mouse (capture on the owner) until Finish.
    MenuSession(HMENU menu, HWND owner, bool menuBar, UINT trackFlags);
    ~MenuSession() override;

    // Shows the tracked popup menu at a screen point, aligned as the TPM_ flags say.
    bool ShowRootPopup(POINT pt);
    // Highlights an item of the menu bar and, when asked, opens its popup; a typed mnemonic
    // also highlights the popup's first item.
    enum class BarStart { Highlight, Open, OpenFirst };
    void StartOnBar(int item, BarStart how);
    // Hides every popup, gives the mouse back and redraws the bar plain.
    void Finish();

    bool Choose(UINT id) override;
    bool ChooseAt(const std::vector<UINT>& positions) override;
    void OnUnscriptedIdle() override;

    // What windows ask of the running sessions.
    static const MenuSession* ShowingBarOf(HWND owner);
    static const MenuSession* ShowingMenu(HMENU menu);
    static const MenuSession* OwningPopupWindow(HWND popup);
    int BarSelection() const;
    bool BarPopupOpen() const { return m_levels.size() > 1; }
    void PaintPopup(HWND popup, HDC hdc) const;
    bool ItemRectOnScreen(HMENU menu, UINT item, RECT& rc) const;
    int ItemFromScreenPoint(HMENU menu, POINT pt) const;

protected:
    bool HandleLoopMessage(const MSG& msg) override;

private:
    struct Level {
        HMENU menu = nullptr;
        int selected = -1;
        HWND window = nullptr; // the popup's window; null for the menu bar
        PopupMenuLayout layout;
        RECT screen {}; // the popup's window on the screen
    };
    struct Hit {
        int level = -1; // -1: outside every menu
        int item = -1;
    };

    bool IsBarLevel(size_t level) const { return IsMenuBar() && level == 0; }
    size_t Innermost() const { return m_levels.size() - 1; }
    const MenuItem* ItemAt(size_t level, int index) const;
    const MenuItem* SelectedItem(size_t level) const;
    RECT ItemScreenRect(size_t level, int index) const;
    Hit HitTest(POINT pt) const;
    const Level* LevelOf(HMENU menu) const;
    bool ButtonTracks(UINT msg) const;

    void Select(size_t level, int index, bool byMouse);
    bool OpenSubmenu(size_t level, bool selectFirst);
    bool ShowPopup(HMENU menu, POINT at, const PopupMenuLayout& layout);
    void CloseFrom(size_t level);
    void Execute(size_t level);
    void MoveAlongBar(int step, bool open);
    void Redraw(size_t level);
    void RedrawBar();

    void OnKeyDown(int vk, bool repeated);
    void OnChar(char ch);
    void OnMouseMove(POINT pt);
    void OnButtonDown(POINT pt, bool tracks);
    void OnButtonUp(POINT pt);

    std::vector<Level> m_levels;
    UINT m_trackFlags;
    bool m_finished = false;
    MenuSession* m_outer;
};

} // namespace user
