// A metafile's bytes in a global memory buffer, and the conversions between the two kinds.
#include "MetafileBits.h"

#include <win32/GdiEnhMetafiles.h>

#include <vector>

namespace metagfx {

// Copies a metafile's bytes out of GDI into locked global memory, and converts Windows metafiles
// to enhanced ones and back. The factories find the size first and hand Take a filler; Take
// allocates, locks, fills and records the outcome. A size of 0 or a filler that returns false
// gives NoBits, a failed allocation or lock NoMemory, so a caller checks the outcome before it
// uses Bytes.
template <class Fill>
MetafileBits MetafileBits::Take(UINT size, Fill fill)
{
    MetafileBits bits;
    if (size == 0)
        return bits;
    bits.m_outcome = Outcome::NoMemory;
    bits.m_block.Reset(GlobalAlloc(GMEM_MOVEABLE, size));
    bits.m_locked = bits.m_block ? GlobalLock(bits.m_block.Get()) : nullptr;
    if (!bits.m_locked)
        return bits;
    bits.m_bytes = { static_cast<std::byte*>(bits.m_locked), size };
    bits.m_outcome = fill(bits.m_locked, size) ? Outcome::Ready : Outcome::NoBits;
    return bits;
}

MetafileBits::~MetafileBits()
{
    // The unlock has to happen here, while m_block still owns the memory; members are destroyed
    // after this body.
    if (m_locked)
        GlobalUnlock(m_block.Get());
}

MetafileBits& MetafileBits::operator=(MetafileBits&& other) noexcept
{
    if (this != &other) {
        // The old block is unlocked before m_block lets go of it. The exchange below leaves other
        // without a lock, so its destructor does not unlock the block again.
        if (m_locked)
            GlobalUnlock(m_block.Get());
        m_outcome = other.m_outcome;
        m_block = std::move(other.m_block);
        m_locked = std::exchange(other.m_locked, nullptr);
        m_bytes = std::exchange(other.m_bytes, {});
    }
    return *this;
}

MetafileBits MetafileBits::OfWindows(HMETAFILE wmf)
{
    const UINT size = wmf ? GetMetaFileBitsEx(wmf, 0, nullptr) : 0;
    return Take(size, [&](void* data, UINT n) { return GetMetaFileBitsEx(wmf, n, data) == n; });
}

MetafileBits MetafileBits::OfEnhanced(HENHMETAFILE emf)
{
    const UINT size = emf ? GetEnhMetaFileBits(emf, 0, nullptr) : 0;
    return Take(
        size, [&](void* data, UINT n) { return GetEnhMetaFileBits(emf, n, static_cast<LPBYTE>(data)) == n; });
}

MetafileBits MetafileBits::OfSize(size_t size)
{
    // Take counts in UINT; a larger size is refused here rather than cut to its low 32 bits.
    if (size > 0xFFFFFFFFu)
        return MetafileBits {};
    return Take(static_cast<UINT>(size), [](void*, UINT) { return true; });
}

// The reference device of both conversions is the screen, which the layer takes for a null DC.
HENHMETAFILE EnhancedFromWindowsBits(std::span<const std::byte> bits)
{
    if (bits.size() > 0xFFFFFFFFu)
        return nullptr;
    return SetWinMetaFileBits(
        static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data()), nullptr, nullptr);
}

HMETAFILE WindowsFromEnhanced(HENHMETAFILE emf)
{
    const UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    if (size == 0)
        return nullptr;
    std::vector<BYTE> bytes(size);
    if (GetWinMetaFileBits(emf, size, bytes.data(), MM_ANISOTROPIC, nullptr) != size)
        return nullptr;
    return SetMetaFileBitsEx(size, bytes.data());
}

} // namespace metagfx
