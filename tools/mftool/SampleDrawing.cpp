// The sample picture mftool records.
#include "SampleDrawing.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <cstring>

namespace mftool {

namespace {

// An 8 × 8 checkerboard of blue and yellow, 24 bits a pixel.
void DrawCheckerboard(HDC dc, int x, int y, int cx, int cy)
{
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), 8, 8, 1, 24, BI_RGB, 0, 0, 0, 0, 0 };
    BYTE bits[8 * 24] {};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            BYTE* pixel = bits + row * 24 + col * 3;
            const bool blue = (row + col) % 2 == 0;
            pixel[0] = blue ? 200 : 0;
            pixel[1] = blue ? 0 : 220;
            pixel[2] = blue ? 0 : 240;
        }
    StretchDIBits(dc, x, y, cx, cy, 0, 0, 8, 8, bits, &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

void DrawSample(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, kSampleWindow.left, kSampleWindow.top, nullptr);
    SetWindowExtEx(dc, gdi::Width(kSampleWindow), gdi::Height(kSampleWindow), nullptr);

    // Lines: a thick red diagonal and a blue polyline.
    {
        const gdi::GdiObject<HPEN> red(CreatePen(PS_SOLID, 40, RGB(220, 0, 0)));
        const gdi::ScopedSelect pen(dc, red);
        MoveToEx(dc, 100, 100, nullptr);
        LineTo(dc, 1900, 1400);
    }
    {
        const gdi::GdiObject<HPEN> blue(CreatePen(PS_SOLID, 20, RGB(0, 0, 200)));
        const gdi::ScopedSelect pen(dc, blue);
        const POINT zigzag[]
            = { { 100, 1600 }, { 500, 1300 }, { 900, 1600 }, { 1300, 1300 }, { 1700, 1600 } };
        Polyline(dc, zigzag, 5);
    }
    // Shapes: a green rectangle, a yellow ellipse, an orange triangle.
    {
        const gdi::GdiObject<HBRUSH> green(CreateSolidBrush(RGB(0, 160, 0)));
        const gdi::ScopedSelect brush(dc, green);
        Rectangle(dc, 2100, 100, 2900, 700);
    }
    {
        const gdi::GdiObject<HBRUSH> yellow(CreateSolidBrush(RGB(240, 220, 0)));
        const gdi::ScopedSelect brush(dc, yellow);
        Ellipse(dc, 3000, 100, 3900, 700);
    }
    {
        const gdi::GdiObject<HBRUSH> orange(CreateSolidBrush(RGB(250, 140, 0)));
        const gdi::ScopedSelect brush(dc, orange);
        const POINT triangle[] = { { 2500, 900 }, { 2100, 1500 }, { 2900, 1500 } };
        Polygon(dc, triangle, 3);
    }
    // Text in a created font.
    {
        const gdi::GdiObject<HFONT> font(CreateFontA(-300, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
            ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial"));
        const gdi::ScopedSelect selected(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(80, 0, 120));
        const char text[] = "Pravane";
        TextOutA(dc, 200, 1900, text, static_cast<int>(std::strlen(text)));
    }
    // A bitmap.
    DrawCheckerboard(dc, 3100, 900, 800, 600);
    // Clipping: a purple ellipse seen only within a rectangle across its middle.
    SaveDC(dc);
    IntersectClipRect(dc, 2100, 2100, 3900, 2600);
    {
        const gdi::GdiObject<HBRUSH> purple(CreateSolidBrush(RGB(150, 0, 150)));
        const gdi::ScopedSelect brush(dc, purple);
        Ellipse(dc, 2100, 1800, 3900, 2900);
    }
    RestoreDC(dc, -1);
}

} // namespace mftool
