// DMouse: the mouse of every view. The window procedure hands it the cursor, context-menu and
// left-button messages of a view's window with the view's current flow; it places the caret,
// selects by dragging and by double-click, lets a selected box track the press, shows the
// cursor, asks the caret to scroll while the mouse rests near the window's edges and starts and
// ends dragging a selection. There is one for the library.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>
#include <win32/Messages.h>

typedef int WP_MSG_TYPE;

class JVWORD32_API DMouse {
public:
    DMouse() = default;
    ~DMouse() = default;
    DMouse(const DMouse&) = delete;
    DMouse& operator=(const DMouse&) = delete;

    // The library's one mouse handler.
    static DMouse& Library();

    // Handles one message for `flow`. A mouse message of type WP_MSG_MOUSE comes back as
    // WP_MSG_ENGINE when the engine took it, or WP_MSG_ENGINE_THEN_PREVIOUS when the window
    // should see it too. Other messages answer 1.
    LRESULT ProcessMessages(
        HWND window, UINT msg, WPARAM wParam, LPARAM lParam, DWord* flow, WP_MSG_TYPE* type);

    // The keyboard focus goes to `window`, and its parent hears that it was activated.
    static void ActivateWindow(HWND window);

    // The press state: none, pressed, drag-selecting, pressed inside the selection.
    enum State { kNone = 0, kPressed = 1, kSelecting = 2, kOnSelection = 3 };
    int GetState() const { return m_nState; }
    int GetCursorId() const { return m_nCursor; }

private:
    LRESULT OnLButtonDown(HWND window, POINT point, DWord* flow, WP_MSG_TYPE* type);
    LRESULT OnMouseMove(HWND window, WPARAM keys, LPARAM lParam, POINT point, DWord* flow, WP_MSG_TYPE* type);
    LRESULT OnLButtonUp(HWND window, WPARAM keys, LPARAM lParam, POINT point, DWord* flow, WP_MSG_TYPE* type);
    LRESULT OnLButtonDblClk(POINT point, DWord* flow, WP_MSG_TYPE* type);
    LRESULT OnSetCursor(HWND window, WPARAM wParam, LPARAM lParam, DWord* flow, WP_MSG_TYPE type);
    // The capture went elsewhere (another window took it, or the system cancelled the gesture):
    // the gesture ends as a release would end it.
    void OnCaptureLost(DWord* flow);

    // Moves `p` to the place under `point` (window logical units) and steps out of a
    // placeholder to its nearer side.
    void HitTest(DPoint& p, POINT point, int* lineStart);
    void AutoScroll(HWND window, LPARAM lParam, DWord* flow);
    void ReleaseCapture();

    int m_bResend = 1;
    int m_bCaptured = 0;
    int m_bOnPiece = 0;
    RECT m_rcDrag {};
    int m_nCursor = 32513; // IDC_IBEAM
    int m_nState = kNone;
};
