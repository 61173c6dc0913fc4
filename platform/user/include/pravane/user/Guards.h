// Device contexts of windows held for a scope: the one BeginPaint hands out, and the ones GetDC,
// GetDCEx and GetWindowDC hand out, given back on every path out of the scope.
#pragma once

#include <win32/Painting.h>

namespace user {

// BeginPaint for the scope and EndPaint at its end. Get() is null when BeginPaint failed (a
// destroyed window); then there is nothing to end.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) noexcept
        : m_hwnd(hwnd)
    {
        BeginPaint(hwnd, &m_ps);
    }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC()
    {
        if (m_ps.hdc)
            EndPaint(m_hwnd, &m_ps);
    }

    HDC Get() const noexcept { return m_ps.hdc; }
    explicit operator bool() const noexcept { return m_ps.hdc != nullptr; }
    // What BeginPaint filled in: the rectangle to paint and whether the background was erased.
    const PAINTSTRUCT& Paint() const noexcept { return m_ps; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps {};
};

// A window's DC released with ReleaseDC at the end of the scope: the client area's (GetDC), or
// one the caller got from GetDCEx or GetWindowDC. Get() is null when the window had none.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) noexcept
        : WindowDC(hwnd, GetDC(hwnd))
    {
    }
    WindowDC(HWND hwnd, HDC hdc) noexcept
        : m_hwnd(hwnd)
        , m_hdc(hdc)
    {
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC()
    {
        if (m_hdc)
            ReleaseDC(m_hwnd, m_hdc);
    }

    HDC Get() const noexcept { return m_hdc; }
    explicit operator bool() const noexcept { return m_hdc != nullptr; }

private:
    HWND m_hwnd;
    HDC m_hdc;
};

} // namespace user
