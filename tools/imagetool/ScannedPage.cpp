// Scanned pages to BMP files without a working copy: a page is tens of megabytes, and a BMP
// file is the file header before the packed DIB, so the source's block is written as it is.
#include "ScannedPage.h"

#include "ToolPictures.h"

#include <jvimage32/ImageFiles.h>
#include <tools/FileReplacement.h>

#include <pravane/gdi/PackedDib.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Guards.h>

#include <win32/Memory.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace imagetool {

namespace {

constexpr uint16_t kBitmapFileType = 0x4D42; // "BM"
constexpr uint32_t kFileHeaderSize = 14;

// The form WriteBMP keeps apart from its header's resolution and colour count, so writing the
// block as it stands gives the same picture in the same layout.
bool IsScannerForm(const gdi::DibInfo& info)
{
    const bool knownDepth
        = info.bitCount == 1 || info.bitCount == 4 || info.bitCount == 8 || info.bitCount == 24;
    const size_t tableEntries = info.bitCount <= 8 ? size_t { 1 } << info.bitCount : 0;
    return info.headerSize == sizeof(BITMAPINFOHEADER) && info.compression == BI_RGB && !info.topDown
        && knownDepth && info.colorTable.size() == tableEntries * sizeof(RGBQUAD);
}

std::vector<uint8_t> FileHeader(size_t bitsOffset, size_t packedSize)
{
    kernel::ByteWriter out;
    out.WriteU16LE(kBitmapFileType);
    out.WriteU32LE(static_cast<uint32_t>(kFileHeaderSize + packedSize));
    out.WriteU32LE(0); // bfReserved1, bfReserved2
    out.WriteU32LE(static_cast<uint32_t>(kFileHeaderSize + bitsOffset));
    return out.Take();
}

// Empty when the page's folder was synced after it was put in place, else what every writer says.
std::string Unsynced(const std::string& path)
{
    const std::string unsynced = tools::LastFolderSyncProblem();
    return unsynced.empty() ? unsynced : path + ": " + unsynced;
}

} // namespace

std::string WriteScannedPage(HGLOBAL dib, const std::string& path)
{
    const kernel::GlobalLockGuard lock(dib);
    std::optional<gdi::PackedDib> packed;
    if (lock) {
        const std::span<const std::byte> block(lock.As<const std::byte>(), GlobalSize(dib));
        packed = gdi::ReadPackedDib(block, gdi::DibColors::Rgb);
    }
    // The picture's size is bounded by the layer's limits, far below the file header's 4 GiB.
    // Made under the name as given, as every writer makes its file: the kit would read a name that
    // is not UTF-8 in the code page.
    if (!packed || !IsScannerForm(packed->info)) {
        tools::FileReplacement output(path, "imagetool");
        if (!output.IsReady() || output.TemporaryPath().empty())
            return "cannot write " + path + ": " + output.Problem();
        if (const int code = WriteBMP(dib, const_cast<char*>(output.TemporaryPath().c_str()), 0, 0, 0))
            return "cannot write " + path + ": " + tools::PictureCodeText(code);
        return output.Commit() ? std::string() : path + ": " + output.Problem();
    }
    const size_t packedSize = packed->info.bitsOffset + packed->bits.size();
    static_assert(gdi::kMaxDibPixels * 4 < std::numeric_limits<uint32_t>::max() - kFileHeaderSize);
    kernel::FileReplace replace(path);
    if (replace.IsReady() && replace.Write(FileHeader(packed->info.bitsOffset, packedSize))
        && replace.Write({ lock.As<const uint8_t>(), packedSize }) && replace.Commit())
        return Unsynced(path);
    return "cannot write " + path + ": " + replace.Problem();
}

} // namespace imagetool
