// IUnknown from an interface table: an object lists the interfaces it offers and gets reference
// counting and QueryInterface for them.
#pragma once

#include <pravane/ole/ComPtr.h>

#include <atomic>
#include <utility>

namespace ole {

// The base of an object offering Interfaces (each deriving from IUnknown), which the object's
// class implements. QueryInterface answers IUnknown, always through the first interface so
// that an object has one identity, and each listed interface; anything else gets
// E_NOINTERFACE and a null out-pointer. The object deletes itself on its last Release.
// Objects are made by MakeObject, which hands over their first reference.
template <class First, class... Others>
class ComObject : public First, public Others... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = riid == IID_IUnknown ? static_cast<IUnknown*>(static_cast<First*>(this)) : Find(riid);
        if (!*ppvObject)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Both answer the count left, for tests to read.
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // The first reference is the maker's.
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    void* Find(REFIID riid)
    {
        void* found = nullptr;
        const auto match = [&]<class Interface>(Interface* offered) {
            if (!found && riid == IidOf<Interface>())
                found = offered;
        };
        match(static_cast<First*>(this));
        (match(static_cast<Others*>(this)), ...);
        return found;
    }

    std::atomic<ULONG> m_references { 1 };
};

// A new object, its first reference held by the result.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args)
{
    ComPtr<T> object;
    object.Attach(new T(std::forward<Args>(args)...));
    return object;
}

} // namespace ole
