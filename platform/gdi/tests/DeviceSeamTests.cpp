// The seam between the exports and a DC's device: the device gets each drawing call with the
// caller's logical arguments after the export has checked them, and the DC keeps its state.
#include <win32/Gdi.h>

#include "DeviceContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Text(POINT p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}
std::string Text(const RECT& rc)
{
    return Text(POINT { rc.left, rc.top }) + "-" + Text(POINT { rc.right, rc.bottom });
}
std::string Text(const gdi::BlitBox& b)
{
    return Text(POINT { b.x, b.y }) + "+" + Text(POINT { b.width, b.height });
}
std::string Text(std::span<const POINT> points)
{
    std::string out;
    for (const POINT& p : points) {
        if (!out.empty())
            out += ' ';
        out += Text(p);
    }
    return out;
}

// Writes down every call as "Name arguments" and draws nothing.
class LoggingDevice final : public gdi::Device {
public:
    explicit LoggingDevice(std::vector<std::string>& log)
        : Device(gdi::DeviceCaps {})
        , m_log(log)
    {
    }

    gdi::DeviceCaps CompatibleCaps() const override { return Caps(); }
    gdi::RasterDevice* Raster() override { return nullptr; }
    gdi::Region DeviceClip(const gdi::DeviceContext&) override { return {}; }
    COLORREF NearestColor(const gdi::DeviceContext&, COLORREF color) override { return color; }
    COLORREF GetPixel(gdi::DeviceContext&, POINT p) override { return Log("GetPixel " + Text(p), 7); }

    bool LineTo(gdi::DeviceContext& dc, POINT to) override
    {
        return Log("LineTo " + Text(dc.State().currentPos) + " " + Text(to));
    }
    bool Polyline(gdi::DeviceContext&, std::span<const POINT> p) override
    {
        return Log("Polyline " + Text(p));
    }
    bool PolylineTo(gdi::DeviceContext& dc, std::span<const POINT> p) override
    {
        return Log("PolylineTo " + Text(dc.State().currentPos) + " " + Text(p));
    }
    bool PolyBezier(gdi::DeviceContext&, std::span<const POINT> p) override
    {
        return Log("PolyBezier " + Text(p));
    }
    bool PolyBezierTo(gdi::DeviceContext&, std::span<const POINT> p) override
    {
        return Log("PolyBezierTo " + Text(p));
    }
    bool PolyPolygon(gdi::DeviceContext&, std::span<const POINT> p, std::span<const INT> counts) override
    {
        return Log("PolyPolygon " + Text(p) + " /" + std::to_string(counts.size()));
    }
    bool Rectangle(gdi::DeviceContext&, const RECT& box) override { return Log("Rectangle " + Text(box)); }
    bool RoundRect(gdi::DeviceContext&, const RECT& box, SIZE c) override
    {
        return Log("RoundRect " + Text(box) + " " + Text(POINT { c.cx, c.cy }));
    }
    bool Ellipse(gdi::DeviceContext&, const RECT& box) override { return Log("Ellipse " + Text(box)); }
    bool ArcFigure(gdi::DeviceContext&, gdi::ArcKind kind, const RECT& box, POINT a, POINT b) override
    {
        return Log(
            "Arc" + std::to_string(static_cast<int>(kind)) + " " + Text(box) + " " + Text(a) + " " + Text(b));
    }
    bool FillRect(gdi::DeviceContext&, const RECT& rc, const gdi::BrushArgument& b) override
    {
        return Log("FillRect " + Text(rc) + (b.brush ? " brush" : " colour"));
    }
    bool FrameRect(gdi::DeviceContext&, const RECT& rc, const gdi::BrushArgument&) override
    {
        return Log("FrameRect " + Text(rc));
    }
    bool InvertRect(gdi::DeviceContext&, const RECT& rc) override { return Log("InvertRect " + Text(rc)); }
    bool DrawFocusRect(gdi::DeviceContext&, const RECT& rc) override
    {
        return Log("DrawFocusRect " + Text(rc));
    }
    bool DrawEdge(gdi::DeviceContext&, RECT& rc, UINT, UINT) override
    {
        Log("DrawEdge " + Text(rc));
        rc = { 1, 2, 3, 4 };
        return true;
    }
    COLORREF SetPixel(gdi::DeviceContext&, POINT p, COLORREF) override
    {
        return Log("SetPixel " + Text(p), 9);
    }
    bool ExtFloodFill(gdi::DeviceContext&, POINT p, COLORREF, UINT) override
    {
        return Log("Flood " + Text(p));
    }
    bool PaintRgn(gdi::DeviceContext&, const gdi::Region&) override { return Log("PaintRgn"); }
    bool FillRgn(gdi::DeviceContext&, const gdi::Region&, const gdi::Brush&) override
    {
        return Log("FillRgn");
    }
    bool InvertRgn(gdi::DeviceContext&, const gdi::Region&) override { return Log("InvertRgn"); }
    bool FrameRgn(gdi::DeviceContext&, const gdi::Region&, const gdi::Brush&, SIZE f) override
    {
        return Log("FrameRgn " + Text(POINT { f.cx, f.cy }));
    }
    bool PatBlt(gdi::DeviceContext&, const gdi::BlitBox& box, DWORD) override
    {
        return Log("PatBlt " + Text(box));
    }
    bool StretchBlt(gdi::DeviceContext&, const gdi::BlitBox& d, gdi::DeviceContext&, const gdi::BlitBox& s,
        DWORD) override
    {
        return Log("StretchBlt " + Text(d) + " " + Text(s));
    }
    bool MaskBlt(gdi::DeviceContext&, const gdi::BlitBox& d, gdi::DeviceContext*, POINT, const gdi::Bitmap&,
        POINT, DWORD) override
    {
        return Log("MaskBlt " + Text(d));
    }
    bool StretchDIBits(gdi::DeviceContext&, const gdi::BlitBox& d, const gdi::BlitBox& s,
        const gdi::DibSource&, DWORD) override
    {
        return Log("StretchDIBits " + Text(d) + " " + Text(s));
    }
    bool SetDIBitsToDevice(gdi::DeviceContext&, const gdi::BlitBox& d, POINT, UINT start, UINT lines,
        const gdi::DibSource&) override
    {
        return Log(
            "SetDIBitsToDevice " + Text(d) + " " + std::to_string(start) + "+" + std::to_string(lines));
    }
    bool OutputText(gdi::DeviceContext&, POINT at, UINT, const RECT* rect, const gdi::TextString& text,
        const INT*) override
    {
        return Log("Text " + Text(at) + " " + std::string(text.bytes) + (rect ? " " + Text(*rect) : ""));
    }
    void MnemonicUnderline(gdi::DeviceContext&, POINT from, POINT to, int, const RECT*) override
    {
        Log("Underline " + Text(from) + " " + Text(to));
    }

private:
    template <class R = bool>
    R Log(std::string entry, R result = R(true))
    {
        m_log.push_back(std::move(entry));
        return result;
    }
    std::vector<std::string>& m_log;
};

class DeviceSeam : public testing::Test {
protected:
    void SetUp() override
    {
        m_dc = gdi::CreateDeviceContext(gdi::DCKind::Metafile, std::make_unique<LoggingDevice>(m_log));
        ASSERT_NE(m_dc, nullptr);
        // A mapping that would show if an export mapped a coordinate before the device saw it.
        SetMapMode(m_dc, MM_ANISOTROPIC);
        SetWindowExtEx(m_dc, 10, 10, nullptr);
        SetViewportExtEx(m_dc, 3, -7, nullptr);
        SetViewportOrgEx(m_dc, 100, 200, nullptr);
    }
    void TearDown() override { DeleteDC(m_dc); }

    std::vector<std::string> m_log;
    HDC m_dc = nullptr;
};

TEST_F(DeviceSeam, DrawingCallsReachTheDeviceInLogicalUnits)
{
    const POINT three[] = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
    const POINT four[] = { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 } };
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } dib {};
    dib.h = { sizeof(BITMAPINFOHEADER), 4, 4, 1, 1, BI_RGB, 0, 0, 0, 0, 0 };
    const DWORD bits[4] {};
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib);
    const RECT rc { 10, 20, 30, 40 };
    RECT edge = rc;
    struct Case {
        const char* name;
        std::function<BOOL(HDC)> call;
        std::vector<std::string> want; // empty: refused before the device
    };
    const Case cases[] = {
        { "rectangle", [](HDC dc) { return Rectangle(dc, 10, 20, 30, 40); }, { "Rectangle 10,20-30,40" } },
        { "round rect", [](HDC dc) { return RoundRect(dc, 1, 2, 3, 4, 5, 6); }, { "RoundRect 1,2-3,4 5,6" } },
        { "ellipse", [](HDC dc) { return Ellipse(dc, -1, -2, 3, 4); }, { "Ellipse -1,-2-3,4" } },
        { "pie", [](HDC dc) { return Pie(dc, 0, 0, 8, 8, 1, 2, 3, 4); }, { "Arc1 0,0-8,8 1,2 3,4" } },
        { "polygon", [&](HDC dc) { return Polygon(dc, three, 3); }, { "PolyPolygon 1,2 3,4 5,6 /1" } },
        { "polygon of one point", [&](HDC dc) { return Polygon(dc, three, 1); }, {} },
        { "line from the current position",
            [](HDC dc) { return MoveToEx(dc, 5, 6, nullptr) && LineTo(dc, 7, 8) && LineTo(dc, 9, 9); },
            { "LineTo 5,6 7,8", "LineTo 7,8 9,9" } },
        { "polyline", [&](HDC dc) { return Polyline(dc, three, 3); }, { "Polyline 1,2 3,4 5,6" } },
        { "polyline of one point", [&](HDC dc) { return Polyline(dc, three, 1); }, {} },
        { "polyline to, then a line",
            [&](HDC dc) {
                return MoveToEx(dc, 0, 0, nullptr) && PolylineTo(dc, three, 3) && LineTo(dc, 0, 1);
            },
            { "PolylineTo 0,0 1,2 3,4 5,6", "LineTo 5,6 0,1" } },
        { "bezier", [&](HDC dc) { return PolyBezier(dc, four, 4); }, { "PolyBezier 1,2 3,4 5,6 7,8" } },
        { "bezier of three points", [&](HDC dc) { return PolyBezier(dc, four, 3); }, {} },
        { "fill rect", [&](HDC dc) { return FillRect(dc, &rc, brush); }, { "FillRect 10,20-30,40 brush" } },
        { "fill rect without a brush", [&](HDC dc) { return FillRect(dc, &rc, nullptr); }, {} },
        { "edge", [&](HDC dc) { return DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT); },
            { "DrawEdge 10,20-30,40" } },
        { "pixel", [](HDC dc) { return SetPixelV(dc, 3, 4, 0); }, { "SetPixel 3,4" } },
        { "flood fill of an unknown kind", [](HDC dc) { return ExtFloodFill(dc, 1, 1, 0, 7); }, {} },
        { "frame region", [&](HDC dc) { return FrameRgn(dc, region, brush, 2, 3); }, { "FrameRgn 2,3" } },
        { "frame region of negative width", [&](HDC dc) { return FrameRgn(dc, region, brush, -2, 3); }, {} },
        { "blit without a source", [](HDC dc) { return BitBlt(dc, 1, 2, 3, 4, nullptr, 0, 0, PATCOPY); },
            { "PatBlt 1,2+3,4" } },
        { "blit from itself", [](HDC dc) { return StretchBlt(dc, 1, 2, 3, 4, dc, 5, 6, -7, 8, SRCCOPY); },
            { "StretchBlt 1,2+3,4 5,6+-7,8" } },
        { "blit from no DC", [](HDC dc) { return BitBlt(dc, 1, 2, 3, 4, nullptr, 0, 0, SRCCOPY); }, {} },
        { "masked pattern",
            [&](HDC dc) { return MaskBlt(dc, 1, 2, 3, 4, nullptr, 0, 0, mask, 0, 0, PATCOPY); },
            { "MaskBlt 1,2+3,4" } },
        { "DIB",
            [&](HDC dc) {
                return StretchDIBits(dc, 1, 2, 3, 4, 0, 1, 2, 3, bits, info, DIB_RGB_COLORS, SRCCOPY);
            },
            { "StretchDIBits 1,2+3,4 0,1+2,3" } },
        { "DIB scans",
            [&](HDC dc) { return SetDIBitsToDevice(dc, 1, 2, 4, 4, 0, 0, 1, 9, bits, info, DIB_RGB_COLORS); },
            { "SetDIBitsToDevice 1,2+4,4 1+3" } },
        { "text", [&](HDC dc) { return ExtTextOutA(dc, 3, 4, ETO_CLIPPED, &rc, "Hi", 2, nullptr); },
            { "Text 3,4 Hi 10,20-30,40" } },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        m_log.clear();
        EXPECT_EQ(t.call(m_dc) != 0, !t.want.empty());
        EXPECT_EQ(m_log, t.want);
    }
    EXPECT_EQ(Text(edge), "10,20-30,40"); // DrawEdge writes the inner rectangle back only with BF_ADJUST
    DeleteObject(brush);
    DeleteObject(region);
    DeleteObject(mask);
}

TEST_F(DeviceSeam, QueriesAreTheDevicesAnswers)
{
    EXPECT_EQ(GetPixel(m_dc, 3, 4), 7u);
    EXPECT_EQ(SetPixel(m_dc, 3, 4, 0), 9u);
    EXPECT_EQ(GetDeviceCaps(m_dc, HORZRES), gdi::DeviceCaps {}.width);
    RECT box;
    EXPECT_EQ(GetClipBox(m_dc, &box), NULLREGION);
    RECT edge { 10, 20, 30, 40 };
    EXPECT_TRUE(DrawEdge(m_dc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST));
    EXPECT_EQ(Text(edge), "1,2-3,4");
}

} // namespace
