// Pie output beside the screen drawing: printers and metafiles, the cached preview bitmaps of
// single pies and the selection arrow drawn over them.
#include <jvchart/PieChart.h>

#include "PieCanvas.h"
#include "PieDrawing.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

HBITMAP BitmapOf(uint32_t handle)
{
    return reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle));
}

uint32_t HandleOf(HBITMAP bitmap)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bitmap));
}

// The rectangle narrowed or lowered around its centre to twice as wide as high.
RECT TwiceAsWide(const RECT& rect)
{
    const long long w = static_cast<long long>(rect.right) - rect.left;
    const long long h = static_cast<long long>(rect.bottom) - rect.top;
    // Heights and widths keep their signs, so a rectangle with reversed edges stays reversed. 100
    // x 100 at the origin becomes (0, 25, 100, 75), and 400 x 100 becomes (100, 0, 300, 100).
    if (std::llabs(w) < 2 * std::llabs(h)) {
        const long long top = rect.top + h / 2 - w / 4;
        return { rect.left, static_cast<LONG>(top), rect.right, static_cast<LONG>(top + w / 2) };
    }
    const long long left = rect.left + w / 2 - h;
    return { static_cast<LONG>(left), rect.top, static_cast<LONG>(left + 2 * h), rect.bottom };
}

// `r` of the area `from` at the same place and share of the area `to`.
RECT Rescaled(const RECT& r, const RECT& from, const RECT& to)
{
    // At least 1, as both are divisors below. Each edge is scaled by itself, so windows that share
    // an edge still share it: 50 of 200 becomes 150 of 600.
    const long long fw = std::max<long long>(1, gdi::Width(from));
    const long long fh = std::max<long long>(1, gdi::Height(from));
    const long long tw = gdi::Width(to);
    const long long th = gdi::Height(to);
    return { static_cast<LONG>(to.left + (r.left - from.left) * tw / fw),
        static_cast<LONG>(to.top + (r.top - from.top) * th / fh),
        static_cast<LONG>(to.left + (r.right - from.left) * tw / fw),
        static_cast<LONG>(to.top + (r.bottom - from.top) * th / fh) };
}

// A bitmap of the display's form with the pie drawn into `rect` on white, the rest light grey.
HBITMAP DrawnPieBitmap(PieChart& engine, PIESTRUCT& pie, const RECT& rect, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    HDC screen = GetDC(nullptr);
    // Made from the screen's context, because a fresh memory context holds a monochrome bitmap and
    // would pass that form on.
    gdi::GdiObject<HBITMAP> bitmap(CreateDiscardableBitmap(screen, cx, cy));
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    if (!bitmap || !memory)
        return nullptr;
    {
        // The inner block ends this selection before the bitmap is handed out; a bitmap can be
        // selected into just one context at a time.
        const gdi::ScopedSelect selected(memory.Get(), bitmap.Get());
        const RECT all { 0, 0, rect.left + rect.right, rect.top + rect.bottom };
        FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        FillRect(memory.Get(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The pie's window for this drawing is the rectangle.
        const RECT window = pie.rcPie;
        pie.rcPie = rect;
        jvchart::PieCanvas canvas(memory.Get(), false, rect, rect);
        canvas.SetPieWindow(rect);
        // Small pies get by with coarser arcs: a span of 50 gives steps of 4, and spans from 200
        // up give 1.
        engine.m_nArcStep = std::max(1, MulDiv(1, 200, canvas.PieSpan()));
        // A preview is screen drawing even when made during output, so the flag is lowered for
        // DrawOnePie and put back afterwards, like the pie's window.
        const int output = engine.m_bOutput;
        engine.m_bOutput = 0;
        engine.m_bMetafile = 0;
        jvchart::DrawOnePie(engine, canvas, pie);
        engine.m_bOutput = output;
        pie.rcPie = window;
    }
    // Ownership passes to the caller, who stores the bitmap in the pie or has to delete it.
    return bitmap.Detach();
}

} // namespace

// Draws the chart to a printer or metafile. Pies already laid out for the screen are moved into
// the output frame, drawn and put back; without any, they are built for the frame. The context
// gets its state back on return.
void PieChart::PieOutMF(HDC hdc, RECT rect)
{
    if (!hdc)
        return;
    const bool metafile = GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE;
    RECT frame {};
    RECT target = rect;
    // An empty rectangle leaves here, before the context or any flag has been changed.
    if (metafile && !jvchart::MetafileFrame(rect, frame))
        return;
    const gdi::ScopedSaveDC saved(hdc);
    // On a device, frame and target are one rectangle in pixels. A metafile lays out in its own
    // frame and keeps the rectangle asked for as target.
    if (!metafile) {
        frame = jvchart::ToDevicePixels(hdc, TwiceAsWide(rect));
        target = frame;
    }
    m_bMetafile = metafile ? 1 : 0;
    m_bOutput = 1;
    jvchart::PieCanvas canvas(hdc, metafile, frame, target);
    const RECT& area = m_Data.rcChart;
    if (!Pie(m_Data.hPieList) || area.right <= area.left || area.bottom <= area.top) {
        // Nothing laid out on screen yet: the pies are built for the output's frame.
        jvchart::DrawPies(*this, canvas, jvchart::WindowFrame::Output);
        // Both ways out have to lower the flag again, or later screen drawing would count as
        // output.
        m_bOutput = 0;
        return;
    }
    // The pies as laid out on screen, moved into the frame; no focus rectangle or label placing
    // on paper, and the previews are drawn anew afterwards.
    struct Kept {
        RECT window;
        int32_t focus;
        uint8_t state;
    };
    std::vector<Kept> kept;
    for (uint32_t handle = m_Data.hPieList; PIESTRUCT* pie = Pie(handle); handle = pie->hNextPie) {
        kept.push_back({ pie->rcPie, pie->bFocus, pie->bState });
        pie->rcPie = Rescaled(pie->rcPie, area, frame);
        pie->bFocus = 0;
        pie->bState = static_cast<uint8_t>(pie->bState | 3);
    }
    jvchart::DrawLaidOutPies(*this, canvas, jvchart::WindowFrame::Output);
    size_t i = 0;
    // Entries are matched to pies by position alone, so the drawing in between must leave the
    // list's pies and their order unchanged.
    for (uint32_t handle = m_Data.hPieList; PIESTRUCT* pie = Pie(handle); handle = pie->hNextPie, ++i) {
        pie->rcPie = kept[i].window;
        pie->bFocus = kept[i].focus;
        // Bit 0 marks the preview as out of date, so PieDrawMem will draw it again.
        pie->bState = static_cast<uint8_t>(kept[i].state | 1);
    }
    m_bOutput = 0;
}

// Returns the pie's preview, drawn anew just when bit 0 of bState is set or there is none. A
// changed `rect` alone isn't noticed, so a caller with a new size has to set the bit. The bitmap
// stays the pie's property.
HBITMAP PieChart::PieDrawMem(PIESTRUCT& pie, const RECT& rect)
{
    if (!(pie.bState & 1) && pie.hBitmap)
        return BitmapOf(pie.hBitmap);
    if (pie.hBitmap)
        DeleteObject(BitmapOf(pie.hBitmap));
    pie.hBitmap = HandleOf(DrawnPieBitmap(*this, pie, rect, rect.right, rect.bottom));
    // After a failed drawing the bit stays set and hBitmap is 0, so the next call tries again.
    if (pie.hBitmap)
        pie.bState = static_cast<uint8_t>(pie.bState & ~1);
    return BitmapOf(pie.hBitmap);
}

// Copies a preview to the context's top left corner and draws the selection arrow over it. Returns
// 0 when there is no context or no bitmap can be had.
int PieChart::PMemOut(HDC hdc, PIESTRUCT& pie, HBITMAP bitmap, int width, int height)
{
    if (!hdc)
        return 0;
    const gdi::GdiObject<HDC> memory(CreateCompatibleDC(hdc));
    if (!memory)
        return 0;
    HGDIOBJ previous = bitmap ? SelectObject(memory.Get(), bitmap) : nullptr;
    // The bitmap is missing or can't be selected, so it is given up and the pie drawn again at the
    // size asked for.
    if (!previous) {
        if (bitmap)
            DeleteObject(bitmap);
        // The handle just deleted must not stay in the pie, or the check further down would delete
        // it a second time.
        if (pie.hBitmap == HandleOf(bitmap))
            pie.hBitmap = 0;
        bitmap = DrawnPieBitmap(*this, pie, { 0, 0, width, height }, width, height);
        if (!bitmap)
            return 0;
        if (pie.hBitmap)
            DeleteObject(BitmapOf(pie.hBitmap));
        pie.hBitmap = HandleOf(bitmap);
        previous = SelectObject(memory.Get(), bitmap);
    }
    {
        const gdi::ScopedSaveDC saved(hdc);
        // Sizes and the arrow's mark are taken as pixels from the corner, so mapping and origins
        // are set plain for both and restored at the end of the block.
        SetMapMode(hdc, MM_TEXT);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetViewportOrgEx(hdc, 0, 0, nullptr);
        BitBlt(hdc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
        SelectObject(memory.Get(), previous);
        PHighlight(hdc, pie, width, height, 1);
    }
    return 1;
}

void PieChart::PHighlight(HDC hdc, const PIESTRUCT& pie, int width, int height, int needSelection)
{
    // The arrow is for the focused pie alone, and not for one seen edge-on in either direction.
    if (!hdc || !pie.bFocus || pie.nTiltV == 90 || pie.nTiltH == 90)
        return;
    // With needSelection 0 the arrow is drawn even if no sector is selected.
    if (needSelection) {
        bool selected = false;
        for (uint32_t handle = pie.hFirstSector; const SECTORSTRUCT* sector = Sector(handle);
             handle = sector->hNextSector)
            selected = selected || sector->bSelected;
        if (!selected)
            return;
    }
    // An arrow whose size follows the preview's, between a quarter and a half of a scroll bar.
    const long long ax = std::max(1, GetDeviceCaps(hdc, ASPECTX));
    const long long ay = std::max(1, GetDeviceCaps(hdc, ASPECTY));
    const long long bar = GetSystemMetrics(SM_CXVSCROLL);
    // Sizes are weighed by the pixel aspect so the arrow keeps its shape on uneven pixels. With
    // aspects of 36, a 450 x 300 preview and a bar of 17, the smaller of 360 and 240 lies within
    // 153 to 306, and 240 / 36 gives units of 6 pixels.
    const long long size
        = std::clamp(std::min(width * ax / 45, height * ay / 45), ax * bar / 4, ax * bar / 2);
    const int ux = static_cast<int>(size / ax);
    const int uy = static_cast<int>(size / ay);
    const int mx = pie.ptMark.x;
    const int my = pie.ptMark.y;
    // The tip is at ptMark and the shaft runs up and to the left; with units of 6 its far end
    // starts 42 pixels left of the mark and 30 above it.
    const POINT arrow[] = { { mx, my }, { mx - 5 * ux / 2, my }, { mx - 3 * ux / 2, my - uy },
        { mx - 7 * ux, my - 5 * uy }, { mx - 5 * ux, my - 5 * uy }, { mx - 5 * ux, my - 7 * uy },
        { mx - ux, my - 3 * uy / 2 }, { mx, my - 5 * uy / 2 }, { mx, my } };
    // The white outline keeps the black arrow visible on dark sectors.
    const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, 0xFFFFFF));
    const gdi::ScopedSelect selectPen(hdc, pen.Get());
    const gdi::ScopedSelect selectBrush(hdc, GetStockObject(BLACK_BRUSH));
    Polygon(hdc, arrow, static_cast<int>(std::size(arrow)));
}
