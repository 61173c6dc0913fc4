// The box tracker: handle geometry and hit tests, drawing the frame and handles, the sizing
// cursors, and the modal drag loop with its minimum size and Escape restore.
#include <jvword32/DBoxTracker.h>

#include "FlowDC.h"

#include <jvword32/DBox.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct HandleInfo {
    bool right; // x from the right side, else the left
    bool bottom; // y from the bottom, else the top
    bool centreX;
    bool centreY;
    int offsetX; // in handle sizes
    int offsetY;
    int invertedX; // the handle it becomes when the rectangle turns over horizontally
    int invertedY;
};

constexpr HandleInfo kHandles[8] = {
    { false, false, false, false, 0, 0, 1, 3 },
    { true, false, false, false, -1, 0, 0, 2 },
    { true, true, false, false, -1, -1, 3, 1 },
    { false, true, false, false, 0, -1, 2, 0 },
    { false, false, true, false, 0, 0, 4, 6 },
    { true, false, false, true, -1, 0, 7, 5 },
    { false, true, true, false, 0, -1, 6, 4 },
    { false, false, false, true, 0, 0, 5, 7 },
};

// The process-wide drawing objects and settings, made on first use.
struct SharedState {
    HBRUSH hatch = nullptr;
    HPEN dotted = nullptr;
    HBRUSH halftone = nullptr;
    int handleSize = 4;
    HCURSOR cursors[10] = {};

    SharedState()
    {
        WORD hatchRows[8];
        for (int i = 0; i < 4; ++i)
            hatchRows[i] = hatchRows[i + 4] = static_cast<WORD>(0x1111 << i);
        gdi::GdiObject<HBITMAP> pattern(CreateBitmap(8, 8, 1, 1, hatchRows));
        hatch = CreatePatternBrush(pattern.Get());
        dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        WORD halftoneRows[8];
        for (int i = 0; i < 8; ++i)
            halftoneRows[i] = static_cast<WORD>(i % 2 ? 0x5555 << 1 : 0x5555);
        gdi::GdiObject<HBITMAP> grey(CreateBitmap(8, 8, 1, 1, halftoneRows));
        halftone = CreatePatternBrush(grey.Get());
        handleSize = static_cast<int>(GetProfileIntA("windows", "oleinplaceborderwidth", 4));
        const LPCSTR names[10] = { IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
            IDC_SIZEWE, IDC_SIZENS, IDC_SIZEWE, IDC_ARROW, IDC_ARROW };
        for (int i = 0; i < 10; ++i)
            cursors[i] = LoadCursorA(nullptr, names[i]);
    }
    ~SharedState()
    {
        DeleteObject(hatch);
        DeleteObject(dotted);
        DeleteObject(halftone);
    }
};

SharedState& Shared()
{
    static SharedState state;
    return state;
}

LONG Width(const RECT& r)
{
    return r.right - r.left;
}

LONG Height(const RECT& r)
{
    return r.bottom - r.top;
}

} // namespace

DBoxTracker::DBoxTracker(const RECT* rect, UINT mask, DBox* box)
    : m_nStyle(HIWORD(mask))
    , m_rcTrack(*rect)
    , m_nHandleSize(Shared().handleSize)
    , m_nHandleMask((mask >> 1) & 0x7FFF)
    , m_pBox(box)
{
    m_sizeMinimum = SIZE { 2 * m_nHandleSize, 2 * m_nHandleSize };
}

DBoxTracker::~DBoxTracker() = default;

int DBoxTracker::GetHandleSize(const RECT* rect) const
{
    const RECT& r = rect ? *rect : m_rcTrack;
    int size = m_nHandleSize;
    if (!(m_nStyle & kResizeOutside)) {
        const int smaller = std::min(std::abs(Width(r)), std::abs(Height(r)));
        if (smaller < size * 2)
            size = smaller / 2;
    }
    return size;
}

UINT DBoxTracker::GetHandleMask() const
{
    UINT mask = 0x0F;
    const int size = m_nHandleSize * 3;
    if (std::abs(Width(m_rcTrack)) - size >= 5)
        mask |= 0x50;
    if (std::abs(Height(m_rcTrack)) - size >= 5)
        mask |= 0xA0;
    return mask & m_nHandleMask;
}

void DBoxTracker::GetTrueRect(RECT* rect) const
{
    *rect = gdi::Normalized(m_rcTrack);
    int inflate = 0;
    if (m_nStyle & (kResizeOutside | kHatchedBorder))
        inflate += GetHandleSize() - 1;
    if (m_nStyle & (kSolidLine | kDottedLine))
        inflate += 1;
    *rect = gdi::Inflate(*rect, inflate, inflate);
}

int DBoxTracker::NormalizeHit(int hit) const
{
    if (hit == kHitMiddle || hit == kHitNothing)
        return hit;
    if (Width(m_rcTrack) < 0)
        hit = kHandles[hit].invertedX;
    if (Height(m_rcTrack) < 0)
        hit = kHandles[hit].invertedY;
    return hit;
}

int DBoxTracker::GetHandleRect(int handle, RECT* out) const
{
    RECT r = gdi::Normalized(m_rcTrack);
    if (m_nStyle & (kSolidLine | kDottedLine))
        r = gdi::Inflate(r, 1, 1);
    handle = NormalizeHit(handle);
    const int size = GetHandleSize();
    if (m_nStyle & kResizeOutside)
        r = gdi::Inflate(r, size - 1, size - 1);
    const HandleInfo& h = kHandles[handle];
    const LONG x = (h.right ? r.right : r.left) + size * h.offsetX + (h.centreX ? (Width(r) - size) / 2 : 0);
    const LONG y
        = (h.bottom ? r.bottom : r.top) + size * h.offsetY + (h.centreY ? (Height(r) - size) / 2 : 0);
    *out = RECT { x, y, x + size, y + size };
    return 1;
}

int DBoxTracker::HitTestHandles(POINT point) const
{
    RECT outer;
    GetTrueRect(&outer);
    if (!gdi::Contains(outer, point))
        return kHitNothing;
    const UINT mask = GetHandleMask();
    for (int i = 0; i < 8; ++i) {
        RECT handle;
        if ((mask & (1u << i)) && GetHandleRect(i, &handle) && gdi::Contains(handle, point))
            return i;
    }
    if (m_nStyle & kHatchedBorder)
        return kHitMiddle;
    RECT inside = gdi::Inflate(gdi::Normalized(m_rcTrack), 1, 1);
    return gdi::Contains(inside, point) ? kHitMiddle : kHitNothing;
}

int DBoxTracker::HitTest(POINT point) const
{
    RECT outer;
    GetTrueRect(&outer);
    if (!gdi::Contains(outer, point))
        return kHitNothing;
    if (m_nStyle & (kResizeInside | kResizeOutside))
        return HitTestHandles(point);
    return kHitMiddle;
}

int DBoxTracker::SetCursor(HWND window, UINT hitCode) const
{
    if (hitCode != HTCLIENT)
        return 0;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    int hit = HitTestHandles(point);
    if (hit == kHitNothing)
        return 0;
    hit = NormalizeHit(hit);
    RECT inside = gdi::Normalized(m_rcTrack);
    if (hit == kHitMiddle && !gdi::Contains(inside, point) && (m_nStyle & kHatchedBorder))
        hit = kHitBorder;
    ::SetCursor(Shared().cursors[hit]);
    return 1;
}

void DBoxTracker::Draw(HDC dc) const
{
    gdi::ScopedSaveDC saved(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    RECT r = gdi::Normalized(m_rcTrack);
    if (m_nStyle & (kSolidLine | kDottedLine)) {
        SelectObject(dc, m_nStyle & kSolidLine ? GetStockObject(BLACK_PEN) : Shared().dotted);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetROP2(dc, R2_COPYPEN);
        r = gdi::Inflate(r, 1, 1);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    if (m_nStyle & kHatchInside) {
        SelectObject(dc, GetStockObject(NULL_PEN));
        UnrealizeObject(Shared().hatch);
        SelectObject(dc, Shared().hatch);
        SetBkMode(dc, TRANSPARENT);
        SetROP2(dc, R2_MASKNOTPEN);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    if (m_nStyle & kHatchedBorder) {
        UnrealizeObject(Shared().hatch);
        SelectObject(dc, Shared().hatch);
        SetBkMode(dc, OPAQUE);
        RECT outer;
        GetTrueRect(&outer);
        const RECT inner = gdi::Normalized(m_rcTrack);
        constexpr DWORD kPatternMerge = 0x000F0001; // PATCOPY with the mask the hatch asks for
        PatBlt(dc, outer.left, outer.top, Width(outer), inner.top - outer.top, kPatternMerge);
        PatBlt(dc, outer.left, inner.bottom, Width(outer), outer.bottom - inner.bottom, kPatternMerge);
        PatBlt(dc, outer.left, inner.top, inner.left - outer.left, Height(inner), kPatternMerge);
        PatBlt(dc, inner.right, inner.top, outer.right - inner.right, Height(inner), kPatternMerge);
    }
    if (m_nStyle & (kResizeInside | kResizeOutside)) {
        const UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            RECT handle;
            if (!(mask & (1u << i)) || !GetHandleRect(i, &handle))
                continue;
            FillRect(dc, &handle, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            Rectangle(dc, handle.left - 1, handle.top - 1, handle.right + 1, handle.bottom + 1);
        }
    }
}

void DBoxTracker::AdjustRect(int handle, RECT* rect)
{
    if (handle == kHitMiddle)
        return;
    const HandleInfo& h = kHandles[handle];
    auto adjust = [&](LONG& moving, LONG opposite, LONG minimum, bool movingIsEnd) {
        LONG extent = movingIsEnd ? moving - opposite : opposite - moving;
        const LONG measured = m_bAllowInvert ? std::abs(extent) : extent;
        if (measured >= minimum)
            return;
        const LONG sign = extent < 0 && m_bAllowInvert ? -1 : 1;
        moving = movingIsEnd ? opposite + sign * minimum : opposite - sign * minimum;
    };
    if (h.invertedX != handle) {
        if (h.right)
            adjust(rect->right, rect->left, m_sizeMinimum.cx, true);
        else
            adjust(rect->left, rect->right, m_sizeMinimum.cx, false);
    }
    if (h.invertedY != handle) {
        if (h.bottom)
            adjust(rect->bottom, rect->top, m_sizeMinimum.cy, true);
        else
            adjust(rect->top, rect->bottom, m_sizeMinimum.cy, false);
    }
}

void DBoxTracker::OnChangedRect(const RECT& old)
{
    if (m_pBox)
        m_pBox->UpdateTracking(old, 0);
}

void DBoxTracker::MoveTo(HWND window, int x, int y, int follow)
{
    const LONG dx = x - m_rcTrack.left;
    const LONG dy = y - m_rcTrack.top;
    if ((dx == 0 && dy == 0) || (!m_lLastMouse && !follow))
        return;
    m_rcTrack = gdi::Offset(m_rcTrack, dx, dy);
    if (m_lLastMouse) {
        POINT cursor { static_cast<SHORT>(LOWORD(m_lLastMouse)) + dx,
            static_cast<SHORT>(HIWORD(m_lLastMouse)) + dy };
        ClientToScreen(window, &cursor);
        SetCursorPos(cursor.x, cursor.y);
    }
}

void DBoxTracker::GetModifyPointers(int handle, LONG** x, LONG** y, LONG* xDiff, LONG* yDiff)
{
    if (handle == kHitMiddle)
        handle = 0;
    const HandleInfo& h = kHandles[handle];
    *x = h.invertedX == handle ? nullptr : (h.right ? &m_rcTrack.right : &m_rcTrack.left);
    *y = h.invertedY == handle ? nullptr : (h.bottom ? &m_rcTrack.bottom : &m_rcTrack.top);
    *xDiff = *x ? **x : m_rcTrack.left + Width(m_rcTrack) / 2;
    *yDiff = *y ? **y : m_rcTrack.top + Height(m_rcTrack) / 2;
}

void DBoxTracker::DrawTrackerRect(const RECT* rect, HWND clipTo, HDC dc, HWND window)
{
    RECT r = gdi::Normalized(*rect);
    if (clipTo && window) {
        MapWindowPoints(window, clipTo, reinterpret_cast<POINT*>(&r), 2);
    }
    SIZE size { 0, 0 };
    if (!m_bFinalErase) {
        if (m_nStyle & kHatchedBorder) {
            const int thickness = std::max(1, GetHandleSize(&r) - 1);
            r = gdi::Inflate(r, thickness, thickness);
            size = SIZE { thickness, thickness };
        } else {
            size = SIZE { 1, 1 };
        }
    }
    // An erase in the middle of the drag is left to the next draw, which moves the frame in
    // one pass.
    if (m_bFinalErase || !m_bErasing)
        DrawDragRect(dc, &r, size, m_sizeLastDrawn.cx || m_sizeLastDrawn.cy ? &m_rcLastDrawn : nullptr,
            m_sizeLastDrawn);
    m_rcLastDrawn = r;
    m_sizeLastDrawn = size;
}

void DBoxTracker::DrawDragRect(HDC dc, const RECT* rect, SIZE size, const RECT* last, SIZE lastSize) const
{
    auto frame = [](const RECT& r, SIZE s) {
        HRGN outer = CreateRectRgnIndirect(&r);
        RECT inside = gdi::Inflate(r, -s.cx, -s.cy);
        gdi::GdiObject<HRGN> hole(CreateRectRgnIndirect(gdi::IsEmpty(inside) ? &r : &inside));
        if (!gdi::IsEmpty(inside))
            CombineRgn(outer, outer, hole.Get(), RGN_XOR);
        return outer;
    };
    gdi::GdiObject<HRGN> next(frame(*rect, size));
    if (last) {
        gdi::GdiObject<HRGN> previous(frame(*last, lastSize));
        CombineRgn(next.Get(), next.Get(), previous.Get(), RGN_XOR);
    }
    gdi::ScopedSaveDC saved(dc);
    SelectClipRgn(dc, next.Get());
    RECT box;
    GetClipBox(dc, &box);
    gdi::ScopedSelect brush(dc, Shared().halftone);
    PatBlt(dc, box.left, box.top, Width(box), Height(box), PATINVERT);
}

int DBoxTracker::Track(HWND window, POINT point, int allowInvert, HWND clipTo)
{
    const int handle = HitTestHandles(point);
    if (handle == kHitNothing)
        return 0;
    m_bAllowInvert = allowInvert;
    return TrackHandle(handle, window, point, clipTo);
}

int DBoxTracker::TrackHandle(int handle, HWND window, POINT point, HWND clipTo)
{
    if (GetCapture())
        return 0;
    const LONG width = Width(m_rcTrack);
    const LONG height = Height(m_rcTrack);
    const RECT saved = m_rcTrack;
    SetCapture(window);
    UpdateWindow(window);
    if (clipTo)
        UpdateWindow(clipTo);
    LONG* moveX = nullptr;
    LONG* moveY = nullptr;
    LONG xDiff = 0;
    LONG yDiff = 0;
    GetModifyPointers(handle, &moveX, &moveY, &xDiff, &yDiff);
    xDiff = point.x - xDiff;
    yDiff = point.y - yDiff;
    richtext::FlowDC frameDC(clipTo ? clipTo : window);
    const HDC dc = frameDC.Get();
    bool moved = false;
    bool drawn = false;
    // Messages that are not the drag's own wait until it ends: a timer or a command handled
    // now could delete the box, its flow or this tracker under the loop.
    std::vector<MSG> held;
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        MSG msg;
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (GetCapture() != window)
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            const bool up = msg.message == WM_LBUTTONUP;
            m_lLastMouse = up ? 0 : static_cast<LONG>(msg.lParam);
            const RECT old = m_rcTrack;
            if (moveX)
                *moveX = static_cast<SHORT>(LOWORD(msg.lParam)) - xDiff;
            if (moveY)
                *moveY = static_cast<SHORT>(HIWORD(msg.lParam)) - yDiff;
            if (handle == kHitMiddle) {
                m_rcTrack.right = m_rcTrack.left + width;
                m_rcTrack.bottom = m_rcTrack.top + height;
            }
            AdjustRect(handle, &m_rcTrack);
            m_bFinalErase = up;
            const bool changed = !gdi::Equal(old, m_rcTrack);
            if (changed || up) {
                if (drawn) {
                    m_bErasing = 1;
                    DrawTrackerRect(&old, clipTo, dc, window);
                }
                OnChangedRect(old);
                if (!up)
                    moved = true;
            }
            if (up)
                break;
            if (changed) {
                m_bErasing = 0;
                DrawTrackerRect(&m_rcTrack, clipTo, dc, window);
                drawn = true;
            }
        } else if (msg.message == WM_KEYDOWN && msg.wParam != VK_ESCAPE) {
            // Other keys do nothing during the drag.
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            if (drawn) {
                m_bFinalErase = 1;
                DrawTrackerRect(&m_rcTrack, clipTo, dc, window);
            }
            m_rcTrack = saved;
            moved = false;
            break;
        } else if (msg.hwnd == window && (msg.message == WM_PAINT || msg.message == WM_TIMER)) {
            DispatchMessageA(&msg);
        } else {
            held.push_back(msg);
        }
    }
    frameDC.Release();
    if (GetCapture() == window)
        ReleaseCapture();
    if (!moved)
        m_rcTrack = saved;
    m_bErasing = m_bFinalErase = 0;
    for (const MSG& msg : held)
        PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (quit)
        PostQuitMessage(quitCode);
    return !gdi::Equal(m_rcTrack, saved);
}
