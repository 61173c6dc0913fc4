// The kit's core roles: allocation held to the platform's limits, copies of every DIB form the
// platform reads, views, write-back into a caller's block, the working area, and the storage
// each role owns or leaves alone.
#include "KitTestImages.h"

#include <imagingkit/ImagingKit.h>

#include <pravane/kernel/Faults.h>
#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace imagingkit;
using kittest::Bytes;
using kittest::KitImage;
using kittest::PackedDib;

// Google Test cases that hand the kit small pictures built byte by byte and compare the result
// codes, the descriptor fields and the pixels, read as 0xRRGGBB with the top row first. Where a
// packed DIB is the input, it is placed in a global memory block, locked, and passed on by its
// locked address. The lock guard is declared after the block's owner, so it goes out of scope
// first. A refused call is also checked for what it leaves behind: an empty descriptor or an
// untouched block.
Bytes B(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(std::byte(v));
    return out;
}

struct AllocationCase {
    LONG width, height;
    int bits;
    int want;
};

TEST(KitCore, AllocationIsHeldToTheLimitsBeforeAnythingIsAllocated)
{
    // 32768 is accepted and 32769 refused, so the side limit is inclusive. 8192 x 8193 has both
    // sides well under that limit, so only the product, 67,117,056 pixels, can refuse it. 65535 x
    // 65535 is 4,294,836,225, past the signed 32-bit maximum of 2,147,483,647.
    constexpr AllocationCase kCases[] = {
        { 10, 10, 24, 0 }, { 1, 1, 1, 0 }, { 32768, 2, 4, 0 }, // the longest side
        { 0, 1, 8, -1 }, { 1, -5, 8, -1 }, // no pixels
        { 1, 1, 16, -26 }, { 1, 1, 32, -26 }, { 1, 1, 2, -26 }, // depths the kit does not hold
        { 32769, 1, 8, -14 }, { 65535, 65535, 24, -14 }, // past a side; 65535² overflows 32 bits
        { 8192, 8193, 8, -14 }, // past the pixel budget
    };
    for (const AllocationCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << 'x' << c.height << 'x' << c.bits);
        KitImage image;
        EXPECT_EQ(AllocateImage(&*image, c.width, c.height, c.bits), c.want);
        // A refusal must leave the pixel pointer null, so no case may report a failure and still
        // hand out storage.
        EXPECT_EQ(image->pixels != nullptr, c.want == 0);
    }
}

TEST(KitCore, AFailedAllocationGivesNoMemoryAndAnEmptyDescriptor)
{
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    ImageDescriptor image;
    // 4 x 4 at 8 bits is well within the limits, so this code can only come from the injected
    // allocation fault.
    EXPECT_EQ(AllocateImage(&image, 4, 4, 8), kNoMemory);
    EXPECT_EQ(image.header, nullptr);
    // Freeing an empty descriptor succeeds, so a caller can clean up after a failed allocation
    // without testing for it.
    EXPECT_EQ(FreeImage(&image), kOk);
}

struct CopyCase {
    const char* name;
    Bytes dib;
    int depth;
    std::vector<uint32_t> colors; // top row first
};

TEST(KitCore, CopiesEveryFormOfPackedDibToItsColours)
{
    const uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
    // Stored rows run bottom-up and are padded to 4 bytes, so in the 1-bit case 0xA0 (bits 101) is
    // the bottom row and 0x40 (010) the top. In RLE8, "3, 1" is a run of three pixels of index 1,
    // "0, 0" ends the line, "0, 3" starts three literal indices padded to an even count, and "0,
    // 1" ends the picture. The delta case jumps nine rows up, so its last run falls outside and
    // the untouched top row stays index 0. Depths of 16 and 32 bits come out as 24.
    const CopyCase kCases[] = {
        { "1-bit", PackedDib(3, 2, 1, BI_RGB, { 0, 0xFFFFFF }, B({ 0xA0, 0, 0, 0, 0x40, 0, 0, 0 })), 1,
            { 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF } },
        { "RLE8 with a short table",
            PackedDib(3, 2, 8, BI_RLE8, { r, g, b }, B({ 3, 1, 0, 0, 0, 3, 0, 1, 2, 0, 0, 1 }), 3), 8,
            { r, g, b, g, g, g } },
        { "RLE4",
            PackedDib(
                3, 2, 4, BI_RLE4, { 0x111111, 0x222222 }, B({ 3, 0x01, 0, 0, 0, 3, 0x10, 0x00, 0, 1 }), 2),
            4, { 0x222222, 0x111111, 0x111111, 0x111111, 0x222222, 0x111111 } },
        { "RLE8 delta past the picture",
            PackedDib(2, 2, 8, BI_RLE8, { r, g }, B({ 2, 1, 0, 2, 0, 9, 2, 0 }), 2), 8, { r, r, g, g } },
        { "16-bit 5-5-5", PackedDib(2, 1, 16, BI_RGB, {}, B({ 0x00, 0x7C, 0x1F, 0x00 })), 24, { r, b } },
        { "32-bit bit fields",
            PackedDib(2, 1, 32, BI_BITFIELDS, { 0xFF0000, 0x00FF00, 0x0000FF },
                B({ 0x56, 0x34, 0x12, 0xAA, 0xEF, 0xCD, 0xAB, 0 })),
            24, { 0x123456, 0xABCDEF } },
        { "top-down 24-bit",
            PackedDib(2, -2, 24, BI_RGB, {}, B({ 3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0 })), 24,
            { 0x010203, 0x040506, 0x070809, 0x0A0B0C } },
    };
    for (const CopyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const kernel::GlobalMemory dib = kittest::Block(c.dib);
        KitImage image;
        {
            // The lock ends with this scope, before the checks below, so the copied image must not
            // depend on the block staying locked.
            const kernel::GlobalLockGuard lock(dib.Get());
            ASSERT_EQ(CopyDibImage(lock.Get(), &*image), kOk);
        }
        EXPECT_EQ(image->header->biBitCount, c.depth);
        EXPECT_EQ(kittest::Colors(*image), c.colors);
        // The last column is an inclusive index, one less than the width.
        EXPECT_EQ(image->lastColumn, image->header->biWidth - 1);
    }
}

TEST(KitCore, CopiesAndViewsReadOnlyWithinTheBlockTheAddressStarts)
{
    const Bytes sound = PackedDib(2, 1, 24, BI_RGB, {}, B({ 1, 2, 3, 4, 5, 6, 0, 0 }));
    Bytes lying = sound;
    // 300 entries of 4 bytes would need 1200 bytes, while the whole block is 40 of header and 8 of
    // pixels.
    testkit::PatchLE<uint32_t>(lying, 32, 300); // biClrUsed at 24 bits: a table past the block
    Bytes cut = sound;
    // Five of the row's eight bytes remain, fewer than the six that two 24-bit pixels need, so
    // more than padding is lost.
    cut.resize(cut.size() - 3); // the pixels past the block
    for (const auto& [name, bytes, want] : { std::tuple { "lying colour count", lying, kInvalidData },
             std::tuple { "pixels past the block", cut, kInvalidData } }) {
        SCOPED_TRACE(name);
        const kernel::GlobalMemory dib = kittest::Block(bytes);
        const kernel::GlobalLockGuard lock(dib.Get());
        ImageDescriptor image;
        EXPECT_EQ(CopyDibImage(lock.Get(), &image), want);
        EXPECT_EQ(ViewDibImage(lock.Get(), &image), want);
        EXPECT_EQ(image.header, nullptr);
    }
    // An address inside a block starts none: its length is unknown.
    const kernel::GlobalMemory dib = kittest::Block(sound);
    const kernel::GlobalLockGuard lock(dib.Get());
    ImageDescriptor image;
    EXPECT_EQ(CopyDibImage(static_cast<BYTE*>(lock.Get()) + 1, &image), kBadImageBuffer);
    // These bytes are a sound DIB but lie in a vector, not at the start of a global block, so the
    // address alone causes the refusal.
    EXPECT_EQ(CopyDibImage(sound.data(), &image), kBadImageBuffer);
}

TEST(KitCore, AViewSeesThePlainFormsInPlaceAndFreesNothing)
{
    const kernel::GlobalMemory dib
        = kittest::Block(PackedDib(2, 1, 8, BI_RGB, { 0x102030, 0x405060 }, B({ 1, 0, 0, 0 }), 2));
    const kernel::GlobalLockGuard lock(dib.Get());
    ImageDescriptor view;
    ASSERT_EQ(ViewDibImage(lock.Get(), &view), kOk);
    EXPECT_EQ(view.header, lock.Get());
    EXPECT_EQ(view.colorCount, 2);
    EXPECT_EQ(kittest::Colors(view), (std::vector<uint32_t> { 0x405060, 0x102030 }));
    view.pixels[0] = 0; // the view writes into the DIB itself
    // The pixels start at byte 48: 40 of header plus two 4-byte colours. That byte held index 1
    // before the write through the view.
    EXPECT_EQ(static_cast<BYTE*>(lock.Get())[48], 0);
    EXPECT_EQ(FreeImage(&view), kOk);
    EXPECT_EQ(view.header, nullptr);
    EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 1u); // still the caller's, still locked once

    // CopyDibImage converts forms like these, but a view cannot, since it shows the stored rows as
    // they lie. Run lengths and top-down rows share one code; an unsupported depth has its own.
    for (const auto& [name, bytes, want] :
        { std::tuple {
              "run lengths", PackedDib(2, 1, 8, BI_RLE8, { 0 }, B({ 2, 0, 0, 1 }), 1), kCompressedDib },
            std::tuple { "top-down", PackedDib(1, -1, 24, BI_RGB, {}, B({ 1, 2, 3, 0 })), kCompressedDib },
            std::tuple {
                "16 bits", PackedDib(1, 1, 16, BI_RGB, {}, B({ 1, 2, 0, 0 })), kBitsNotSupported } }) {
        SCOPED_TRACE(name);
        const kernel::GlobalMemory other = kittest::Block(bytes);
        const kernel::GlobalLockGuard otherLock(other.Get());
        ImageDescriptor image;
        EXPECT_EQ(ViewDibImage(otherLock.Get(), &image), want);
    }
}

TEST(KitCore, FreeingIsOnceAndOnlyForTheKitsOwnImages)
{
    ImageDescriptor image;
    ASSERT_EQ(AllocateImage(&image, 3, 3, 8), kOk);
    // The copy keeps the old pointers after FreeImage has cleared the original, which is how a
    // forgotten second descriptor would look.
    const ImageDescriptor stale = image;
    EXPECT_EQ(FreeImage(&image), kOk);
    EXPECT_EQ(image.pixels, nullptr);
    ImageDescriptor again = stale;
    EXPECT_EQ(FreeImage(&again), kBadImageBuffer); // a second free is refused, not made
    BITMAPINFOHEADER stranger {};
    ImageDescriptor foreign;
    // This header lives on the stack, so the kit has to recognise that it did not allocate it and
    // refuse before releasing anything.
    foreign.header = &stranger;
    EXPECT_EQ(FreeImage(&foreign), kBadImageBuffer);
}

TEST(KitCore, MovingAndCopyingPixelsKeepOneOwner)
{
    KitImage source(kittest::Pattern(5, 3, 4));
    KitImage moved;
    // The colours are taken before the move, because the move empties the source.
    const std::vector<uint32_t> colors = kittest::Colors(*source);
    ASSERT_EQ(MoveImage(&*source, &*moved), kOk);
    EXPECT_EQ(source->header, nullptr);
    EXPECT_EQ(kittest::Colors(*moved), colors);

    KitImage target;
    ASSERT_EQ(AllocatePackedDibImage(&*target, 5, 3, 4), kOk);
    EXPECT_EQ(CopyImagePixels(&*moved, &*target), kOk);
    EXPECT_EQ(kittest::Colors(*target), colors);
    KitImage other;
    ASSERT_EQ(AllocateImage(&*other, 5, 3, 8), kOk);
    // The sides match and only the depth differs, 4 bits against 8: pixels are copied between like
    // images, not converted.
    EXPECT_EQ(CopyImagePixels(&*moved, &*other), kOutOfRange); // another depth
}

TEST(KitCore, ADetachedImageIsAPackedDibTheCallerOwns)
{
    KitImage image(kittest::Pattern(7, 4, 8));
    const std::vector<uint32_t> colors = kittest::Colors(*image);
    const kernel::GlobalMemory dib(DetachPackedDib(&*image));
    ASSERT_NE(dib.Get(), nullptr);
    EXPECT_EQ(image->header, nullptr);
    // The block is handed over unlocked, so the only lock from here on is the one the caller
    // takes.
    EXPECT_EQ(GlobalFlags(dib.Get()) & GMEM_LOCKCOUNT, 0u);
    const kernel::GlobalLockGuard lock(dib.Get());
    KitImage copy;
    ASSERT_EQ(CopyDibImage(lock.Get(), &*copy), kOk);
    EXPECT_EQ(kittest::Colors(*copy), colors);
}

TEST(KitCore, WritingBackNeedsRoomInTheCallersBlock)
{
    // 40 bytes of header, 8 of colours and two 4-byte rows make 56 bytes.
    const Bytes small = PackedDib(2, 2, 8, BI_RGB, { 0x111111, 0x222222 }, B({ 0, 1, 0, 0, 1, 0, 0, 0 }), 2);
    const kernel::GlobalMemory dib = kittest::Block(small);
    const kernel::GlobalLockGuard lock(dib.Get());
    void* address = lock.Get();

    KitImage deeper(kittest::Pattern(2, 2, 24)); // 40 + 16 bytes: fits the 56-byte block
    // Three rows of 9 bytes padded to 12 make 36, and with the header 76 bytes, 20 more than the
    // block holds.
    KitImage larger(kittest::Pattern(3, 3, 24));
    EXPECT_EQ(WriteBackImage(&*larger, &address), kNoMemory);
    // The room has to be checked before the first byte is written: after the refusal the caller's
    // DIB is compared whole and must be unchanged.
    EXPECT_EQ(
        Bytes(static_cast<std::byte*>(address), static_cast<std::byte*>(address) + small.size()), small);

    // The deeper picture fits exactly because 24 bits need no colour table, and the 8 bytes that
    // frees hold the larger rows.
    ASSERT_EQ(WriteBackImage(&*deeper, &address), kOk);
    KitImage readBack;
    ASSERT_EQ(CopyDibImage(address, &*readBack), kOk);
    EXPECT_EQ(kittest::Colors(*readBack), kittest::Colors(*deeper));
}

struct AreaCase {
    int left, top, right, bottom;
    int want;
};

TEST(KitCore, TheWorkingAreaMustLieWithinTheImage)
{
    // Right and bottom are inclusive, so 29 and 9 are the last valid values for a 30 x 10 image,
    // and an area is empty only when right is less than left or bottom less than top.
    constexpr AreaCase kCases[] = {
        { 0, 0, 29, 9, 0 }, { 10, 2, 10, 2, 0 }, // whole; one pixel
        { -1, 0, 5, 5, -1 }, { 0, 0, 30, 9, -1 }, { 0, 0, 29, 10, -1 }, // past an edge
        { 5, 0, 4, 9, -1 }, { 0, 6, 29, 5, -1 }, // empty
    };
    KitImage image(kittest::Pattern(30, 10, 8));
    for (const AreaCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.left << ',' << c.top << ',' << c.right << ',' << c.bottom);
        // Setting accepts even an area outside the image; the verdict comes from CheckWorkingArea,
        // so code that relies on the area must call it.
        EXPECT_EQ(SetWorkingArea(&*image, c.left, c.top, c.right, c.bottom), kOk);
        EXPECT_EQ(CheckWorkingArea(&*image), c.want);
    }
    ImageDescriptor empty;
    EXPECT_EQ(CheckWorkingArea(&empty), kBadImageBuffer);
}

TEST(KitCore, EachOrdinalNamesOneRole)
{
    // Inserting an ordinal already in the set reports false, so a duplicate fails with the name of
    // the later role that reuses it.
    std::set<int> ordinals;
    for (const KitRole& role : KitRoles())
        EXPECT_TRUE(ordinals.insert(role.ordinal).second) << role.name << " " << role.ordinal;
}

} // namespace
