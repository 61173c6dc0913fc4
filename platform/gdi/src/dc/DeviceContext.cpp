// Device contexts: handle table, selected objects and saved states.
#include "DeviceContext.h"

#include "EmfPaths.h"
#include "EmfPlacement.h"

#include "Bitmap.h"
#include "Brush.h"
#include "Palette.h"
#include "Pen.h"

#include <win32/GdiDC.h>

#include <atomic>
#include <cstdint>

namespace gdi {
namespace {

kernel::HandleTable<DeviceContext>& Table()
{
    static auto* table = new kernel::HandleTable<DeviceContext>(kernel::HandleKind::DeviceContext);
    return *table;
}

// Counts the DCs taken out of the table, so that a thread's last look-up stays good until one is.
std::atomic<uint64_t> g_unregistered { 0 };

// The DC a thread last found: text is measured word after word on one DC, and each call finds
// it by its handle.
struct LastFound {
    uint64_t unregistered = 0;
    HDC handle = nullptr;
    DeviceContext* dc = nullptr;
};
thread_local LastFound t_lastFound;

} // namespace

DeviceContext::DeviceContext(DCKind kind, std::unique_ptr<Device> device)
    : m_kind(kind)
    , m_device(std::move(device))
{
    m_state.pen = ObjectRef(StockObject(BLACK_PEN));
    m_state.brush = ObjectRef(StockObject(WHITE_BRUSH));
    m_state.palette = ObjectRef(StockObject(DEFAULT_PALETTE));
    m_state.font = ObjectRef(StockObject(SYSTEM_FONT));
    if (kind == DCKind::Memory) {
        // A new memory DC holds a 1×1 monochrome bitmap until another is selected.
        static ObjectBase* defaultBitmap = [] {
            HGDIOBJ h = RegisterStockObject(Bitmap::CreateDevice(1, 1, 1));
            return FindObject(h);
        }();
        m_state.bitmap = ObjectRef(defaultBitmap);
    }
}

emf::Path& DeviceContext::MetafilePath()
{
    if (!m_metafilePath)
        m_metafilePath = std::make_unique<emf::Path>();
    return *m_metafilePath;
}

std::unique_ptr<emf::Placement> DeviceContext::SwapMetafilePlacement(
    std::unique_ptr<emf::Placement> placement)
{
    m_metafilePlacement.swap(placement);
    return placement;
}

DeviceContext::~DeviceContext()
{
    // Bitmaps remember the DC they are selected in; let go of them, also in saved states.
    auto release = [this](const DCState& s) {
        if (auto* b = static_cast<Bitmap*>(s.bitmap.Get()); b && b->SelectedIn() == this)
            b->SetSelectedIn(nullptr);
    };
    release(m_state);
    for (const DCState& s : m_saved)
        release(s);
}

DeviceContext* DeviceContext::FromHandle(HDC hdc)
{
    // No DC has left the table since the last look-up, so the DC found then is still the one.
    const uint64_t unregistered = g_unregistered.load(std::memory_order_acquire);
    LastFound& last = t_lastFound;
    if (hdc && last.handle == hdc && last.unregistered == unregistered)
        return last.dc;
    DeviceContext* dc = Table().Find(HandleToULong(hdc));
    if (dc)
        last = { unregistered, hdc, dc };
    return dc;
}

HDC CreateDeviceContext(DCKind kind, std::unique_ptr<Device> device)
{
    auto dc = std::make_unique<DeviceContext>(kind, std::move(device));
    DeviceContext* raw = dc.get();
    const DWORD value = Table().Add(std::move(dc));
    if (value == 0)
        return nullptr;
    raw->m_handle = kernel::MakeHandle<HDC>(value);
    return raw->m_handle;
}

std::unique_ptr<DeviceContext> DeviceContext::Unregister(HDC hdc)
{
    std::unique_ptr<DeviceContext> dc = Table().Remove(HandleToULong(hdc));
    if (dc)
        g_unregistered.fetch_add(1, std::memory_order_acq_rel);
    return dc;
}

int DeviceContext::Save()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int savedDC)
{
    const int depth = static_cast<int>(m_saved.size());
    // Negative values count back from the most recent save.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth)
        return false;
    Bitmap* before = SelectedBitmap();
    m_state = m_saved[level - 1];
    m_saved.resize(level - 1);
    if (Bitmap* after = SelectedBitmap(); after != before) {
        if (before && before->SelectedIn() == this)
            before->SetSelectedIn(nullptr);
        if (after)
            after->SetSelectedIn(this);
    }
    ClipChanged();
    return true;
}

Pen& DeviceContext::SelectedPen() const
{
    return *static_cast<Pen*>(m_state.pen.Get());
}
Brush& DeviceContext::SelectedBrush() const
{
    return *static_cast<Brush*>(m_state.brush.Get());
}
Bitmap* DeviceContext::SelectedBitmap() const
{
    return static_cast<Bitmap*>(m_state.bitmap.Get());
}
Palette& DeviceContext::SelectedPalette() const
{
    return *static_cast<Palette*>(m_state.palette.Get());
}

HGDIOBJ DeviceContext::Select(ObjectBase& object)
{
    using kernel::HandleKind;
    ObjectRef* slot = nullptr;
    switch (object.Kind()) {
    case HandleKind::Pen:
    case HandleKind::ExtPen:
        slot = &m_state.pen;
        break;
    case HandleKind::Brush:
        slot = &m_state.brush;
        break;
    case HandleKind::Font:
        slot = &m_state.font;
        break;
    case HandleKind::Palette:
        slot = &m_state.palette;
        break;
    case HandleKind::Bitmap: {
        // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time.
        auto& bitmap = static_cast<Bitmap&>(object);
        if (m_kind != DCKind::Memory || (bitmap.SelectedIn() && bitmap.SelectedIn() != this))
            return nullptr;
        if (Bitmap* old = SelectedBitmap(); old && old != &bitmap && old->SelectedIn() == this)
            old->SetSelectedIn(nullptr);
        bitmap.SetSelectedIn(this);
        slot = &m_state.bitmap;
        ClipChanged();
        break;
    }
    default:
        return nullptr;
    }
    const HGDIOBJ previous = slot->Handle();
    *slot = ObjectRef(&object);
    return previous;
}

bool RestoreForRecord(HDC hdc, int savedDC)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return false;
    const int level = savedDC < 0 ? dc->SavedDepth() + 1 + savedDC : savedDC;
    return level > dc->PlaybackFloor() && RestoreDC(hdc, savedDC);
}

} // namespace gdi
