// The owner of one reference to a COM object, and the interface ids that name each interface
// type for QueryInterface.
#pragma once

#include <win32/Unknwn.h>

#include <cstddef>
#include <type_traits>
#include <utility>

namespace ole {

// The id of an interface type: each interface's header specialises this beside its declaration.
template <class T>
struct InterfaceId;

template <>
struct InterfaceId<IUnknown> {
    static constexpr const IID& value = IID_IUnknown;
};
template <>
struct InterfaceId<IDispatch> {
    static constexpr const IID& value = IID_IDispatch;
};
template <>
struct InterfaceId<IClassFactory> {
    static constexpr const IID& value = IID_IClassFactory;
};

template <class T>
constexpr const IID& IidOf()
{
    return InterfaceId<T>::value;
}

// Holds one reference: copies add one, moves hand it on, destruction releases it.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }
    // Shares an object the caller holds: takes a reference of its own.
    explicit ComPtr(T* p)
        : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& other)
        : ComPtr(other.m_p)
    {
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> ComPtr(const ComPtr<U>& other)
        : ComPtr(other.Get())
    {
    }
    ComPtr(ComPtr&& other) noexcept
        : m_p(other.Detach())
    {
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> ComPtr(ComPtr<U>&& other)
    noexcept
        : m_p(other.Detach())
    {
    }
    ~ComPtr() { Reset(); }

    // Copy and move assignment both; the old object is released after the new one is held, so
    // assigning a pointer to itself keeps the object.
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Takes over a reference the caller owns (a new object's first one), adding none.
    void Attach(T* p)
    {
        Reset();
        m_p = p;
    }
    // Hands the reference to the caller, who must release it.
    [[nodiscard]] T* Detach() { return std::exchange(m_p, nullptr); }
    void Reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }

    // The slot an out-parameter fills: whatever was held is released first, so that
    // `QueryInterface(iid, reinterpret_cast<void**>(&p))` leaks nothing.
    T** operator&()
    {
        Reset();
        return &m_p;
    }

    // The same object through the interface U; null when the object does not offer it.
    template <class U>
    ComPtr<U> As() const
    {
        ComPtr<U> result;
        if (m_p)
            m_p->QueryInterface(IidOf<U>(), reinterpret_cast<void**>(&result));
        return result;
    }

private:
    T* m_p = nullptr;
};

} // namespace ole
