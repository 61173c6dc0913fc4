// The drawing sampler: shapes, pens, hatches and regions drawn into one picture and compared
// with its golden PNG within a tolerance. Set PRAVANE_UPDATE_GOLDEN=1 to rewrite the golden file.
#include <win32/Gdi.h>
#include <platform/GdiSurface.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void DrawSampler(HDC dc)
{
    RECT all { 0, 0, 320, 200 };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // Row 1: the six hatches, then solid and pattern brushes.
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        HBRUSH brush = CreateHatchBrush(hatch, RGB(0, 0, 160));
        HGDIOBJ old = SelectObject(dc, brush);
        Rectangle(dc, 10 + hatch * 40, 10, 44 + hatch * 40, 44);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    const WORD checker[8] = { 0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F };
    HBITMAP patternBits = CreateBitmap(8, 8, 1, 1, checker);
    HBRUSH pattern = CreatePatternBrush(patternBits);
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkColor(dc, RGB(255, 230, 200));
    HGDIOBJ oldBrush = SelectObject(dc, pattern);
    Rectangle(dc, 250, 10, 310, 44);
    SelectObject(dc, oldBrush);
    DeleteObject(pattern);
    DeleteObject(patternBits);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));

    // Row 2: pen styles and widths.
    const int styles[] = { PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT };
    for (int i = 0; i < 5; ++i) {
        HPEN pen = CreatePen(styles[i], 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 10, 56 + i * 5, nullptr);
        LineTo(dc, 150, 56 + i * 5);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    for (int w = 1; w <= 5; w += 2) {
        HPEN pen = CreatePen(PS_SOLID, w, RGB(0, 120, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        const POINT zigzag[] = { { 170 + w * 20, 82 }, { 180 + w * 20, 56 }, { 190 + w * 20, 82 } };
        Polyline(dc, zigzag, 3);
        SelectObject(dc, old);
        DeleteObject(pen);
    }

    // Row 3: figures with a solid brush and a wide inside-frame pen.
    HBRUSH fill = CreateSolidBrush(RGB(255, 220, 0));
    HPEN frame = CreatePen(PS_INSIDEFRAME, 3, RGB(160, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, frame);
    oldBrush = SelectObject(dc, fill);
    Ellipse(dc, 10, 95, 60, 135);
    RoundRect(dc, 70, 95, 120, 135, 16, 16);
    Pie(dc, 130, 95, 180, 135, 180, 95, 130, 95);
    Chord(dc, 190, 95, 240, 135, 240, 135, 190, 95);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Arc(dc, 250, 95, 300, 135, 300, 115, 250, 115);
    const POINT triangle[] = { { 10, 190 }, { 40, 145 }, { 70, 190 } };
    Polygon(dc, triangle, 3);
    const POINT curve[] = { { 80, 190 }, { 100, 130 }, { 140, 200 }, { 160, 145 } };
    PolyBezier(dc, curve, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(frame);
    DeleteObject(fill);

    // Regions: a ring filled, framed and partly inverted.
    HRGN outer = CreateEllipticRgn(180, 145, 240, 195);
    HRGN inner = CreateEllipticRgn(195, 157, 225, 183);
    CombineRgn(outer, outer, inner, RGN_DIFF);
    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
    FillRgn(dc, outer, teal);
    FrameRgn(dc, outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    HRGN bar = CreateRectRgn(250, 150, 310, 190);
    FillRgn(dc, bar, teal);
    HRGN cut = CreateRectRgn(270, 140, 290, 200);
    InvertRgn(dc, cut);
    RECT focus { 252, 152, 308, 188 };
    DrawFocusRect(dc, &focus);
    RECT edge { 160, 150, 176, 190 };
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    for (HRGN r : { outer, inner, bar, cut })
        DeleteObject(r);
    DeleteObject(teal);
}

TEST(Sampler, MatchesGoldenPicture)
{
    BITMAPINFO bmi {};
    bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), 320, -200, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawSampler(dc);

    const std::string actual = std::string(GDI_OUTPUT_DIR) + "/sampler.png";
    const std::string golden = std::string(GDI_GOLDEN_DIR) + "/sampler.png";
    ASSERT_TRUE(gdi::WriteDCPng(dc, actual));
    if (std::getenv("PRAVANE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(gdi::WriteDCPng(dc, golden));
    }

    gdi::Surface want, got;
    ASSERT_TRUE(gdi::ReadPng(golden, want)) << "missing golden picture " << golden;
    ASSERT_TRUE(gdi::ReadPng(actual, got));
    ASSERT_EQ(want.Width(), got.Width());
    ASSERT_EQ(want.Height(), got.Height());
    // Tolerance: each channel within 8, and at most 0.5 % of pixels beyond it.
    int differing = 0;
    for (LONG y = 0; y < want.Height(); ++y) {
        for (LONG x = 0; x < want.Width(); ++x) {
            const gdi::Pixel a = want.At(x, y), b = got.At(x, y);
            for (int shift = 0; shift <= 16; shift += 8) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_LE(differing, want.Width() * want.Height() / 200) << "see " << actual;

    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

} // namespace
