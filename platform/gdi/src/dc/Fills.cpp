// Rectangle fills and frames, focus rectangles, 3-D edges, single pixels and flood fills.
#include "DeviceContext.h"

#include "Brush.h"
#include "SysColors.h"

#include <win32/GdiDraw.h>

#include <pravane/kernel/ExportBoundary.h>

#include <optional>

using gdi::DeviceContext;

namespace {

// The brush argument of FillRect and FrameRect: a brush, or a system colour index + 1.
std::optional<gdi::BrushArgument> ReadBrushArgument(HBRUSH hbr)
{
    if (const auto* brush = gdi::FindObjectAs<gdi::Brush>(hbr, kernel::HandleKind::Brush))
        return gdi::BrushArgument { brush };
    if (const std::optional<COLORREF> color = gdi::SysColorArgument(hbr))
        return gdi::BrushArgument { nullptr, *color };
    return std::nullopt;
}

} // namespace

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hDC);
        const std::optional<gdi::BrushArgument> brush = ReadBrushArgument(hbr);
        return dc && lprc && brush && dc->GetDevice().FillRect(*dc, *lprc, *brush) ? TRUE : FALSE;
    });
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hDC);
        const std::optional<gdi::BrushArgument> brush = ReadBrushArgument(hbr);
        return dc && lprc && brush && dc->GetDevice().FrameRect(*dc, *lprc, *brush) ? TRUE : FALSE;
    });
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hDC);
        return dc && lprc && dc->GetDevice().InvertRect(*dc, *lprc) ? TRUE : FALSE;
    });
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hDC);
        return dc && lprc && dc->GetDevice().DrawFocusRect(*dc, *lprc) ? TRUE : FALSE;
    });
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || !qrc)
            return FALSE;
        RECT rc = *qrc;
        if (!dc->GetDevice().DrawEdge(*dc, rc, edge, grfFlags))
            return FALSE;
        if (grfFlags & BF_ADJUST)
            *qrc = rc;
        return TRUE;
    });
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    return kernel::ExportBoundary(CLR_INVALID, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        return dc ? dc->GetDevice().SetPixel(*dc, { x, y }, color) : CLR_INVALID;
    });
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    return kernel::ExportBoundary(CLR_INVALID, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        return dc ? dc->GetDevice().GetPixel(*dc, { x, y }) : CLR_INVALID;
    });
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color)
{
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}

BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
            return FALSE;
        return dc->GetDevice().ExtFloodFill(*dc, { x, y }, color, type) ? TRUE : FALSE;
    });
}
