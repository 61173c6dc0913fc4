// The storage of kit images and the record of the kit's blocks.
#include "ImageStore.h"

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/Guards.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace imagingkit {

namespace {

// Kit blocks by the address of their header, which is where descriptors point.
class KitBlocks {
public:
    // The key is the header's address, which is unique while its block stays locked. emplace would
    // not replace an existing entry, so a block must leave the record before its memory is freed
    // and can be handed out again.
    void Add(const void* header, HGLOBAL block)
    {
        std::lock_guard lock(m_mutex);
        m_blocks.emplace(header, block);
    }
    HGLOBAL Find(const void* header) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_blocks.find(header);
        return it == m_blocks.end() ? nullptr : it->second;
    }
    size_t Count() const
    {
        std::lock_guard lock(m_mutex);
        return m_blocks.size();
    }
    // The search and the erasure share one lock, so of two threads releasing the same image only
    // one gets the handle.
    HGLOBAL Remove(const void* header)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_blocks.find(header);
        if (it == m_blocks.end())
            return nullptr;
        const HGLOBAL block = it->second;
        m_blocks.erase(it);
        return block;
    }

private:
    // Mutable, because the const lookups lock it too.
    mutable std::mutex m_mutex;
    std::unordered_map<const void*, HGLOBAL> m_blocks;
};

// Built on first use, so the record is ready even when an image is made during static
// initialization.
KitBlocks& Blocks()
{
    static KitBlocks blocks;
    return blocks;
}

bool IsKitDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 24;
}

} // namespace

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which makes 16 bytes.
// The product is taken in size_t so that a wide row does not overflow LONG.
size_t RowBytes(LONG width, int bits)
{
    return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

// 2, 16 and 256 entries for 1, 4 and 8 bits, and none for 24.
size_t TableEntries(int bits)
{
    return bits <= 8 ? size_t { 1 } << bits : 0;
}

int CheckImageSize(LONG width, LONG height, int bits)
{
    // The signs are checked first, since the unsigned product below would turn a negative side
    // into a huge number.
    if (width < 1 || height < 1)
        return kOutOfRange;
    if (!IsKitDepth(bits))
        return kBitsNotSupported;
    if (width > gdi::kMaxDibSide || height > gdi::kMaxDibSide
        || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > gdi::kMaxDibPixels)
        return kNoMemory;
    return kOk;
}

// Puts header, colour table and pixels into one block, in the order of a packed DIB; at 8 bits the
// pixels start at 40 + 1024 = 1064. The block stays locked because the descriptor holds plain
// addresses into it, until ReleaseImageBlock unlocks it. `image` is assigned only when everything
// has succeeded.
int NewImage(ImageDescriptor& image, LONG width, LONG height, int bits)
{
    if (const int code = CheckImageSize(width, height, bits))
        return code;
    const size_t entries = TableEntries(bits);
    const size_t stride = RowBytes(width, bits);
    const size_t tableOffset = sizeof(BITMAPINFOHEADER);
    const size_t pixelOffset = tableOffset + entries * sizeof(RGBQUAD);
    // The zeroed memory also sets the header fields not filled in below and gives every pixel
    // index 0, or black at 24 bits.
    kernel::GlobalMemory block(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, pixelOffset + stride * static_cast<size_t>(height)));
    if (!block)
        return kNoMemory;
    auto* base = static_cast<BYTE*>(GlobalLock(block.Get()));
    if (!base)
        return kCannotLock;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(base);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bits);
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    auto* palette = reinterpret_cast<RGBQUAD*>(base + tableOffset);
    for (size_t i = 0; i < entries; ++i) {
        // A grey ramp over the full range: black and white at 1 bit, steps of 17 at 4 bits, steps
        // of 1 at 8.
        const auto level = static_cast<BYTE>(entries == 1 ? 0 : i * 255 / (entries - 1));
        palette[i] = RGBQUAD { level, level, level, 0 };
    }
    // The right and bottom edges are inclusive, hence the minus one; the area starts out as the
    // whole image.
    image = ImageDescriptor { base + pixelOffset, 0, 0, width - 1, height - 1, entries ? palette : nullptr,
        static_cast<int>(entries), header };
    // The record now holds the handle, which ReleaseImageBlock needs, as the descriptor itself has
    // only addresses.
    Blocks().Add(header, block.Detach());
    return kOk;
}

size_t KitImagesHeld()
{
    return Blocks().Count();
}

bool IsKitImage(const ImageDescriptor& image)
{
    return image.header && Blocks().Find(image.header);
}

// Gives the block to the caller, unlocked and off the record, and empties the descriptor. An image
// the kit did not make returns null and stays as it is. Other copies of the descriptor keep their
// old addresses and must not be used afterwards.
HGLOBAL ReleaseImageBlock(ImageDescriptor& image)
{
    const HGLOBAL block = image.header ? Blocks().Remove(image.header) : nullptr;
    if (!block)
        return nullptr;
    GlobalUnlock(block);
    image = ImageDescriptor {};
    return block;
}

// A missing header or missing pixels gives an empty shape, whose width of 0 callers test for. A
// negative height is made positive, and the stride comes from width and depth, not from
// biSizeImage.
ImageShape ShapeOf(const ImageDescriptor& image)
{
    if (!image.header || !image.pixels)
        return {};
    const BITMAPINFOHEADER& header = *image.header;
    return { header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight, header.biBitCount,
        RowBytes(header.biWidth, header.biBitCount) };
}

// Raises the colour count so that every index in the pixels has an entry; it never lowers it. This
// reads all the pixels, so it belongs after they are written.
void CoverUsedIndices(ImageDescriptor& image)
{
    const ImageShape shape = ShapeOf(image);
    if (shape.bits > 8 || image.colorCount <= 0) // no table, or the whole of it
        return;
    int highest = 0;
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* row = RowOf(image, shape, y);
        for (LONG x = 0; x < shape.width; ++x)
            highest = std::max<int>(highest, IndexAt(row, x, shape.bits));
    }
    // Indices start at 0, so a highest index of 20 needs 21 entries.
    image.colorCount = std::max(image.colorCount, highest + 1);
}

} // namespace imagingkit
