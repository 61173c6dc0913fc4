// The base of every GDI object (pens, brushes, fonts, bitmaps, regions, palettes), the handle
// tables behind HGDIOBJ values, references held by device contexts, and stock objects.
#pragma once

#include <win32/GdiTypes.h>
#include <platform/HandleTable.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace gdi {

class ObjectBase {
public:
    explicit ObjectBase(kernel::HandleKind kind)
        : m_kind(kind)
    {
    }
    virtual ~ObjectBase() = default;
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    kernel::HandleKind Kind() const { return m_kind; }
    HGDIOBJ Handle() const { return m_handle; }
    bool IsStock() const { return m_stock; }

    // GetObject: writes at most `cb` bytes of the object's logical record into `buffer` and
    // returns the bytes written; with a null buffer returns the record's size. 0 on failure.
    virtual int GetObjectData(int cb, void* buffer) const = 0;
    // UnrealizeObject: brushes re-align to the brush origin at their next use; others do nothing.
    virtual void Unrealize() { }

private:
    friend HGDIOBJ RegisterObject(std::unique_ptr<ObjectBase> object);
    friend HGDIOBJ RegisterStockObject(std::unique_ptr<ObjectBase> object);
    friend BOOL DestroyObject(HGDIOBJ handle);
    friend class ObjectRef;

    kernel::HandleKind m_kind;
    HGDIOBJ m_handle = nullptr;
    bool m_stock = false;
    int m_refs = 0; // selections in device contexts and their saved states
    bool m_deletePending = false; // DeleteObject came while selected: delete at the last release
};

// GetObjectData's answer from a logical record the object fills in: the record's size for a
// null buffer, else as much of its first `size` bytes as `cb` (never negative) allows, copied.
template <class Record>
int CopyObjectRecord(const Record& record, int cb, void* buffer, int size = sizeof(Record))
{
    if (!buffer)
        return size;
    const int n = std::min(cb, size);
    std::memcpy(buffer, &record, static_cast<size_t>(n));
    return n;
}

// Gives the object a handle from the table of its kind; null when the table is full.
HGDIOBJ RegisterObject(std::unique_ptr<ObjectBase> object);
// As RegisterObject, for an object that DeleteObject never deletes.
HGDIOBJ RegisterStockObject(std::unique_ptr<ObjectBase> object);
// The live object behind a handle of any GDI kind (not device contexts), or null.
ObjectBase* FindObject(HGDIOBJ handle);
// DeleteObject: stock objects stay; an object still selected somewhere goes when released.
BOOL DestroyObject(HGDIOBJ handle);

// The live object behind a handle when it has the given kind and type, else null.
template <class T>
T* FindObjectAs(HGDIOBJ handle, kernel::HandleKind kind)
{
    ObjectBase* object = FindObject(handle);
    return object && object->Kind() == kind ? static_cast<T*>(object) : nullptr;
}

// A device context's hold on a selected object: keeps it alive while selected, also in saved
// states. Copies count as further holds.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(ObjectBase* object);
    ObjectRef(const ObjectRef& other);
    ObjectRef& operator=(const ObjectRef& other);
    ~ObjectRef();

    ObjectBase* Get() const { return m_object; }
    HGDIOBJ Handle() const { return m_object ? m_object->Handle() : nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void Release();
    ObjectBase* m_object = nullptr;
};

// Recording devices keep the objects they have written in a table of their own and write down
// their deletion: they listen for DeleteObject on any object while they are alive.
class DeletionListener {
public:
    virtual void ObjectDeleted(const ObjectBase& object) = 0;

protected:
    ~DeletionListener() = default;
};
void AddDeletionListener(DeletionListener& listener);
void RemoveDeletionListener(DeletionListener& listener);

// Stock fonts come from the font engine, which registers its factory when the library loads.
// The factory returns a new font object for SYSTEM_FONT … DEFAULT_GUI_FONT, or null.
using StockFontFactory = std::unique_ptr<ObjectBase> (*)(int stockIndex);
void SetStockFontFactory(StockFontFactory factory);

// GetStockObject without the handle cast; null for an unknown index.
ObjectBase* StockObject(int index);

} // namespace gdi
