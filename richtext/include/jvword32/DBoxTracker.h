// DBoxTracker: the frame a selected box shows in the view, with its handles, cursors and the
// modal drag that resizes it. Works in the device coordinates of the flow's window.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

class JVWORD32_API DBoxTracker {
public:
    // Style bits.
    static constexpr UINT kSolidLine = 1;
    static constexpr UINT kDottedLine = 2;
    static constexpr UINT kHatchedBorder = 4;
    static constexpr UINT kResizeInside = 8;
    static constexpr UINT kResizeOutside = 0x10;
    static constexpr UINT kHatchInside = 0x20;
    // Hit codes beside the handles 0 to 7.
    static constexpr int kHitNothing = -1;
    static constexpr int kHitMiddle = 8;
    static constexpr int kHitBorder = 9;

    // The style is the mask's high word; bit i + 1 of its low word allows handle i.
    DBoxTracker(const RECT* rect, UINT mask, DBox* box);
    virtual void DrawTrackerRect(const RECT* rect, HWND clipTo, HDC dc, HWND window);
    virtual void AdjustRect(int handle, RECT* rect);
    virtual void OnChangedRect(const RECT& old);
    virtual UINT GetHandleMask() const;
    virtual ~DBoxTracker();
    virtual int GetHandleSize(const RECT* rect = nullptr) const;
    DBoxTracker(const DBoxTracker&) = delete;
    DBoxTracker& operator=(const DBoxTracker&) = delete;

    void Draw(HDC dc) const;
    int HitTest(POINT point) const;
    int SetCursor(HWND window, UINT hitCode) const;
    // The modal drag from `point`; 1 when the rectangle ends other than it began.
    int Track(HWND window, POINT point, int allowInvert, HWND clipTo);
    void MoveTo(HWND window, int x, int y, int follow);
    void GetTrueRect(RECT* rect) const;

    const RECT& GetRect() const { return m_rcTrack; }
    UINT GetStyle() const { return m_nStyle; }
    UINT GetAllowedHandles() const { return m_nHandleMask; }
    SIZE GetMinimumSize() const { return m_sizeMinimum; }
    int GetHandleRect(int handle, RECT* rect) const;
    int HitTestHandles(POINT point) const;
    int NormalizeHit(int hit) const;

private:
    void GetModifyPointers(int handle, LONG** x, LONG** y, LONG* xDiff, LONG* yDiff);
    int TrackHandle(int handle, HWND window, POINT point, HWND clipTo);
    void DrawDragRect(HDC dc, const RECT* rect, SIZE size, const RECT* last, SIZE lastSize) const;

    UINT m_nStyle;
    RECT m_rcTrack;
    SIZE m_sizeMinimum;
    int m_nHandleSize;
    UINT m_nHandleMask;
    int m_bAllowInvert = 0;
    RECT m_rcLastDrawn {};
    SIZE m_sizeLastDrawn {};
    int m_bErasing = 0;
    int m_bFinalErase = 0;
    LONG m_lLastMouse = 0;
    DBox* m_pBox;
};
