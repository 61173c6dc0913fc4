// Handle tables of the GDI object kinds, deletion that waits for the last selection, and the
// stock objects.
#include "ObjectBase.h"

#include "Brush.h"
#include "Palette.h"
#include "Pen.h"

#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace gdi {
namespace {

using kernel::HandleKind;

constexpr HandleKind kObjectKinds[]
    = { HandleKind::Pen, HandleKind::Brush, HandleKind::Font, HandleKind::Bitmap, HandleKind::Region,
          HandleKind::Palette, HandleKind::Metafile, HandleKind::EnhMetafile, HandleKind::ExtPen };

kernel::HandleTable<ObjectBase>* TableFor(HandleKind kind)
{
    // One table per kind; they live as long as the process, like the handles they give out.
    static auto* tables = [] {
        auto* all = new std::array<kernel::HandleTable<ObjectBase>*, std::size(kObjectKinds)>();
        for (size_t i = 0; i < std::size(kObjectKinds); ++i)
            (*all)[i] = new kernel::HandleTable<ObjectBase>(kObjectKinds[i]);
        return all;
    }();
    for (size_t i = 0; i < std::size(kObjectKinds); ++i) {
        if (kObjectKinds[i] == kind)
            return (*tables)[i];
    }
    return nullptr;
}

std::mutex& StockMutex()
{
    static std::mutex mutex;
    return mutex;
}
StockFontFactory g_stockFontFactory = nullptr;

std::unique_ptr<ObjectBase> MakeStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return std::make_unique<Brush>(BS_SOLID, RGB(255, 255, 255), 0);
    case LTGRAY_BRUSH:
        return std::make_unique<Brush>(BS_SOLID, RGB(192, 192, 192), 0);
    case GRAY_BRUSH:
        return std::make_unique<Brush>(BS_SOLID, RGB(128, 128, 128), 0);
    case DKGRAY_BRUSH:
        return std::make_unique<Brush>(BS_SOLID, RGB(64, 64, 64), 0);
    case BLACK_BRUSH:
        return std::make_unique<Brush>(BS_SOLID, RGB(0, 0, 0), 0);
    case NULL_BRUSH:
        return std::make_unique<Brush>(BS_NULL, 0, 0);
    case DC_BRUSH:
        return std::make_unique<Brush>(BS_SOLID, RGB(255, 255, 255), 0);
    case WHITE_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(255, 255, 255), false);
    case BLACK_PEN:
    case DC_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(0, 0, 0), false);
    case NULL_PEN:
        return std::make_unique<Pen>(PS_NULL, 0, 0, false);
    case DEFAULT_PALETTE:
        return std::make_unique<Palette>(DefaultPaletteEntries());
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        return g_stockFontFactory ? g_stockFontFactory(index) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

HGDIOBJ RegisterObject(std::unique_ptr<ObjectBase> object)
{
    if (!object)
        return nullptr;
    kernel::HandleTable<ObjectBase>* table = TableFor(object->Kind());
    if (!table)
        return nullptr;
    ObjectBase* raw = object.get();
    const DWORD value = table->Add(std::move(object));
    if (value == 0)
        return nullptr;
    raw->m_handle = kernel::MakeHandle<HGDIOBJ>(value);
    return raw->m_handle;
}

HGDIOBJ RegisterStockObject(std::unique_ptr<ObjectBase> object)
{
    if (object)
        object->m_stock = true;
    return RegisterObject(std::move(object));
}

ObjectBase* FindObject(HGDIOBJ handle)
{
    const DWORD value = HandleToULong(handle);
    kernel::HandleTable<ObjectBase>* table = TableFor(kernel::KindOfHandle(value));
    return table ? table->Find(value) : nullptr;
}

namespace {

std::vector<DeletionListener*>& Listeners()
{
    static std::vector<DeletionListener*> listeners;
    return listeners;
}

} // namespace

void AddDeletionListener(DeletionListener& listener)
{
    Listeners().push_back(&listener);
}

void RemoveDeletionListener(DeletionListener& listener)
{
    std::erase(Listeners(), &listener);
}

BOOL DestroyObject(HGDIOBJ handle)
{
    ObjectBase* object = FindObject(handle);
    if (!object)
        return FALSE;
    if (object->m_stock)
        return TRUE;
    if (!object->m_deletePending) {
        for (DeletionListener* listener : Listeners())
            listener->ObjectDeleted(*object);
    }
    if (object->m_refs > 0) {
        // Still selected: the handle stays valid until the last DC lets go of it.
        object->m_deletePending = true;
        return TRUE;
    }
    const DWORD value = HandleToULong(handle);
    TableFor(kernel::KindOfHandle(value))->Remove(value);
    return TRUE;
}

ObjectRef::ObjectRef(ObjectBase* object)
    : m_object(object)
{
    if (m_object)
        ++m_object->m_refs;
}

ObjectRef::ObjectRef(const ObjectRef& other)
    : ObjectRef(other.m_object)
{
}

ObjectRef& ObjectRef::operator=(const ObjectRef& other)
{
    if (other.m_object)
        ++other.m_object->m_refs;
    Release();
    m_object = other.m_object;
    return *this;
}

ObjectRef::~ObjectRef()
{
    Release();
}

void ObjectRef::Release()
{
    ObjectBase* object = std::exchange(m_object, nullptr);
    if (object && --object->m_refs == 0 && object->m_deletePending)
        DestroyObject(object->Handle());
}

void SetStockFontFactory(StockFontFactory factory)
{
    std::lock_guard lock(StockMutex());
    g_stockFontFactory = factory;
}

ObjectBase* StockObject(int index)
{
    constexpr int kStockCount = DC_PEN + 1;
    static std::array<ObjectBase*, kStockCount> stock {};
    if (index < 0 || index >= kStockCount)
        return nullptr;
    std::lock_guard lock(StockMutex());
    if (!stock[index]) {
        if (HGDIOBJ handle = RegisterStockObject(MakeStockObject(index)))
            stock[index] = FindObject(handle);
    }
    return stock[index];
}

} // namespace gdi
