// The kit's format roles: sources read from files and from global blocks bounded by their size,
// targets written whole to files and into blocks sized exactly to the file.
#include "KitTestImages.h"

#include <imagingkit/ImageFiles.h>

#include <pravane/kernel/Faults.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace imagingkit;
using kittest::KitImage;

// Windows(name) gives the path passed to the kit, Posix(name) the path of the same file for the
// standard library.
class KitFiles : public testkit::TempFolderTest { };

TEST_F(KitFiles, AMemoryTargetIsABlockSizedToTheFileAndReadsBackAsASource)
{
    for (const ImageCodec* codec : ImageCodecs()) {
        SCOPED_TRACE(codec->Name());
        KitImage source(kittest::Pattern(11, 7, 8));
        BYTE* written = nullptr;
        if (!codec->MemoryForms()) { // PCX and TARGA: files only
            EXPECT_EQ(
                SaveImage(codec->Format(), ImageTarget::Memory(&written), &*source, 0, 100), kNotSupported);
            // A refused save must leave the pointer null, so the caller has nothing to free.
            EXPECT_EQ(written, nullptr);
            // The source is a real, locked block, so the refusal below comes from the codec's lack
            // of memory forms and not from a bad pointer. The lock is declared after the block and
            // is therefore released before the block is freed.
            const kernel::GlobalMemory block = kittest::Block(kittest::Bytes(64));
            const kernel::GlobalLockGuard lock(block.Get());
            ImageInformation info;
            EXPECT_EQ(
                ReadImageInformation(codec->Format(), ImageSource::Memory(lock.Get()), &info), kNotSupported);
            continue;
        }
        ASSERT_EQ(SaveImage(codec->Format(), ImageTarget::Memory(&written), &*source, 0, 100), kOk);
        // SaveImage hands back only a pointer. GlobalHandle finds the handle of its block, and the
        // guard then owns the block and frees it at the end of the pass.
        const kernel::GlobalMemory block(GlobalHandle(written));
        ASSERT_NE(block.Get(), nullptr);
        std::vector<std::byte> file;
        // Encoding the same picture with the same settings gives the bytes the block must hold.
        ASSERT_EQ(codec->Encode(*source, 0, 100, file), kOk);
        // A memory source carries no length of its own, so the size of the block has to be the
        // length of the file.
        EXPECT_EQ(GlobalSize(block.Get()), file.size());
        EXPECT_EQ(std::memcmp(written, file.data(), file.size()), 0);

        ImageInformation info;
        ASSERT_EQ(ReadImageInformation(codec->Format(), ImageSource::Memory(written), &info), kOk);
        KitImage loaded;
        // ReadImage fills an image that already has its size and depth, so the information must be
        // read first and the target allocated from it.
        ASSERT_EQ(AllocateImage(&*loaded, info.width, info.height, info.bitsPerPixel), kOk);
        ASSERT_EQ(ReadImage(codec->Format(), ImageSource::Memory(written), &*loaded), kOk);
        if (codec->Lossless()) { // a lossy codec's colours are checked with the codecs
            EXPECT_EQ(kittest::Colors(*loaded), kittest::Colors(*source));
        }
    }
}

TEST_F(KitFiles, AMemorySourceIsReadOnlyWithinItsBlock)
{
    KitImage source(kittest::Pattern(11, 7, 24));
    std::vector<std::byte> file;
    ASSERT_EQ(CodecFor(ImageFormat::Bmp).Encode(*source, 0, 0, file), kOk);
    // The block ends inside the pixels: the rest of the file, though in memory, is not read.
    file.resize(file.size() - 5);
    const kernel::GlobalMemory block = kittest::Block(file);
    const kernel::GlobalLockGuard lock(block.Get());
    KitImage loaded;
    ASSERT_EQ(AllocateImage(&*loaded, 11, 7, 24), kOk);
    EXPECT_EQ(ReadImage(ImageFormat::Bmp, ImageSource::Memory(lock.Get()), &*loaded), kUnreadableBmp);
    // A pointer that starts no block has no length.
    ImageInformation info;
    // This pointer lies inside a valid block but not at its start.
    EXPECT_EQ(ReadImageInformation(
                  ImageFormat::Bmp, ImageSource::Memory(static_cast<BYTE*>(lock.Get()) + 2), &info),
        kNotSupported);
    // The vector's memory is readable but belongs to no global block, so its size cannot be asked
    // for.
    EXPECT_EQ(ReadImageInformation(ImageFormat::Bmp, ImageSource::Memory(file.data()), &info), kNotSupported);
    EXPECT_EQ(ReadImageInformation(ImageFormat::Bmp, ImageSource::Memory(nullptr), &info), kNotSupported);
}

TEST_F(KitFiles, FilesAreWrittenWholeAndReadBackInEveryFormat)
{
    for (const ImageCodec* codec : ImageCodecs()) {
        SCOPED_TRACE(codec->Name());
        KitImage source(kittest::Pattern(16, 16, 8));
        // The codec's first listed extension names the file, so each format is saved under a name
        // of its own kind.
        const std::string name = Windows("picture." + std::string(codec->Extensions()[0]));
        ASSERT_EQ(SaveImage(codec->Format(), ImageTarget::File(name.c_str()), &*source, 0, 100), kOk);
        ImageInformation info;
        ASSERT_EQ(ReadImageInformation(codec->Format(), ImageSource::File(name.c_str()), &info), kOk);
        KitImage loaded;
        ASSERT_EQ(AllocateImage(&*loaded, info.width, info.height, info.bitsPerPixel), kOk);
        ASSERT_EQ(ReadImage(codec->Format(), ImageSource::File(name.c_str()), &*loaded), kOk);
        if (codec->Lossless()) {
            EXPECT_EQ(kittest::Colors(*loaded), kittest::Colors(*source));
        }
    }
    KitImage source(kittest::Pattern(16, 16, 4));
    const std::string name = Windows("picture.png");
    // With 10 in this argument the PNG comes out interlaced, as the information read below
    // confirms; the loop above passes 0.
    ASSERT_EQ(SaveImage(ImageFormat::Png, ImageTarget::File(name.c_str()), &*source, 10, 0), kOk);
    ImageInformation info;
    ASSERT_EQ(ReadImageInformation(ImageFormat::Png, ImageSource::File(name.c_str()), &info), kOk);
    EXPECT_EQ(info.compression, "deflate, interlaced");
    KitImage loaded;
    ASSERT_EQ(AllocateImage(&*loaded, info.width, info.height, info.bitsPerPixel), kOk);
    ASSERT_EQ(ReadImage(ImageFormat::Png, ImageSource::File(name.c_str()), &*loaded), kOk);
    EXPECT_EQ(kittest::Colors(*loaded), kittest::Colors(*source));

    EXPECT_EQ(
        ReadImageInformation(ImageFormat::Png, ImageSource::File(Windows("missing.png").c_str()), &info),
        kCannotOpenFile);
    // A failed write leaves the file as it was.
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::FileWrite);
    // The second picture has another size, so the width read afterwards tells which of the two the
    // file holds: 16 for the old one, 3 for the new.
    KitImage other(kittest::Pattern(3, 3, 24));
    EXPECT_EQ(SaveImage(ImageFormat::Png, ImageTarget::File(name.c_str()), &*other, 0, 0), kCannotCreateFile);
    // The earlier file must still be readable, so the failed save may neither truncate it nor
    // leave it half written.
    EXPECT_EQ(ReadImageInformation(ImageFormat::Png, ImageSource::File(name.c_str()), &info), kOk);
    EXPECT_EQ(info.width, 16);
}

TEST_F(KitFiles, AFailedMemoryTargetAllocationGivesNoMemoryAndNoBlock)
{
    KitImage source(kittest::Pattern(4, 4, 8));
    kernel::ScopedFaults faults;
    // The fault is set only after the picture exists, so the allocation that fails is one made by
    // SaveImage.
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    BYTE* written = nullptr;
    EXPECT_EQ(SaveImage(ImageFormat::Bmp, ImageTarget::Memory(&written), &*source, 0, 0), kNoMemory);
    EXPECT_EQ(written, nullptr);
}

// A source the kit cannot hold, and a block it cannot get for one it could, give no memory;
// only a file that cannot be read gives "cannot open".
TEST_F(KitFiles, ASourceTooLargeToHoldGivesNoMemory)
{
    const std::string name = Windows("huge.bmp");
    // The temporary stream closes at the end of this statement, so the two signature bytes are in
    // the file before it is resized.
    std::ofstream(Posix("huge.bmp")) << "BM";
    // One byte more than 2^30. The file is extended without writing its contents, and it can be
    // opened, so the code wanted below is about memory and not about opening.
    std::filesystem::resize_file(Posix("huge.bmp"), (uint64_t { 1 } << 30) + 1);
    ImageInformation info;
    EXPECT_EQ(ReadImageInformation(ImageFormat::Bmp, ImageSource::File(name.c_str()), &info), kNoMemory);

    // At 64 bytes the file is small enough to hold, which leaves the injected allocation failure
    // as the reason for the same code.
    std::filesystem::resize_file(Posix("huge.bmp"), 64);
    kernel::ScopedFaults faults;
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    EXPECT_EQ(ReadImageInformation(ImageFormat::Bmp, ImageSource::File(name.c_str()), &info), kNoMemory);
}

} // namespace
