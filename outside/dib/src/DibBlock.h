// The DIB library's view of its global memory blocks: a locked block read as a packed DIB, new
// blocks made from bytes, and a DIB's pixels decoded to 32-bit colours through the DC.
#pragma once

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/Guards.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dib {

// A DIB block locked for the scope and read field by field, bounded by the block's size.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL block);

    explicit operator bool() const { return m_dib.has_value(); }
    const gdi::PackedDib& Dib() const { return *m_dib; }
    const BITMAPINFO* Info() const { return static_cast<const BITMAPINFO*>(m_lock.Get()); }
    // The header, masks, colour table and pixels, without what follows in the block.
    std::span<const std::byte> Packed() const
    {
        return m_bytes.first(m_dib->info.bitsOffset + m_dib->bits.size());
    }

private:
    kernel::GlobalLockGuard m_lock;
    std::span<const std::byte> m_bytes;
    std::optional<gdi::PackedDib> m_dib;
};

// The bytes a pointer into global memory may be read over: to the end of its block when it
// starts one, else `vouched` bytes, which its caller answers for.
std::span<const std::byte> BytesAt(const void* address, size_t vouched);

// A new movable block holding the bytes; null when memory runs out.
HGLOBAL NewDibBlock(std::span<const std::byte> bytes);

// The DIB's pixels as 0x00RRGGBB, top row first, decoded by the raster layer.
std::optional<std::vector<uint32_t>> DecodePixels(const LockedDib& dib);

} // namespace dib
