// The Windows metafile recorder's object table and the state calls it writes down.
#include "WmfRecorder.h"

#include "DeviceContext.h"
#include "WmfObjects.h"

#include <algorithm>
#include <limits>

namespace gdi {

using namespace wmf;

WmfRecorder::WmfRecorder(std::string fileName)
    : m_fileName(std::move(fileName))
{
    AddDeletionListener(*this);
}

WmfRecorder::~WmfRecorder()
{
    RemoveDeletionListener(*this);
}

std::vector<uint8_t> WmfRecorder::Finish(uint16_t type)
{
    return m_out.Finish(type, static_cast<uint16_t>(m_used.size()));
}

std::optional<uint16_t> WmfRecorder::TakeSlot()
{
    for (size_t i = 0; i < m_used.size(); ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<uint16_t>(i);
        }
    }
    if (m_used.size() >= std::numeric_limits<uint16_t>::max())
        return std::nullopt;
    m_used.push_back(true);
    return static_cast<uint16_t>(m_used.size() - 1);
}

void WmfRecorder::FreeSlot(uint16_t slot)
{
    m_out.SlotRecord(META_DELETEOBJECT, slot);
    m_used[slot] = false;
}

std::optional<uint16_t> WmfRecorder::SlotOf(const ObjectBase& object)
{
    if (auto found = m_slots.find(&object); found != m_slots.end())
        return found->second;
    // The slot a create record fills is the lowest free one when it is played.
    const std::optional<uint16_t> slot = TakeSlot();
    if (!slot)
        return std::nullopt;
    if (!WriteCreateObject(m_out, object)) {
        m_used[*slot] = false;
        return std::nullopt;
    }
    m_slots.emplace(&object, *slot);
    return slot;
}

void WmfRecorder::ObjectDeleted(const ObjectBase& object)
{
    auto found = m_slots.find(&object);
    if (found == m_slots.end())
        return;
    FreeSlot(found->second);
    m_slots.erase(found);
}

std::optional<uint16_t> WmfRecorder::RegionSlot(const Region& region)
{
    const std::optional<uint16_t> slot = TakeSlot();
    if (slot)
        WriteCreateRegion(m_out, region);
    return slot;
}

void WmfRecorder::StateChanged(DeviceContext& dc, const StateChange& change)
{
    const auto& a = change.args;
    switch (change.call) {
    case StateCall::SaveDC:
        m_out.Record(META_SAVEDC, {});
        break;
    case StateCall::RestoreDC:
        m_out.Record(META_RESTOREDC, { a[0] });
        break;
    case StateCall::TextColor:
        m_out.Begin(META_SETTEXTCOLOR);
        m_out.DWord(static_cast<uint32_t>(a[0]));
        m_out.End();
        break;
    case StateCall::BkColor:
        m_out.Begin(META_SETBKCOLOR);
        m_out.DWord(static_cast<uint32_t>(a[0]));
        m_out.End();
        break;
    case StateCall::BkMode:
        m_out.Record(META_SETBKMODE, { a[0] });
        break;
    case StateCall::TextAlign:
        m_out.Begin(META_SETTEXTALIGN);
        m_out.UWord(static_cast<uint16_t>(a[0]));
        m_out.End();
        break;
    case StateCall::TextCharacterExtra:
        m_out.Record(META_SETTEXTCHAREXTRA, { a[0] });
        break;
    case StateCall::TextJustification: // break count, then extra
        m_out.Record(META_SETTEXTJUSTIFICATION, { a[1], a[0] });
        break;
    case StateCall::MapperFlags:
        m_out.Begin(META_SETMAPPERFLAGS);
        m_out.DWord(static_cast<uint32_t>(a[0]));
        m_out.End();
        break;
    case StateCall::Rop2:
        m_out.Record(META_SETROP2, { a[0] });
        break;
    case StateCall::PolyFillMode:
        m_out.Record(META_SETPOLYFILLMODE, { a[0] });
        break;
    case StateCall::StretchBltMode:
        m_out.Record(META_SETSTRETCHBLTMODE, { a[0] });
        break;
    case StateCall::ArcDirection: // the form has no record for it: arcs go counterclockwise
        break;
    case StateCall::MapMode:
        m_out.Record(META_SETMAPMODE, { a[0] });
        break;
    case StateCall::WindowOrg:
        m_out.Record(META_SETWINDOWORG, { a[1], a[0] });
        break;
    case StateCall::WindowExt:
        m_out.Record(META_SETWINDOWEXT, { a[1], a[0] });
        break;
    case StateCall::ViewportOrg:
        m_out.Record(META_SETVIEWPORTORG, { a[1], a[0] });
        break;
    case StateCall::ViewportExt:
        m_out.Record(META_SETVIEWPORTEXT, { a[1], a[0] });
        break;
    case StateCall::OffsetWindowOrg:
        m_out.Record(META_OFFSETWINDOWORG, { a[1], a[0] });
        break;
    case StateCall::OffsetViewportOrg:
        m_out.Record(META_OFFSETVIEWPORTORG, { a[1], a[0] });
        break;
    case StateCall::ScaleWindowExt: // y denominator, y numerator, x denominator, x numerator
        m_out.Record(META_SCALEWINDOWEXT, { a[3], a[2], a[1], a[0] });
        break;
    case StateCall::ScaleViewportExt:
        m_out.Record(META_SCALEVIEWPORTEXT, { a[3], a[2], a[1], a[0] });
        break;
    case StateCall::MoveTo:
        m_out.Record(META_MOVETO, { a[1], a[0] });
        break;
    case StateCall::IntersectClipRect:
        m_out.Record(META_INTERSECTCLIPRECT, { a[3], a[2], a[1], a[0] });
        break;
    case StateCall::ExcludeClipRect:
        m_out.Record(META_EXCLUDECLIPRECT, { a[3], a[2], a[1], a[0] });
        break;
    case StateCall::OffsetClipRgn:
        m_out.Record(META_OFFSETCLIPRGN, { a[1], a[0] });
        break;
    case StateCall::ClipRegion: {
        // The resulting clip, in device units as the call gives regions; no clip at all is a
        // region over the whole 16-bit plane, which every reader can select.
        const auto& clip = dc.State().clip;
        const Region everything({ std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::min(),
            std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::max() });
        if (auto slot = RegionSlot(clip ? *clip : everything)) {
            m_out.SlotRecord(META_SELECTCLIPREGION, *slot);
            FreeSlot(*slot);
        }
        break;
    }
    case StateCall::SelectObject:
        if (auto slot = SlotOf(*change.object)) {
            const bool palette = change.object->Kind() == kernel::HandleKind::Palette;
            m_out.SlotRecord(palette ? META_SELECTPALETTE : META_SELECTOBJECT, *slot);
        }
        break;
    case StateCall::RealizePalette:
        m_out.Record(META_REALIZEPALETTE, {});
        break;
    // A Windows metafile DC stays in the compatible mode, so these never come.
    case StateCall::WorldTransform:
    case StateCall::ModifyWorldTransform:
        break;
    }
}

} // namespace gdi
