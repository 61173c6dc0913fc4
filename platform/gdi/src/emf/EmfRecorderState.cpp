// The enhanced metafile recorder's object table, the state calls it writes down, the bounds it
// keeps and the metafile it finishes.
#include "EmfRecorder.h"

#include "Brush.h"
#include "DeviceContext.h"
#include "FontObject.h"
#include "LogFontFields.h"
#include "MetafileBitmaps.h"
#include "Palette.h"
#include "Pen.h"

#include <win32/CodePages.h>
#include <win32/Strings.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace gdi {
namespace {

// The highest stock object index.
constexpr int kLastStockObject = 19;
constexpr int kMicrometresPerInch = 25400;

std::optional<uint32_t> StockIndex(const ObjectBase& object)
{
    for (int i = 0; i <= kLastStockObject; ++i) {
        if (StockObject(i) == &object)
            return ENHMETA_STOCK_OBJECT | static_cast<uint32_t>(i);
    }
    return std::nullopt;
}

// The font as its wide logical form: five values, eight flag bytes, a 32-unit face.
void WriteFont(emf::RecordWriter& out, uint32_t slot, const LOGFONTA& font)
{
    out.Begin(EMR_EXTCREATEFONTINDIRECTW);
    out.UInt(slot);
    for (LONG v : LogFontNumbers(font))
        out.Int(v);
    out.Bytes(LogFontBytes(font));
    WCHAR face[LF_FACESIZE] {};
    const int length = static_cast<int>(strnlen(font.lfFaceName, sizeof font.lfFaceName));
    MultiByteToWideChar(CP_ACP, 0, font.lfFaceName, length, face, LF_FACESIZE - 1);
    out.Bytes({ reinterpret_cast<const uint8_t*>(face), sizeof face });
    out.End();
}

// Pattern brushes carry their pattern as a picture: a monochrome one as a 1-bit picture, which
// takes the text and background colours where it is drawn, others as 24-bit pictures.
void WriteBrush(emf::RecordWriter& out, uint32_t slot, const Brush& brush)
{
    const LONG width = brush.PatternWidth();
    const LONG height = brush.PatternHeight();
    if (brush.IsMonochromePattern()) {
        emf::WritePatternBrush(
            out, slot, PackDib1(brush.Pattern(), width, height), kPackedDib1HeaderBytes, true);
    } else {
        emf::WritePatternBrush(
            out, slot, PackDib24(brush.Pattern(), width, height), kPackedDib24HeaderBytes, false);
    }
}

// The logical palette: its slot, version, count and entries.
void WritePalette(emf::RecordWriter& out, uint32_t slot, const Palette& palette)
{
    const auto& entries = palette.Entries();
    const size_t count = std::min<size_t>(entries.size(), 0xFFFF);
    out.Begin(EMR_CREATEPALETTE);
    out.UInt(slot);
    out.UInt(0x0300 | static_cast<uint32_t>(count) << 16);
    for (size_t i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        const uint8_t bytes[4] = { e.peRed, e.peGreen, e.peBlue, e.peFlags };
        out.Bytes(bytes);
    }
    out.End();
}

bool WriteCreateObject(emf::RecordWriter& out, uint32_t slot, const ObjectBase& object)
{
    switch (object.Kind()) {
    case kernel::HandleKind::Pen:
    case kernel::HandleKind::ExtPen: {
        const auto& pen = static_cast<const Pen&>(object);
        if (!pen.UserStyle().empty()) {
            // No pattern picture (its offsets and sizes 0), then the extended pen: style, width,
            // brush style, colour, hatch, and the user style's lengths.
            out.Begin(EMR_EXTCREATEPEN);
            for (uint32_t v : { slot, 0u, 0u, 0u, 0u, static_cast<uint32_t>(pen.FullStyle()),
                     static_cast<uint32_t>(pen.Width()), uint32_t(BS_SOLID),
                     static_cast<uint32_t>(pen.Color()), 0u, static_cast<uint32_t>(pen.UserStyle().size()) })
                out.UInt(v);
            for (DWORD length : pen.UserStyle())
                out.UInt(length);
            out.End();
            return true;
        }
        out.Record(EMR_CREATEPEN,
            { static_cast<int32_t>(slot), static_cast<int32_t>(pen.FullStyle()), pen.Width(), 0,
                static_cast<int32_t>(pen.Color()) });
        return true;
    }
    case kernel::HandleKind::Brush: {
        const auto& brush = static_cast<const Brush&>(object);
        if (!brush.Pattern().empty()) {
            WriteBrush(out, slot, brush);
            return true;
        }
        out.Record(EMR_CREATEBRUSHINDIRECT,
            { static_cast<int32_t>(slot), static_cast<int32_t>(brush.Style()),
                static_cast<int32_t>(brush.Color()), static_cast<int32_t>(brush.Hatch()) });
        return true;
    }
    case kernel::HandleKind::Palette:
        WritePalette(out, slot, static_cast<const Palette&>(object));
        return true;
    case kernel::HandleKind::Font:
        WriteFont(out, slot, static_cast<const Font&>(object).LogFont());
        return true;
    default:
        return false;
    }
}

} // namespace

EmfRecorder::EmfRecorder(std::string fileName, std::optional<RECT> frame, std::u16string description)
    : m_fileName(std::move(fileName))
    , m_frame(frame)
    , m_description(std::move(description))
{
    AddDeletionListener(*this);
}

EmfRecorder::~EmfRecorder()
{
    RemoveDeletionListener(*this);
}

SIZE EmfRecorder::Micrometres() const
{
    const DeviceMetrics device = Metrics();
    return { MulDiv(device.widthPixels, kMicrometresPerInch, Caps().dpiX),
        MulDiv(device.heightPixels, kMicrometresPerInch, Caps().dpiY) };
}

std::vector<uint8_t> EmfRecorder::Finish()
{
    const DeviceMetrics device = Metrics();
    const SIZE micrometres = Micrometres();
    const RECT bounds = m_bounds.value_or(RECT { 0, 0, 0, 0 });
    // Without a frame from the caller, the frame is the bounds in 0.01 mm, taken wide and held
    // within 32 bits, since far drawing (huge text, say) gives bounds far out.
    const auto hundredths = [](LONG pixels, LONG micrometresOfDevice, LONG devicePixels) {
        return static_cast<LONG>(
            std::clamp<int64_t>(int64_t(pixels) * micrometresOfDevice / (int64_t(devicePixels) * 10),
                std::numeric_limits<LONG>::min() + 1, std::numeric_limits<LONG>::max()));
    };
    const RECT frame = m_frame.value_or(RECT { hundredths(bounds.left, micrometres.cx, device.widthPixels),
        hundredths(bounds.top, micrometres.cy, device.heightPixels),
        hundredths(bounds.right, micrometres.cx, device.widthPixels),
        hundredths(bounds.bottom, micrometres.cy, device.heightPixels) });
    return m_out.Finish(emf::HeaderFields {
        .bounds = { bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1 },
        .frame = { frame.left, frame.top, m_frame ? frame.right : frame.right - 1,
            m_frame ? frame.bottom : frame.bottom - 1 },
        .devicePixels = { device.widthPixels, device.heightPixels },
        .deviceMillimeters = { device.widthMM, device.heightMM },
        .deviceMicrometers = micrometres,
        .handles = static_cast<uint16_t>(m_used.size() + 1),
        .description = m_description,
    });
}

void EmfRecorder::WriteComment(std::span<const uint8_t> data)
{
    m_out.Begin(EMR_GDICOMMENT);
    m_out.UInt(static_cast<uint32_t>(data.size()));
    m_out.Bytes(data);
    m_out.End();
}

void EmfRecorder::Include(const DeviceContext& dc, const RECT& logical)
{
    IncludeDevice(Normalized(dc.Map().ToDeviceRect(Normalized(logical))));
}

void EmfRecorder::IncludeDevice(const RECT& box)
{
    if (IsEmpty(box))
        return;
    if (!m_bounds) {
        m_bounds = box;
        return;
    }
    m_bounds = RECT { std::min(m_bounds->left, box.left), std::min(m_bounds->top, box.top),
        std::max(m_bounds->right, box.right), std::max(m_bounds->bottom, box.bottom) };
}

void EmfRecorder::IncludePoints(const DeviceContext& dc, std::span<const POINT> points)
{
    if (points.empty())
        return;
    RECT box { points[0].x, points[0].y, points[0].x, points[0].y };
    for (const POINT& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    Include(dc, { box.left, box.top, box.right + 1, box.bottom + 1 });
}

std::optional<uint32_t> EmfRecorder::TakeSlot()
{
    for (size_t i = 0; i < m_used.size(); ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<uint32_t>(i + 1);
        }
    }
    if (m_used.size() >= std::numeric_limits<uint16_t>::max() - 1)
        return std::nullopt;
    m_used.push_back(true);
    return static_cast<uint32_t>(m_used.size());
}

void EmfRecorder::FreeSlot(uint32_t slot)
{
    m_out.Record(EMR_DELETEOBJECT, { static_cast<int32_t>(slot) });
    m_used[slot - 1] = false;
}

std::optional<uint32_t> EmfRecorder::IndexOf(const ObjectBase& object)
{
    if (object.IsStock())
        return StockIndex(object);
    if (auto found = m_slots.find(&object); found != m_slots.end())
        return found->second;
    const std::optional<uint32_t> slot = TakeSlot();
    if (!slot)
        return std::nullopt;
    if (!WriteCreateObject(m_out, *slot, object)) {
        m_used[*slot - 1] = false;
        return std::nullopt;
    }
    m_slots.emplace(&object, *slot);
    return slot;
}

void EmfRecorder::ObjectDeleted(const ObjectBase& object)
{
    auto found = m_slots.find(&object);
    if (found == m_slots.end())
        return;
    FreeSlot(found->second);
    m_slots.erase(found);
}

void EmfRecorder::StateChanged(DeviceContext& dc, const StateChange& change)
{
    const auto& a = change.args;
    switch (change.call) {
    case StateCall::SaveDC:
        m_out.Record(EMR_SAVEDC, {});
        break;
    case StateCall::RestoreDC:
        m_out.Record(EMR_RESTOREDC, { a[0] });
        break;
    case StateCall::TextColor:
        m_out.Record(EMR_SETTEXTCOLOR, { a[0] });
        break;
    case StateCall::BkColor:
        m_out.Record(EMR_SETBKCOLOR, { a[0] });
        break;
    case StateCall::BkMode:
        m_out.Record(EMR_SETBKMODE, { a[0] });
        break;
    case StateCall::TextAlign:
        m_out.Record(EMR_SETTEXTALIGN, { a[0] });
        break;
    // The form has no record for these: text records carry the advances they give.
    case StateCall::TextCharacterExtra:
    case StateCall::TextJustification:
        break;
    case StateCall::MapperFlags:
        m_out.Record(EMR_SETMAPPERFLAGS, { a[0] });
        break;
    case StateCall::Rop2:
        m_out.Record(EMR_SETROP2, { a[0] });
        break;
    case StateCall::PolyFillMode:
        m_out.Record(EMR_SETPOLYFILLMODE, { a[0] });
        break;
    case StateCall::StretchBltMode:
        m_out.Record(EMR_SETSTRETCHBLTMODE, { a[0] });
        break;
    case StateCall::ArcDirection:
        m_out.Record(EMR_SETARCDIRECTION, { a[0] });
        break;
    case StateCall::MapMode:
        m_out.Record(EMR_SETMAPMODE, { a[0] });
        break;
    case StateCall::WindowOrg:
        m_out.Record(EMR_SETWINDOWORGEX, { a[0], a[1] });
        break;
    case StateCall::WindowExt:
        m_out.Record(EMR_SETWINDOWEXTEX, { a[0], a[1] });
        break;
    case StateCall::ViewportOrg:
        m_out.Record(EMR_SETVIEWPORTORGEX, { a[0], a[1] });
        break;
    case StateCall::ViewportExt:
        m_out.Record(EMR_SETVIEWPORTEXTEX, { a[0], a[1] });
        break;
    // The form has no offset records: the origin the offset leaves is written.
    case StateCall::OffsetWindowOrg: {
        const POINT org = dc.Map().windowOrg;
        m_out.Record(EMR_SETWINDOWORGEX, { org.x, org.y });
        break;
    }
    case StateCall::OffsetViewportOrg: {
        const POINT org = dc.Map().viewportOrg;
        m_out.Record(EMR_SETVIEWPORTORGEX, { org.x, org.y });
        break;
    }
    case StateCall::ScaleWindowExt:
        m_out.Record(EMR_SCALEWINDOWEXTEX, { a[0], a[1], a[2], a[3] });
        break;
    case StateCall::ScaleViewportExt:
        m_out.Record(EMR_SCALEVIEWPORTEXTEX, { a[0], a[1], a[2], a[3] });
        break;
    case StateCall::MoveTo:
        m_out.Record(EMR_MOVETOEX, { a[0], a[1] });
        break;
    case StateCall::IntersectClipRect:
        m_out.Record(EMR_INTERSECTCLIPRECT, { a[0], a[1], a[2], a[3] });
        break;
    case StateCall::ExcludeClipRect:
        m_out.Record(EMR_EXCLUDECLIPRECT, { a[0], a[1], a[2], a[3] });
        break;
    case StateCall::OffsetClipRgn:
        m_out.Record(EMR_OFFSETCLIPRGN, { a[0], a[1] });
        break;
    case StateCall::ClipRegion: {
        // The resulting clip, in device units as the call gives regions; none at all is a copy
        // of no region.
        const auto& clip = dc.State().clip;
        m_out.Begin(EMR_EXTSELECTCLIPRGN);
        if (!clip) {
            m_out.UInt(0);
            m_out.UInt(RGN_COPY);
        } else {
            m_out.UInt(emf::RegionDataBytes(*clip));
            m_out.UInt(RGN_COPY);
            emf::AppendRegionData(m_out, *clip);
        }
        m_out.End();
        break;
    }
    case StateCall::SelectObject:
        if (auto index = IndexOf(*change.object)) {
            const bool palette = change.object->Kind() == kernel::HandleKind::Palette;
            m_out.Record(palette ? EMR_SELECTPALETTE : EMR_SELECTOBJECT, { static_cast<int32_t>(*index) });
        }
        break;
    case StateCall::RealizePalette:
        m_out.Record(EMR_REALIZEPALETTE, {});
        break;
    case StateCall::WorldTransform:
        m_out.Begin(EMR_SETWORLDTRANSFORM);
        m_out.Xform(change.xform);
        m_out.End();
        break;
    case StateCall::ModifyWorldTransform:
        m_out.Begin(EMR_MODIFYWORLDTRANSFORM);
        m_out.Xform(change.xform);
        m_out.UInt(static_cast<uint32_t>(a[0]));
        m_out.End();
        break;
    }
}

} // namespace gdi
