// The DIB library's view of its global memory blocks.
#include "DibBlock.h"

#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>

#include <cstring>

namespace dib {

LockedDib::LockedDib(HGLOBAL block)
    : m_lock(block)
{
    if (!m_lock)
        return;
    m_bytes = { static_cast<const std::byte*>(m_lock.Get()), GlobalSize(block) };
    m_dib = gdi::ReadPackedDib(m_bytes, gdi::DibColors::Rgb);
}

std::span<const std::byte> BytesAt(const void* address, size_t vouched)
{
    const auto* first = static_cast<const std::byte*>(address);
    if (HGLOBAL block = GlobalHandle(address)) {
        kernel::GlobalLockGuard lock(block);
        if (lock.Get() == address)
            return { first, GlobalSize(block) };
    }
    return { first, vouched };
}

HGLOBAL NewDibBlock(std::span<const std::byte> bytes)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
    if (!block)
        return nullptr;
    kernel::GlobalLockGuard lock(block.Get());
    if (!lock)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(lock.Get(), bytes.data(), bytes.size());
    return block.Detach();
}

std::optional<std::vector<uint32_t>> DecodePixels(const LockedDib& dib)
{
    const gdi::DibInfo& info = dib.Dib().info;
    BITMAPINFO target {};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = info.width;
    target.bmiHeader.biHeight = -info.height; // top row first
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> bitmap(
        CreateDIBSection(dc.Get(), &target, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!dc || !bitmap || !pixels)
        return std::nullopt;
    const gdi::ScopedSelect selection(dc.Get(), bitmap.Get());
    if (!StretchDIBits(dc.Get(), 0, 0, info.width, info.height, 0, 0, info.width, info.height,
            dib.Dib().bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY))
        return std::nullopt;
    const auto* first = static_cast<const uint32_t*>(pixels);
    std::vector<uint32_t> colors(first, first + static_cast<size_t>(info.width) * info.height);
    for (uint32_t& color : colors)
        color &= 0xFFFFFF;
    return colors;
}

} // namespace dib
