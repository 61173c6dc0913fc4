// The kit's core roles: images allocated, freed, copied from and viewed in packed DIBs, moved
// between descriptors, copied into one another and written back into a caller's DIB.
#include "DibConversion.h"
#include "ImageStore.h"

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>

#include <cstring>

namespace imagingkit {

namespace {

// The bytes of the global block that `address` starts; empty when it starts none.
std::span<const std::byte> BlockAt(const void* address)
{
    // GlobalHandle finds a block only from its starting address, so a pointer into the middle of
    // one gives an empty span. The span is as long as the block, which may exceed the DIB, and is
    // the bound that the parser gets.
    if (!address)
        return {};
    const HGLOBAL block = GlobalHandle(address);
    if (!block)
        return {};
    return { static_cast<const std::byte*>(address), GlobalSize(block) };
}

} // namespace

int AllocateImage(ImageDescriptor* image, LONG width, LONG height, int bits)
{
    if (!image)
        return kBadImageBuffer;
    return NewImage(*image, width, height, bits);
}

int AllocatePackedDibImage(ImageDescriptor* image, LONG width, LONG height, int bits)
{
    return AllocateImage(image, width, height, bits);
}

int FreeImage(ImageDescriptor* image)
{
    if (!image)
        return kBadImageBuffer;
    // Lets a caller free twice: the first call empties the descriptor, the second finds no header
    // and succeeds.
    if (!image->header) {
        *image = ImageDescriptor {};
        return kOk;
    }
    // Tried before the test for a view, because a kit image's header starts a global block as
    // well; the other order would empty the descriptor and leak the block.
    if (const HGLOBAL block = ReleaseImageBlock(*image)) {
        GlobalFree(block);
        return kOk;
    }
    // A view: the DIB is its caller's.
    if (GlobalHandle(image->header)) {
        *image = ImageDescriptor {};
        return kOk;
    }
    return kBadImageBuffer;
}

int CopyDibImage(const void* dib, ImageDescriptor* image)
{
    if (!image)
        return kBadImageBuffer;
    const std::span<const std::byte> bytes = BlockAt(dib);
    if (bytes.empty())
        return kBadImageBuffer;
    const std::optional<gdi::PackedDib> packed = gdi::ReadPackedDib(bytes, gdi::DibColors::Rgb);
    if (!packed)
        return kInvalidData;
    // Built in a local descriptor, so that `image` is untouched unless the whole copy succeeds; a
    // half-filled copy is freed below.
    ImageDescriptor copy;
    if (const int code = NewImage(copy, packed->info.width, packed->info.height, KitDepthOf(packed->info)))
        return code;
    if (const int code = FillFromDib(*packed, copy)) {
        FreeImage(&copy);
        return code;
    }
    *image = copy;
    return kOk;
}

int ViewDibImage(void* dib, ImageDescriptor* image)
{
    if (!image)
        return kBadImageBuffer;
    const std::span<const std::byte> bytes = BlockAt(dib);
    if (bytes.empty())
        return kBadImageBuffer;
    const std::optional<gdi::PackedDib> packed = gdi::ReadPackedDib(bytes, gdi::DibColors::Rgb);
    if (!packed)
        return kInvalidData;
    const gdi::DibInfo& info = packed->info;
    // The depth is judged before the form, so a 32-bit DIB with bit fields answers -26 and not
    // -12.
    if (info.bitCount == 16 || info.bitCount == 32)
        return kBitsNotSupported;
    if (info.compression != BI_RGB || info.topDown)
        return kCompressedDib;
    // The colour table ends where the pixels begin, so its start is found by going back from them:
    // with a 40-byte header and 16 entries of 4 bytes, the pixels are at 104 and the table at 40.
    auto* base = static_cast<BYTE*>(dib);
    *image = ImageDescriptor { base + info.bitsOffset, 0, 0, info.width - 1, info.height - 1,
        info.colorsUsed ? reinterpret_cast<RGBQUAD*>(base + (info.bitsOffset - info.colorTable.size()))
                        : nullptr,
        static_cast<int>(info.colorsUsed), static_cast<BITMAPINFOHEADER*>(dib) };
    return kOk;
}

int MoveImage(ImageDescriptor* source, ImageDescriptor* target)
{
    // Moving an image onto itself is refused, as the clearing below would lose its block. What the
    // target held before is overwritten, not freed, so a caller must free it first.
    if (!source || !target || source == target)
        return kBadImageBuffer;
    *target = *source;
    *source = ImageDescriptor {};
    return kOk;
}

int CopyImagePixels(const ImageDescriptor* source, ImageDescriptor* target)
{
    if (!source || !target)
        return kBadImageBuffer;
    const ImageShape from = ShapeOf(*source);
    const ImageShape to = ShapeOf(*target);
    if (!from.width || !to.width)
        return kBadImageBuffer;
    if (from.width != to.width || from.height != to.height || from.bits != to.bits)
        return kOutOfRange;
    // memmove, since both descriptors may point at the same pixels. The padding is copied too: 5
    // rows of 10 pixels at 24 bits are 5 x 32 = 160 bytes.
    std::memmove(target->pixels, source->pixels, from.stride * static_cast<size_t>(from.height));
    if (from.bits <= 8) {
        const size_t table = TableEntries(from.bits);
        // A count of 0 stands for the whole table, and a count above it is cut to it.
        const size_t count
            = source->colorCount > 0 ? std::min(static_cast<size_t>(source->colorCount), table) : table;
        if (source->palette && target->palette && target->palette != source->palette)
            std::memcpy(target->palette, source->palette, count * sizeof(RGBQUAD));
        target->colorCount = static_cast<int>(count);
    }
    return kOk;
}

int WriteBackImage(const ImageDescriptor* image, void** dib)
{
    return kernel::CodeBoundary(kThrownCodes, [&]() -> int {
        if (!image || !dib || !*dib)
            return kBadImageBuffer;
        if (!ShapeOf(*image).width)
            return kBadImageBuffer;
        const HGLOBAL block = GlobalHandle(*dib);
        if (!block)
            return kBadImageBuffer;
        // Built apart first: the image may be a view of this very DIB.
        const std::vector<std::byte> packed = PackedDibOf(*image);
        // Compared before a byte is written, which is what leaves the DIB unchanged on failure.
        // The block is never resized, so *dib stays valid.
        if (packed.size() > GlobalSize(block))
            return kNoMemory;
        std::memcpy(*dib, packed.data(), packed.size());
        return kOk;
    });
}

HGLOBAL DetachPackedDib(ImageDescriptor* image)
{
    // The caller owns the returned block from here on and must free it; FreeImage no longer knows
    // of it.
    return image ? ReleaseImageBlock(*image) : nullptr;
}

int SetWorkingArea(ImageDescriptor* image, int left, int top, int right, int bottom)
{
    // Stores the corners unchecked, even reversed or outside the image; CheckWorkingArea is what
    // judges them.
    if (!image || !image->header)
        return kBadImageBuffer;
    image->firstColumn = left;
    image->firstRow = top;
    image->lastColumn = right;
    image->lastRow = bottom;
    return kOk;
}

int CheckWorkingArea(const ImageDescriptor* image)
{
    if (!image)
        return kBadImageBuffer;
    const ImageShape shape = ShapeOf(*image);
    if (!shape.width)
        return kBadImageBuffer;
    // The corners are inclusive, so a width of 100 allows columns 0 to 99. A default descriptor's
    // last column of -1 fails as empty.
    const bool inside = image->firstColumn >= 0 && image->firstRow >= 0
        && image->firstColumn <= image->lastColumn && image->firstRow <= image->lastRow
        && image->lastColumn < shape.width && image->lastRow < shape.height;
    return inside ? kOk : kOutOfRange;
}

} // namespace imagingkit
