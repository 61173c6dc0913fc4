// A metafile's bytes copied into a global memory buffer that lives as long as the object: the
// one way the exports take a metafile's bits.
#pragma once

#include <pravane/kernel/Guards.h>
#include <win32/Gdi.h>

#include <cstddef>
#include <span>
#include <utility>

namespace metagfx {

class MetafileBits {
public:
    enum class Outcome { Ready, NoBits, NoMemory };

    MetafileBits() = default;
    MetafileBits(MetafileBits&& other) noexcept
        : m_outcome(other.m_outcome)
        , m_block(std::move(other.m_block))
        , m_locked(std::exchange(other.m_locked, nullptr))
        , m_bytes(std::exchange(other.m_bytes, {}))
    {
    }
    MetafileBits& operator=(MetafileBits&& other) noexcept;
    ~MetafileBits();

    static MetafileBits OfWindows(HMETAFILE wmf);
    static MetafileBits OfEnhanced(HENHMETAFILE emf);
    // A buffer of `size` bytes to be filled, for bytes read from a file or a block.
    static MetafileBits OfSize(size_t size);

    Outcome Result() const { return m_outcome; }
    bool IsReady() const { return m_outcome == Outcome::Ready; }
    std::span<std::byte> Bytes() const { return m_bytes; }

private:
    template <class Fill>
    static MetafileBits Take(UINT size, Fill fill);

    Outcome m_outcome = Outcome::NoBits;
    kernel::GlobalMemory m_block;
    void* m_locked = nullptr; // the block stays locked while the object lives
    std::span<std::byte> m_bytes;
};

// What a Windows metafile of `bits` becomes as an enhanced one and back, through the platform's
// conversion; null when it cannot.
HENHMETAFILE EnhancedFromWindowsBits(std::span<const std::byte> bits);
HMETAFILE WindowsFromEnhanced(HENHMETAFILE emf);

} // namespace metagfx
