// Owners for drawing code: GDI objects deleted and DC selections and states given back at the
// end of a scope, on every path out of it.
#pragma once

#include <pravane/kernel/Guards.h>
#include <win32/GdiDC.h>
#include <win32/GdiObjects.h>

#include <type_traits>

namespace gdi {

template <class Handle>
struct DeleteGdiObject {
    void operator()(Handle handle) const noexcept
    {
        if constexpr (std::is_same_v<Handle, HDC>)
            DeleteDC(handle);
        else
            DeleteObject(handle);
    }
};

// Owns a GDI object made by a Create* call (pen, brush, font, bitmap, region, palette) and
// deletes it with DeleteObject; a DC made by CreateDCA or CreateCompatibleDC is deleted with
// DeleteDC. Move-only: Detach() hands the object to a caller that deletes it.
template <class Handle>
using GdiObject = kernel::UniqueHandle<Handle, DeleteGdiObject<Handle>>;

// Selects an object into a DC for the scope, then selects back the object it replaced, so the
// DC is left as it was found and never holds an object the caller goes on to delete. Objects of
// the same kind selected meanwhile are replaced too. A null object, or one the DC refuses,
// leaves nothing to give back. Regions are not selected but copied into the clip: use
// SelectClipRgn or ScopedSaveDC for them.
class ScopedSelect {
public:
    ScopedSelect(HDC hdc, HGDIOBJ object) noexcept
        : m_hdc(hdc)
        , m_previous(object ? SelectObject(hdc, object) : nullptr)
    {
    }
    template <class Handle>
    ScopedSelect(HDC hdc, const GdiObject<Handle>& object) noexcept
        : ScopedSelect(hdc, object.Get())
    {
    }
    ScopedSelect(HDC hdc, HRGN region) = delete;
    // The owner would delete the object at the end of the statement, while it is selected.
    template <class Handle>
    ScopedSelect(HDC hdc, GdiObject<Handle>&& object) = delete;
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect()
    {
        if (m_previous)
            SelectObject(m_hdc, m_previous);
    }

    // The object that was selected before; null when nothing was selected here.
    HGDIOBJ Previous() const noexcept { return m_previous; }

private:
    HDC m_hdc;
    HGDIOBJ m_previous;
};

// Saves a DC's state for the scope (SaveDC) and restores that state at its end, dropping any
// state saved after it. Mapping, clipping, colours and selected objects all come back.
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC hdc) noexcept
        : m_hdc(hdc)
        , m_saved(SaveDC(hdc))
    {
    }
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;
    ~ScopedSaveDC()
    {
        if (m_saved)
            RestoreDC(m_hdc, m_saved);
    }

    // Whether the state was saved (SaveDC fails on a bad DC).
    explicit operator bool() const noexcept { return m_saved != 0; }

private:
    HDC m_hdc;
    int m_saved;
};

} // namespace gdi
