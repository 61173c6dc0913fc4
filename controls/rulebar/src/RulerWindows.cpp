// The two window classes of the rulers, registered when the library loads, and their procedures.
#include "RulerLayout.h"
#include "RulerPaint.h"
#include "RulerRecord.h"

#include <pravane/gdi/Rects.h>
#include <pravane/user/WindowProcBoundary.h>

#include <algorithm>

namespace rulebar {

// The handle is kept beside the pointer because the destructor has to unlock by handle. A window
// whose extra bytes hold no handle is never locked.
LockedRecord::LockedRecord(HWND ruler)
{
    handle_ = reinterpret_cast<HLOCAL>(GetWindowLongPtrA(ruler, kRecordOffset));
    if (handle_)
        record_ = static_cast<VX_RULER*>(LocalLock(handle_));
}

// Unlocks only what the constructor locked, so the lock count stays balanced when locks on one
// record nest.
LockedRecord::~LockedRecord()
{
    if (record_)
        LocalUnlock(handle_);
}

// Zero in this slot marks the corner window; HandleRulerMessage tells the corner from the side
// rulers by it.
BYTE SideOf(HWND ruler)
{
    return static_cast<BYTE>(GetWindowLongPtrA(ruler, kSideOffset));
}

RulerDpi ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    RulerDpi dpi { GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY) };
    ReleaseDC(nullptr, screen);
    // One bad value replaces both, which keeps the pair consistent and keeps zero out of the
    // divisor in PlaceFace.
    if (dpi.x <= 0 || dpi.y <= 0)
        dpi = { 96, 96 };
    return dpi;
}

namespace {

// Zero and mark positions are kept in screen coordinates, so a face needs its own screen origin to
// place them.
POINT ScreenOrigin(HWND window)
{
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    return origin;
}

SIZE ClientSize(HWND window)
{
    RECT client {};
    GetClientRect(window, &client);
    return { client.right, client.bottom };
}

// Drawing the same mark twice restores the pixels, so a mark is erased by calling this again with
// the very point it was drawn at.
void XorMarkOn(HWND face, BYTE side, POINT mark)
{
    if (!face)
        return;
    HDC dc = GetDC(face);
    DrawMarkLine(dc, side, ClientSize(face), ScreenOrigin(face), mark);
    ReleaseDC(face, dc);
}

// SendMessageA returns after the parent has handled the message, so the parent may call back into
// the ruler meanwhile; callers here hold no record lock at that point.
void NotifyParent(HWND corner, UINT message)
{
    if (HWND parent = GetParent(corner))
        SendMessageA(parent, message, 0, 0);
}

// Mouse moves over any of the windows move the marks to the cursor; `ruler` is the window, or
// a face's side ruler.
void FollowMouse(HWND window, HWND ruler, LPARAM lParam)
{
    // The signed macros matter: with the mouse captured, positions left of or above the window are
    // negative, and LOWORD would turn -5 into 65531.
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    ClientToScreen(window, &point);
    if (LockedRecord record { ruler })
        MoveMarks(*record, point);
}

void PaintRuler(HWND window, int bevel, bool raised)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client {};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawBevel(dc, client, bevel, raised);
    EndPaint(window, &paint);
}

// Fits the face into the ruler's client area, inside the bevel and a small gap at both ends. The
// gap is 2 pixels on a horizontal ruler and is scaled by the screen aspect on a vertical one: at
// 96 by 144 dpi, 2 * 144 / 96 gives 3.
void PlaceFace(HWND ruler, const VX_RULER& record)
{
    const BYTE side = SideOf(ruler);
    HWND face = IsVerticalSide(side) ? record.hwndVertical : record.hwndHorizontal;
    // The rectangle below is in this ruler's client coordinates, so a face with another parent
    // must not be moved by it.
    if (!face || GetParent(face) != ruler)
        return;
    RECT place {};
    GetClientRect(ruler, &place);
    place.left += record.bevel;
    place.top += record.bevel;
    place.right -= record.bevel;
    place.bottom -= record.bevel;
    if (IsVerticalSide(side)) {
        const RulerDpi dpi = ScreenDpi();
        const int ends = MulDiv(2, dpi.y, dpi.x);
        place.top += ends;
        place.bottom -= ends;
    } else {
        place.left += 2;
        place.right -= 2;
    }
    // A wide bevel can cross the edges over. In a ruler 24 pixels high, a bevel of 40 gives top 40
    // and bottom -16; bottom is raised to 40 and the face gets height 0, not a negative one.
    place.right = std::max(place.right, place.left);
    place.bottom = std::max(place.bottom, place.top);
    MoveWindow(face, place.left, place.top, gdi::Width(place), gdi::Height(place), TRUE);
}

void SetZeroFromCorner(HWND corner, LPARAM lParam)
{
    POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    ClientToScreen(corner, &point);
    HWND horizontal = nullptr;
    HWND vertical = nullptr;
    // The window handles are copied out so that the lock ends with this block, before the repaints
    // and the parent's handler, which may lock the record again.
    if (LockedRecord record { corner }) {
        // The old mark goes with the old zero: the repaint below wipes the faces, and the next
        // MoveMarks must not XOR a line at a position that no longer shows one.
        record->lastMark = { -10, -10 };
        record->zero = point;
        horizontal = GetParent(record->hwndHorizontal);
        vertical = GetParent(record->hwndVertical);
    }
    // Null entries are skipped because RedrawWindow takes a null window as the desktop.
    // RDW_UPDATENOW finishes the painting before the parent hears of the new zero.
    for (HWND window : { corner, horizontal, vertical }) {
        if (window)
            RedrawWindow(
                window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    NotifyParent(corner, WM_RULER_ZEROMOVED);
}

// Serves the corner and the side rulers alike. A message that does not apply to the window's kind
// breaks out of the switch and ends in DefWindowProcA.
LRESULT HandleRulerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool corner = SideOf(window) == 0;
    switch (message) {
    case WM_SIZE:
        if (!corner) {
            if (LockedRecord record { window })
                PlaceFace(window, *record);
        }
        return 0;
    case WM_PAINT: {
        int bevel = 0;
        if (LockedRecord record { window })
            bevel = record->bevel;
        // The corner looks pressed for as long as it holds the capture, which is why button down
        // and button up both invalidate it.
        PaintRuler(window, bevel, !(corner && GetCapture() == window));
        return 0;
    }
    case WM_MOUSEMOVE:
        FollowMouse(window, window, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (!corner)
            break;
        SetCapture(window);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        return 0;
    case WM_LBUTTONUP:
        // Without the capture the press did not start on the corner, or was taken away since, and
        // the zero must stay where it is.
        if (!corner || GetCapture() != window)
            break;
        SetZeroFromCorner(window, lParam);
        // SetZeroFromCorner repaints while the capture is still held, so the corner is drawn
        // pressed there. It has to be invalidated again after the release to come up raised.
        ReleaseCapture();
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (corner)
            break;
        NotifyParent(window, WM_RULER_DBLCLK);
        return 0;
    case WM_RBUTTONDOWN:
        if (!corner)
            break;
        NotifyParent(window, WM_RULER_CORNERRCLICK);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A face has no extra bytes of its own; record and side come from its parent ruler.
LRESULT HandleFaceMessage(HWND face, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND ruler = GetParent(face);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(face, &paint);
        if (LockedRecord record { ruler }) {
            FaceView view { SideOf(ruler), ClientSize(face), ScreenOrigin(face), paint.rcPaint };
            PaintFace(dc, *record, view, ScreenDpi());
        }
        EndPaint(face, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint fills the whole face
    case WM_MOUSEMOVE:
        FollowMouse(face, ruler, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        // Passing the ruler, not the face, sends the message to the ruler's parent, so a double
        // click on a face reaches the same window as one on the ruler around it.
        NotifyParent(ruler, WM_RULER_DBLCLK);
        return 0;
    }
    return DefWindowProcA(face, message, wParam, lParam);
}

bool RegisterRulerClasses()
{
    WNDCLASSA rulerClass {};
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, and the redraw styles repaint the
    // bevel when a resize moves its edges.
    rulerClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    rulerClass.lpfnWndProc = VX_RulerProc;
    rulerClass.cbWndExtra = kRulerWindowBytes;
    rulerClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    rulerClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    rulerClass.lpszClassName = kRulerClass;
    WNDCLASSA faceClass = rulerClass;
    faceClass.lpfnWndProc = VX_RulerFaceProc;
    faceClass.cbWndExtra = 0;
    faceClass.lpszClassName = kFaceClass;
    // Both results are taken before they are combined, so a failure of the first class does not
    // skip the second.
    const bool rulers = RegisterClassA(&rulerClass) != 0;
    const bool faces = RegisterClassA(&faceClass) != 0;
    return rulers && faces;
}

const bool g_classesRegistered = RegisterRulerClasses();

} // namespace

// Erases the old lines and then draws the new ones. This works only while lastMark is exactly what
// the faces show, so it is updated last and code that repaints or changes the mark must keep the
// two in step.
void MoveMarks(VX_RULER& record, POINT point)
{
    XorMarkOn(record.hwndHorizontal, VX_RULER_TOP, record.lastMark);
    XorMarkOn(record.hwndVertical, VX_RULER_LEFT, record.lastMark);
    XorMarkOn(record.hwndHorizontal, VX_RULER_TOP, point);
    XorMarkOn(record.hwndVertical, VX_RULER_LEFT, point);
    record.lastMark = point;
}

} // namespace rulebar

RULEBAR32_API LRESULT CALLBACK VX_RulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&] { return rulebar::HandleRulerMessage(window, message, wParam, lParam); });
}

RULEBAR32_API LRESULT CALLBACK VX_RulerFaceProc(HWND face, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&] { return rulebar::HandleFaceMessage(face, message, wParam, lParam); });
}
