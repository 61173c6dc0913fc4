// The drawing families the metafile tests record and play: each draws on a DC through the
// exported calls, and a white 64×64 canvas to draw or play them on.
#pragma once

#include <pravane/gdi/Guards.h>
#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace metafile_cases {

constexpr int kSide = 64;

// A white 64×64 picture to draw or play on.
class Canvas : public testkit::PixelCanvas {
public:
    Canvas()
        : PixelCanvas(kSide, kSide)
    {
    }
};

struct DrawCase {
    const char* name;
    void (*draw)(HDC);
};

// A small source picture for the blits: four coloured quarters.
inline void DrawQuarters(HDC hdc)
{
    const COLORREF colors[4] = { RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(200, 200, 0) };
    for (int i = 0; i < 4; ++i) {
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(colors[i]));
        const RECT rc { (i % 2) * 8, (i / 2) * 8, (i % 2) * 8 + 8, (i / 2) * 8 + 8 };
        FillRect(hdc, &rc, brush.Get());
    }
}

// A 4×4 24-bit DIB of a colour ramp.
struct SmallDib {
    BITMAPINFOHEADER header { sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0 };
    uint8_t bits[48] {};
    SmallDib()
    {
        for (int i = 0; i < 48; ++i)
            bits[i] = static_cast<uint8_t>(i * 5);
    }
};

inline const DrawCase kDrawCases[] = {
    { "lines",
        [](HDC dc) {
            gdi::GdiObject<HPEN> pen(CreatePen(PS_DASH, 1, RGB(200, 0, 0)));
            gdi::ScopedSelect select(dc, pen.Get());
            MoveToEx(dc, 2, 2, nullptr);
            LineTo(dc, 60, 30);
            const POINT line[] = { { 5, 60 }, { 30, 40 }, { 50, 62 } };
            Polyline(dc, line, 3);
            PolylineTo(dc, line, 3);
            LineTo(dc, 10, 10);
        } },
    { "curves and wide pens",
        [](HDC dc) {
            gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 5, RGB(0, 0, 160)));
            gdi::ScopedSelect select(dc, pen.Get());
            const POINT curve[] = { { 4, 50 }, { 20, 0 }, { 40, 80 }, { 60, 10 } };
            PolyBezier(dc, curve, 4);
            MoveToEx(dc, 2, 2, nullptr);
            PolyBezierTo(dc, curve + 1, 3);
        } },
    { "polygons",
        [](HDC dc) {
            gdi::GdiObject<HBRUSH> brush(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0)));
            gdi::ScopedSelect select(dc, brush.Get());
            SetPolyFillMode(dc, WINDING);
            const POINT star[] = { { 32, 2 }, { 50, 60 }, { 4, 22 }, { 60, 22 }, { 14, 60 } };
            Polygon(dc, star, 5);
            SetPolyFillMode(dc, ALTERNATE);
            const POINT two[] = { { 2, 2 }, { 20, 2 }, { 2, 20 }, { 40, 40 }, { 62, 40 }, { 62, 62 } };
            const INT counts[] = { 3, 3 };
            SetBkMode(dc, TRANSPARENT);
            PolyPolygon(dc, two, counts, 2);
        } },
    { "figures",
        [](HDC dc) {
            gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(250, 180, 0)));
            gdi::ScopedSelect select(dc, brush.Get());
            Rectangle(dc, 2, 2, 30, 20);
            RoundRect(dc, 34, 2, 62, 28, 10, 8);
            Ellipse(dc, 2, 30, 30, 62);
            Arc(dc, 34, 30, 62, 62, 62, 46, 34, 30);
            SelectObject(dc, GetStockObject(GRAY_BRUSH));
            Pie(dc, 10, 10, 50, 50, 50, 30, 30, 10);
            Chord(dc, 20, 34, 60, 60, 20, 50, 60, 40);
        } },
    { "fills, frames and edges",
        [](HDC dc) {
            gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(10, 90, 200)));
            RECT rc { 4, 4, 30, 30 };
            FillRect(dc, &rc, brush.Get());
            RECT frame { 34, 4, 60, 30 };
            FrameRect(dc, &frame, brush.Get());
            RECT sys { 4, 34, 20, 50 };
            FillRect(dc, &sys, reinterpret_cast<HBRUSH>(13 + 1)); // COLOR_HIGHLIGHT
            RECT inverted { 10, 10, 50, 20 };
            InvertRect(dc, &inverted);
            RECT focus { 24, 36, 60, 60 };
            DrawFocusRect(dc, &focus);
            RECT edge { 30, 40, 62, 62 };
            DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
            SetPixel(dc, 1, 1, RGB(255, 0, 255));
        } },
    { "flood fill",
        [](HDC dc) {
            Rectangle(dc, 10, 10, 50, 50);
            gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 200, 100)));
            gdi::ScopedSelect select(dc, brush.Get());
            ExtFloodFill(dc, 30, 30, RGB(255, 255, 255), FLOODFILLSURFACE);
        } },
    { "regions",
        [](HDC dc) {
            gdi::GdiObject<HRGN> a(CreateEllipticRgn(4, 4, 40, 40));
            gdi::GdiObject<HRGN> b(CreateRectRgn(30, 30, 62, 62));
            CombineRgn(a.Get(), a.Get(), b.Get(), RGN_XOR);
            gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(120, 0, 120)));
            FillRgn(dc, a.Get(), brush.Get());
            FrameRgn(dc, b.Get(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 3);
            InvertRgn(dc, b.Get());
            SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
            gdi::GdiObject<HRGN> c(CreateRectRgn(2, 44, 20, 62));
            PaintRgn(dc, c.Get());
        } },
    { "clipping and saved states",
        [](HDC dc) {
            SaveDC(dc);
            IntersectClipRect(dc, 8, 8, 56, 56);
            ExcludeClipRect(dc, 20, 20, 40, 40);
            SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
            Rectangle(dc, 0, 0, 64, 64);
            RestoreDC(dc, -1);
            gdi::GdiObject<HRGN> clip(CreateEllipticRgn(0, 0, 30, 30));
            SelectClipRgn(dc, clip.Get());
            OffsetClipRgn(dc, 4, 2);
            Ellipse(dc, 0, 0, 64, 64);
            SelectClipRgn(dc, nullptr);
            MoveToEx(dc, 0, 63, nullptr);
            LineTo(dc, 63, 0);
        } },
    { "mapping",
        [](HDC dc) {
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, 100, 100, nullptr);
            SetViewportExtEx(dc, 64, -64, nullptr);
            SetViewportOrgEx(dc, 0, 64, nullptr);
            Rectangle(dc, 10, 10, 90, 50);
            OffsetWindowOrgEx(dc, -10, 0, nullptr);
            ScaleViewportExtEx(dc, 1, 2, 1, 2, nullptr);
            Ellipse(dc, 0, 0, 60, 60);
        } },
    { "ROP2 and modes",
        [](HDC dc) {
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Rectangle(dc, 0, 0, 40, 40);
            SetROP2(dc, R2_NOTXORPEN);
            gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 3, RGB(0, 255, 0)));
            gdi::ScopedSelect select(dc, pen.Get());
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, 20, 20, 60, 60);
            SetROP2(dc, R2_COPYPEN);
            SelectObject(dc, GetStockObject(NULL_PEN));
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            Ellipse(dc, 4, 44, 20, 60);
        } },
    { "pattern brushes",
        [](HDC dc) {
            const WORD rows[8] = { 0xAA, 0x55, 0xAA, 0x55, 0xF0, 0x0F, 0xF0, 0x0F };
            gdi::GdiObject<HBITMAP> mono(CreateBitmap(8, 8, 1, 1, rows));
            gdi::GdiObject<HBRUSH> brush(CreatePatternBrush(mono.Get()));
            SetTextColor(dc, RGB(200, 0, 0));
            SetBkColor(dc, RGB(0, 0, 200));
            RECT rc { 0, 0, 40, 40 };
            FillRect(dc, &rc, brush.Get());
            SmallDib dib;
            std::vector<uint8_t> packed(sizeof dib.header + sizeof dib.bits);
            std::memcpy(packed.data(), &dib.header, sizeof dib.header);
            std::memcpy(packed.data() + sizeof dib.header, dib.bits, sizeof dib.bits);
            gdi::GdiObject<HBRUSH> colour(CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS));
            gdi::ScopedSelect select(dc, colour.Get());
            Ellipse(dc, 24, 24, 64, 64);
        } },
    { "blits",
        [](HDC dc) {
            gdi::GdiObject<HDC> source(CreateCompatibleDC(dc));
            gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, 16, 16));
            gdi::ScopedSelect select(source.Get(), bitmap.Get());
            DrawQuarters(source.Get());
            BitBlt(dc, 2, 2, 16, 16, source.Get(), 0, 0, SRCCOPY);
            StretchBlt(dc, 20, 2, 40, 30, source.Get(), 0, 0, 16, 16, SRCCOPY);
            BitBlt(dc, 4, 40, 20, 20, source.Get(), 0, 0, SRCINVERT);
            PatBlt(dc, 30, 40, 30, 20, PATINVERT);
            gdi::GdiObject<HBITMAP> mono(CreateBitmap(16, 16, 1, 1, nullptr));
            gdi::ScopedSelect selectMono(source.Get(), mono.Get());
            PatBlt(source.Get(), 0, 0, 8, 16, WHITENESS);
            SetTextColor(dc, RGB(0, 0, 255));
            SetBkColor(dc, RGB(255, 255, 0));
            BitBlt(dc, 44, 44, 16, 16, source.Get(), 0, 0, SRCCOPY);
        } },
    { "masked blits",
        [](HDC dc) {
            gdi::GdiObject<HDC> source(CreateCompatibleDC(dc));
            gdi::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, 16, 16));
            gdi::ScopedSelect select(source.Get(), bitmap.Get());
            DrawQuarters(source.Get());
            WORD rows[16];
            for (int i = 0; i < 16; ++i)
                rows[i] = i % 4 < 2 ? 0x0FF0 : 0xF00F;
            gdi::GdiObject<HBITMAP> mask(CreateBitmap(16, 16, 1, 1, rows));
            SelectObject(dc, GetStockObject(GRAY_BRUSH));
            Rectangle(dc, 28, 28, 62, 62);
            MaskBlt(dc, 4, 4, 16, 16, source.Get(), 0, 0, mask.Get(), 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029));
            MaskBlt(dc, 30, 30, 16, 16, source.Get(), 0, 0, mask.Get(), 0, 0, MAKEROP4(SRCINVERT, DSTINVERT));
            MaskBlt(dc, 44, 8, 12, 12, nullptr, 0, 0, mask.Get(), 2, 3, MAKEROP4(BLACKNESS, DSTINVERT));
            MaskBlt(dc, 44, 48, 16, 12, source.Get(), 0, 2, mask.Get(), 6, 0, MAKEROP4(NOTSRCCOPY, SRCAND));
        } },
    { "DIBs",
        [](HDC dc) {
            SmallDib dib;
            const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib.header);
            StretchDIBits(dc, 2, 2, 30, 30, 0, 0, 4, 4, dib.bits, info, DIB_RGB_COLORS, SRCCOPY);
            SetDIBitsToDevice(dc, 40, 40, 4, 4, 0, 0, 0, 4, dib.bits, info, DIB_RGB_COLORS);
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, 34, 2, 28, 20, 1, 1, 2, 2, dib.bits, info, DIB_RGB_COLORS, SRCCOPY);
        } },
    { "text",
        [](HDC dc) {
            gdi::GdiObject<HFONT> font(
                CreateFontA(14, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
            gdi::ScopedSelect select(dc, font.Get());
            SetTextColor(dc, RGB(150, 0, 0));
            TextOutA(dc, 2, 2, "Hello", 5);
            SetBkColor(dc, RGB(200, 255, 200));
            SetBkMode(dc, OPAQUE);
            const RECT box { 2, 20, 50, 36 };
            const INT dx[] = { 8, 9, 10, 11, 12 };
            ExtTextOutA(dc, 4, 20, ETO_OPAQUE | ETO_CLIPPED, &box, "Wider", 5, dx);
            SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
            SetTextCharacterExtra(dc, 2);
            TextOutA(dc, 62, 62, "odd", 3);
            SetTextAlign(dc, TA_UPDATECP);
            MoveToEx(dc, 2, 40, nullptr);
            TextOutA(dc, 0, 0, "ab", 2);
            TextOutA(dc, 0, 0, "cd", 2);
        } },
    { "objects deleted while recording",
        [](HDC dc) {
            for (int i = 0; i < 6; ++i) {
                HPEN pen = CreatePen(PS_SOLID, i + 1, RGB(40 * i, 0, 0));
                HGDIOBJ old = SelectObject(dc, pen);
                MoveToEx(dc, 4 + i * 10, 4, nullptr);
                LineTo(dc, 4 + i * 10, 60);
                SelectObject(dc, old);
                DeleteObject(pen);
            }
        } },
};

} // namespace metafile_cases
