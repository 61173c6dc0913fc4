// Windows for the view tests: a plain host window that paints white, and a window's client area
// read back as pixels.
#pragma once

#include <testkit/PixelCanvas.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace testhost {

inline void PaintWhite(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(window, &ps);
}

inline LRESULT CALLBACK WhiteWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PaintWhite(window);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

inline std::vector<uint32_t> ClientPixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    testkit::PixelCanvas canvas(client.right, client.bottom);
    HDC dc = GetDC(window);
    BitBlt(canvas.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return canvas.Pixels();
}

} // namespace testhost
