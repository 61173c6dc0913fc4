// The record handler of the warped replay: window records move the source rectangle, point
// records are warped through the envelope, boxes, text positions and blits are mapped onto the
// target rectangle, colours go through the filters, and the rest is played or left out.
#include "EnvelopeReplay.h"

#include <jv32/Geometry.h>
#include <metagfx32/Metafiles.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace metagfx {

namespace {

constexpr unsigned kProgressInterval = 10;

// A blit record without a picture is the record's fixed words only.
bool WithoutPicture(const RecordCopy& r)
{
    return r.Words() == static_cast<size_t>(r.Function() >> 8) + 3;
}

// A value cut to a record's 16-bit word.
int16_t ToShort(int value)
{
    return static_cast<int16_t>(value);
}

} // namespace

EnvelopeReplay::EnvelopeReplay(HDC dc, RECT target, RECT window, std::unique_ptr<DShape> shape,
    ReplayOptions options, DrawMetafileProc progress)
    : m_dc(dc)
    , m_target(target)
    , m_window(window)
    , m_shape(std::move(shape))
    , m_options(options)
    , m_progress(progress)
{
    const int technology = GetDeviceCaps(dc, TECHNOLOGY);
    m_printer = technology == DT_RASPRINTER || technology == DT_PLOTTER;
    SIZE windowExt {}, viewportExt {};
    if (technology != DT_METAFILE && GetWindowExtEx(dc, &windowExt) && GetViewportExtEx(dc, &viewportExt)) {
        m_flipX = (windowExt.cx ^ viewportExt.cx) < 0;
        m_flipY = (windowExt.cy ^ viewportExt.cy) < 0;
    }
}

bool EnvelopeReplay::AskToGoOn()
{
    if (!m_progress || ++m_records % kProgressInterval != 0)
        return true;
    return m_progress(m_dc, 0) != 0;
}

int EnvelopeReplay::OnRecord(HANDLETABLE* table, const METARECORD* record, int objects)
{
    if (!m_stopping && !AskToGoOn()) {
        if (m_saved.empty())
            return 0;
        m_stopping = true; // unwind the pending saves first, so the DC ends as it began
    }
    m_record.Assign(record);
    m_table = table;
    m_slots = objects > 0 && table ? static_cast<size_t>(objects) : 0;
    if (m_stopping) {
        if (m_record.Function() != META_RESTOREDC)
            return 1;
        m_saved.pop_back();
        PlayMetaFileRecord(m_dc, table, m_record.Record(), static_cast<UINT>(objects));
        return m_saved.empty() ? 0 : 1;
    }
    switch (Handle()) {
    case Outcome::Stop:
        return 0;
    case Outcome::Skip:
        return 1;
    case Outcome::Play:
        break;
    }
    PlayMetaFileRecord(m_dc, table, m_record.Record(), static_cast<UINT>(objects));
    return 1;
}

EnvelopeReplay::Outcome EnvelopeReplay::Handle()
{
    RecordCopy& r = m_record;
    const bool outline = m_options.Has(DMF_OUTLINE);
    switch (r.Function()) {
    case META_SAVEDC:
        m_saved.push_back({ m_window, m_font, m_text });
        return Outcome::Play;
    case META_RESTOREDC:
        // Only saves this replay made can be restored.
        if (m_saved.empty())
            return Outcome::Skip;
        m_window = m_saved.back().window;
        m_font = m_saved.back().font;
        m_text = m_saved.back().text;
        m_saved.pop_back();
        return Outcome::Play;

    case META_SETMAPMODE:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_OFFSETWINDOWORG:
    case META_SCALEWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEVIEWPORTEXT:
        return HandleWindow();

    case META_MOVETO:
    case META_LINETO:
        return WarpPoint(1, 0) ? Outcome::Play : Outcome::Skip;
    case META_POLYLINE:
    case META_POLYGON:
        return r.Params().Fits(0, 1) && WarpPoints(1, static_cast<uint16_t>(r.Params().IntAt(0)))
            ? Outcome::Play
            : Outcome::Skip;
    case META_POLYPOLYGON: {
        if (!r.Params().Fits(0, 1))
            return Outcome::Skip;
        const size_t polygons = r.Params().WordAt(0);
        if (!r.Params().Fits(1, polygons))
            return Outcome::Skip;
        size_t total = 0;
        for (size_t i = 0; i < polygons; ++i)
            total += r.Params().WordAt(1 + i);
        return WarpPoints(1 + polygons, total) ? Outcome::Play : Outcome::Skip;
    }
    case META_RECTANGLE:
    case META_ELLIPSE:
        return MapBox(0) ? Outcome::Play : Outcome::Skip;
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
        return m_originSeen && m_extentSeen && MapBox(0) ? Outcome::Play : Outcome::Skip;
    case META_ROUNDRECT:
        return ScaleSize(1, 0) && MapPoint(5, 4) && MapPoint(3, 2) ? Outcome::Play : Outcome::Skip;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        return MapPoint(1, 0) && MapPoint(3, 2) && MapPoint(7, 6) && MapPoint(5, 4) ? Outcome::Play
                                                                                    : Outcome::Skip;
    case META_SETPIXEL: {
        if (!r.Params().Fits(0, 4) || !WarpPoint(3, 2))
            return Outcome::Skip;
        const COLORREF color = m_options.PenColor(r.Params().DWordAt(0));
        if (color == kNoColor)
            return Outcome::Skip;
        r.SetDWord(0, color);
        return Outcome::Play;
    }
    case META_FLOODFILL:
    case META_EXTFLOODFILL: {
        // EXTFLOODFILL carries its mode first.
        const size_t colorAt = r.Function() == META_EXTFLOODFILL ? 1 : 0;
        if (outline || !r.Params().Fits(colorAt, 4))
            return Outcome::Skip;
        const bool placed = r.Function() == META_FLOODFILL ? WarpPoint(colorAt + 3, colorAt + 2)
                                                           : MapPoint(colorAt + 3, colorAt + 2);
        const COLORREF color = m_options.BrushColor(r.Params().DWordAt(colorAt));
        if (!placed || color == kNoColor)
            return Outcome::Skip;
        r.SetDWord(colorAt, color);
        return Outcome::Play;
    }
    case META_PATBLT: {
        if (outline || !ScaleSize(3, 2) || !MapPoint(5, 4))
            return Outcome::Skip;
        const DWORD rop = r.Params().DWordAt(0);
        if (rop == BLACKNESS && m_options.Has(DMF_HLS))
            r.SetDWord(0, PATCOPY);
        else if (rop == BLACKNESS && m_options.Has(DMF_MONO))
            r.SetDWord(0, WHITENESS);
        return Outcome::Play;
    }

    case META_TEXTOUT:
    case META_EXTTEXTOUT:
    case META_SETTEXTCHAREXTRA:
    case META_SETTEXTJUSTIFICATION:
    case META_SETTEXTALIGN:
    case META_SETTEXTCOLOR:
    case META_SETBKCOLOR:
    case META_SETBKMODE:
        return HandleText();

    case META_SETROP2: {
        if (!r.Params().Fits(0, 1))
            return Outcome::Skip;
        const int rop = r.Params().WordAt(0);
        if (outline)
            r.Set(0, R2_COPYPEN);
        else if (m_options.Has(DMF_MONO)) {
            switch (rop) {
            case R2_BLACK:
                r.Set(0, R2_WHITE);
                break;
            case R2_NOT:
                r.Set(0, R2_NOP);
                break;
            case R2_NOTCOPYPEN:
                r.Set(0, R2_COPYPEN);
                break;
            case R2_NOTMERGEPEN:
            case R2_MASKNOTPEN:
            case R2_MASKPENNOT:
            case R2_XORPEN:
            case R2_NOTMASKPEN:
            case R2_NOTXORPEN:
            case R2_MERGENOTPEN:
            case R2_MERGEPENNOT:
            case R2_MERGEPEN:
                r.Set(0, R2_MASKPEN);
                break;
            default:
                break;
            }
        }
        return Outcome::Play;
    }

    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_SELECTOBJECT:
    case META_DELETEOBJECT:
    case META_SELECTCLIPREGION:
    case META_CREATEREGION:
        return HandleObject();

    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE:
        return HandlePalette();

    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETMAPPERFLAGS:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
        return Outcome::Play;

    case META_BITBLT:
    case META_DIBBITBLT:
    case META_STRETCHBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV:
        return HandleBlit();

    default: // palettes realized or selected, escapes and records without a warped form
        return Outcome::Skip;
    }
}

EnvelopeReplay::Outcome EnvelopeReplay::HandleWindow()
{
    RecordCopy& r = m_record;
    const bool pen = m_options.Has(DMF_PEN);
    switch (r.Function()) {
    case META_SETMAPMODE:
        return Outcome::Skip;
    case META_SETWINDOWORG: {
        if (!r.Params().Fits(0, 2))
            return Outcome::Skip;
        // A wide fixed pen needs room round the picture.
        const int w = pen ? (m_options.penWidth + 1) / 2 : 0;
        m_originSeen = true;
        m_window.top = r.Params().IntAt(0) - w;
        m_window.left = r.Params().IntAt(1) - w;
        return Outcome::Skip;
    }
    case META_SETWINDOWEXT: {
        if (!r.Params().Fits(0, 2))
            return Outcome::Skip;
        const int w = pen ? m_options.penWidth : 0;
        m_extentSeen = true;
        m_window.bottom = m_window.top + r.Params().IntAt(0) + w;
        m_window.right = m_window.left + r.Params().IntAt(1) + w;
        return Outcome::Skip;
    }
    case META_OFFSETWINDOWORG:
        if (r.Params().Fits(0, 2)) {
            m_window.top += r.Params().IntAt(0);
            m_window.left += r.Params().IntAt(1);
        }
        return Outcome::Skip;
    case META_SCALEWINDOWEXT:
        // yDenom, yNum, xDenom, xNum
        if (r.Params().Fits(0, 4) && r.Params().IntAt(0) != 0 && r.Params().IntAt(2) != 0) {
            m_window.right
                = m_window.left + MulDiv(gdi::Width(m_window), r.Params().IntAt(3), r.Params().IntAt(2));
            m_window.bottom
                = m_window.top + MulDiv(gdi::Height(m_window), r.Params().IntAt(1), r.Params().IntAt(0));
        }
        return Outcome::Skip;
    default: // the viewport belongs to the target DC: a metafile that sets it cannot be warped
        return Outcome::Stop;
    }
}

EnvelopeReplay::Outcome EnvelopeReplay::HandleText()
{
    RecordCopy& r = m_record;
    const bool poly = m_options.Has(DMF_TEXTPOLY);
    switch (r.Function()) {
    case META_TEXTOUT: {
        // length, the text padded to whole words, y, x
        if (!r.Params().Fits(0, 1))
            return Outcome::Skip;
        const size_t length = r.Params().WordAt(0);
        const size_t at = 1 + (length + 1) / 2;
        if (!r.Params().Fits(at, 2) || !MapPoint(at + 1, at))
            return Outcome::Skip;
        if (!poly)
            return Outcome::Play;
        const std::string text(reinterpret_cast<const char*>(r.Params().BytesFrom(1).data()), length);
        DrawPolyText(r.Params().IntAt(at + 1), r.Params().IntAt(at), text.data(), static_cast<int>(length));
        return Outcome::Skip;
    }
    case META_EXTTEXTOUT: {
        // y, x, length, options, the rectangle when the options use one, the text, the advances
        if (!r.Params().Fits(0, 4) || r.Params().IntAt(2) < 0 || !MapPoint(1, 0))
            return Outcome::Skip;
        const size_t length = r.Params().WordAt(2);
        size_t at = 4;
        if ((r.Params().WordAt(3) & (ETO_OPAQUE | ETO_CLIPPED)) != 0) {
            if (!MapPoint(4, 5) || !MapPoint(6, 7))
                return Outcome::Skip;
            at += 4;
        }
        if (!r.Params().Fits(at, (length + 1) / 2))
            return Outcome::Skip;
        const size_t textAt = at;
        at += (length + 1) / 2;
        if (r.Params().Fits(at, length)) {
            for (size_t i = 0; i < length; ++i)
                r.Set(at + i, ScaleWidth(r.Params().IntAt(at + i)));
        }
        if (!poly)
            return Outcome::Play;
        const std::string text(reinterpret_cast<const char*>(r.Params().BytesFrom(textAt).data()), length);
        DrawPolyText(r.Params().IntAt(1), r.Params().IntAt(0), text.data(), static_cast<int>(length));
        return Outcome::Skip;
    }
    case META_SETTEXTCHAREXTRA:
        if (!r.Params().Fits(0, 1))
            return Outcome::Skip;
        r.Set(0, ScaleWidth(r.Params().IntAt(0)));
        return Outcome::Play;
    case META_SETTEXTJUSTIFICATION:
        // break count, break extra
        if (!r.Params().Fits(0, 2))
            return Outcome::Skip;
        r.Set(1, ScaleWidth(r.Params().IntAt(1)));
        return Outcome::Play;
    case META_SETTEXTALIGN:
        if (r.Params().Fits(0, 1))
            m_text.nAlign = r.Params().WordAt(0);
        return Outcome::Play;
    case META_SETTEXTCOLOR:
        if (r.Params().Fits(0, 2))
            m_text.crFill = m_options.BrushColor(r.Params().DWordAt(0));
        return Outcome::Play;
    case META_SETBKCOLOR:
        if (r.Params().Fits(0, 2))
            m_text.crBack = m_options.BrushColor(r.Params().DWordAt(0));
        return Outcome::Play;
    default: // META_SETBKMODE
        if (!r.Params().Fits(0, 1))
            return Outcome::Skip;
        if (m_options.Has(DMF_MONO) || m_options.Has(DMF_OUTLINE))
            r.Set(0, TRANSPARENT);
        if (r.Params().WordAt(0) == TRANSPARENT)
            m_text.crBack = kNoColor;
        return Outcome::Play;
    }
}

EnvelopeReplay::Outcome EnvelopeReplay::HandleObject()
{
    RecordCopy& r = m_record;
    const size_t slots = m_slots;
    HGDIOBJ* table = slots ? m_table->objectHandle : nullptr;
    switch (r.Function()) {
    case META_CREATEPENINDIRECT: {
        // style, width x, width y, colour
        if (!r.Params().Fits(0, 5))
            return Outcome::Play;
        int style = r.Params().WordAt(0);
        // The points are drawn in the target's units, so the record's width, in the picture's,
        // is scaled with them; the fixed pen's width is the target's already.
        int width = std::abs(ScaleWidth(r.Params().IntAt(1)));
        if (m_options.Has(DMF_PEN))
            width = m_options.penWidth;
        const COLORREF color = m_options.PenColor(r.Params().DWordAt(3));
        if (style == PS_NULL && m_options.Has(DMF_MONO)) {
            style = PS_SOLID;
            width = 1;
        }
        if (m_options.Has(DMF_OUTLINE)) {
            style = PS_SOLID;
            width = 0;
        }
        if (color == kNoColor)
            style = PS_NULL;
        r.Set(0, style);
        r.Set(1, width);
        r.SetDWord(3, color);
        return Outcome::Play;
    }
    case META_CREATEBRUSHINDIRECT: {
        // style, colour, hatch
        if (!r.Params().Fits(0, 3))
            return Outcome::Play;
        const COLORREF color = m_options.BrushColor(r.Params().DWordAt(1));
        if (m_options.Has(DMF_FILLCOLOR) || m_options.Has(DMF_GRAY))
            r.Set(0, BS_SOLID);
        if (color == kNoColor)
            r.Set(0, BS_NULL);
        r.SetDWord(1, color);
        return Outcome::Play;
    }
    case META_CREATEFONTINDIRECT:
        // height, width, ...: scaled by the target's size over the window's, keeping the sign
        // that tells a cell height from a character height.
        if (r.Params().Fits(0, 2)) {
            auto scale = [](int value, LONG to, LONG from) {
                return from == 0
                    ? value
                    : MulDiv(value, std::abs(static_cast<int>(to)), std::abs(static_cast<int>(from)));
            };
            r.Set(0, scale(r.Params().IntAt(0), gdi::Height(m_target), gdi::Height(m_window)));
            r.Set(1, scale(r.Params().IntAt(1), gdi::Width(m_target), gdi::Width(m_window)));
        }
        return Outcome::Play;
    case META_SELECTOBJECT:
    case META_SELECTCLIPREGION: {
        if (!r.Params().Fits(0, 1))
            return Outcome::Skip;
        const size_t index = r.Params().WordAt(0);
        if (m_standIns.Holds(index) || index >= slots || !table[index])
            return Outcome::Skip; // a region left out, or no object there
        if (r.Function() == META_SELECTOBJECT && GetObjectType(table[index]) == OBJ_FONT)
            m_font = static_cast<int>(index);
        return Outcome::Play;
    }
    case META_DELETEOBJECT:
        if (r.Params().Fits(0, 1))
            m_standIns.Deleted(r.Params().WordAt(0));
        return Outcome::Play;
    default: // META_CREATEREGION
        return m_standIns.Replace(table, slots, r) ? Outcome::Play : Outcome::Skip;
    }
}

EnvelopeReplay::Outcome EnvelopeReplay::HandlePalette()
{
    RecordCopy& r = m_record;
    const bool create = r.Function() == META_CREATEPALETTE;
    if (!create && m_options.Has(DMF_OUTLINE))
        return Outcome::Skip;
    // version or start index, count, then the entries as red, green, blue, flags
    if (!r.Params().Fits(0, 2) || !(m_options.Has(DMF_GRAY) || m_options.Has(DMF_HLS)))
        return Outcome::Play;
    const size_t start = create ? 0 : r.Params().WordAt(0);
    const size_t count = r.Params().WordAt(1);
    if (!r.Params().Fits(2, count * 2))
        return Outcome::Play;
    for (size_t i = 0; i < count; ++i) {
        const DWORD entry = r.Params().DWordAt(2 + 2 * i);
        COLORREF color = entry & 0xFFFFFF;
        const DWORD flags = entry & 0xFF000000;
        if (flags & (static_cast<DWORD>(PC_EXPLICIT) << 24)) {
            PALETTEENTRY system {};
            if (GetSystemPaletteEntries(m_dc, static_cast<UINT>((start + i) & 0xFFFF), 1, &system) == 1)
                color = RGB(system.peRed, system.peGreen, system.peBlue);
        }
        r.SetDWord(2 + 2 * i, (m_options.PaletteColor(color) & 0xFFFFFF) | flags);
    }
    return Outcome::Play;
}

EnvelopeReplay::Outcome EnvelopeReplay::HandleBlit()
{
    RecordCopy& r = m_record;
    const WORD function = r.Function();
    const bool bare = WithoutPicture(r);
    // Where the destination's height, width, y and x lie; the forms without a picture carry a
    // reserved word before them.
    size_t dest = 0;
    switch (function) {
    case META_BITBLT:
    case META_DIBBITBLT:
        dest = bare ? 5 : 4;
        break;
    case META_STRETCHBLT:
    case META_DIBSTRETCHBLT:
        dest = bare ? 7 : 6;
        break;
    case META_STRETCHDIB:
        dest = 7;
        break;
    default: // META_SETDIBTODEV
        dest = 5;
        break;
    }
    if (!r.Params().Fits(dest, 4) || !MapPoint(dest + 3, dest + 2))
        return Outcome::Skip;
    if (function != META_SETDIBTODEV && !ScaleSize(dest + 1, dest))
        return Outcome::Skip;
    if (!m_printer || bare || function == META_BITBLT || function == META_STRETCHBLT)
        return Outcome::Play;
    const int x = r.Params().IntAt(dest + 3), y = r.Params().IntAt(dest + 2);
    if (function == META_SETDIBTODEV) {
        const int width = MulDiv(r.Params().IntAt(dest + 1), gdi::Width(m_target), gdi::Width(m_window));
        const int height = MulDiv(r.Params().IntAt(dest), gdi::Height(m_target), gdi::Height(m_window));
        return PrintDib(dest + 4, x, y, width, height, SRCCOPY, r.Params().WordAt(0)) ? Outcome::Skip
                                                                                      : Outcome::Play;
    }
    const UINT usage = function == META_STRETCHDIB ? r.Params().WordAt(2) : DIB_RGB_COLORS;
    return PrintDib(dest + 4, x, y, r.Params().IntAt(dest + 1), r.Params().IntAt(dest), r.Params().DWordAt(0),
               usage)
        ? Outcome::Skip
        : Outcome::Play;
}

bool EnvelopeReplay::PrintDib(size_t dibAt, int x, int y, int width, int height, DWORD rop, UINT usage)
{
    if (usage != DIB_RGB_COLORS || !m_record.Params().Fits(dibAt, 0))
        return false;
    // The printer path reads the DIB within its global block, so it gets one of the record's
    // remaining bytes, whatever the header claims.
    const size_t bytes = (m_record.Params().WordCount() - dibAt) * 2;
    if (bytes == 0)
        return false;
    const kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes));
    const kernel::GlobalLockGuard lock(block.Get());
    if (!lock)
        return false;
    std::memcpy(lock.Get(), m_record.Params().BytesFrom(dibAt).data(), bytes);
    return PrintMfDIB(m_dc, static_cast<BITMAPINFO*>(lock.Get()), x, y, width, height, 0, rop) != FALSE;
}

bool EnvelopeReplay::WarpPoints(size_t at, size_t count)
{
    if (count > m_record.Params().WordCount() / 2 || !m_record.Params().Fits(at, count * 2))
        return false;
    std::vector<POINTS> points(count);
    for (size_t i = 0; i < count; ++i)
        points[i] = { m_record.Params().IntAt(at + 2 * i), m_record.Params().IntAt(at + 2 * i + 1) };
    m_shape->WarpPoints(m_window, points.data(), static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        m_record.Set(at + 2 * i, points[i].x);
        m_record.Set(at + 2 * i + 1, points[i].y);
    }
    return true;
}

bool EnvelopeReplay::WarpPoint(size_t xAt, size_t yAt)
{
    if (!m_record.Params().Fits(std::min(xAt, yAt), 2))
        return false;
    POINTS pt { m_record.Params().IntAt(xAt), m_record.Params().IntAt(yAt) };
    m_shape->WarpPoints(m_window, &pt, 1);
    m_record.Set(xAt, pt.x);
    m_record.Set(yAt, pt.y);
    return true;
}

bool EnvelopeReplay::MapPoint(size_t xAt, size_t yAt)
{
    if (!m_record.Params().Fits(std::min(xAt, yAt), 2))
        return false;
    POINTS pt { m_record.Params().IntAt(xAt), m_record.Params().IntAt(yAt) };
    MapPoints(&m_window, &m_target, &pt, 1);
    m_record.Set(xAt, pt.x);
    m_record.Set(yAt, pt.y);
    return true;
}

bool EnvelopeReplay::ScaleSize(size_t widthAt, size_t heightAt)
{
    if (!m_record.Params().Fits(std::min(widthAt, heightAt), 2))
        return false;
    POINTS size { m_record.Params().IntAt(widthAt), m_record.Params().IntAt(heightAt) };
    MapSize(&m_window, &m_target, &size, 1);
    m_record.Set(widthAt, size.x);
    m_record.Set(heightAt, size.y);
    return true;
}

bool EnvelopeReplay::MapBox(size_t at)
{
    // bottom, right, top, left
    if (!m_record.Params().Fits(at, 4) || !MapPoint(at + 3, at + 2) || !MapPoint(at + 1, at))
        return false;
    const int bottom = m_record.Params().IntAt(at), right = m_record.Params().IntAt(at + 1);
    const int top = m_record.Params().IntAt(at + 2), left = m_record.Params().IntAt(at + 3);
    if ((right < left) != m_flipX) {
        m_record.Set(at + 1, left);
        m_record.Set(at + 3, right);
    }
    if ((bottom < top) != m_flipY) {
        m_record.Set(at, top);
        m_record.Set(at + 2, bottom);
    }
    return true;
}

int EnvelopeReplay::ScaleWidth(int length) const
{
    int value = length;
    MapDist(gdi::Width(m_window), gdi::Width(m_target), &value, 1);
    return ToShort(value);
}

void EnvelopeReplay::DrawPolyText(int x, int y, const char* text, int length)
{
    // The font selected last, when its slot still holds a font.
    LOGFONTA font {};
    LOGFONTA* fontArg = nullptr;
    if (m_font >= 0 && static_cast<size_t>(m_font) < m_slots) {
        HGDIOBJ object = m_table->objectHandle[m_font];
        if (object && GetObjectType(object) == OBJ_FONT && GetObjectA(object, sizeof font, &font) > 0)
            fontArg = &font;
    }
    DPolyTextOpt options = m_text;
    PolyTextOutA(m_dc, x, y, text, length, fontArg, &options, 0, m_target.right < m_target.left,
        m_target.bottom < m_target.top, nullptr, nullptr);
}

} // namespace metagfx
