// Bitmap files over the DIB library's reader and writer of the form. Every depth and form the
// platform reads (1 to 32 bits, bit fields, run lengths, top-down) decodes, and files with the
// core header, rewritten first; 16 and 32 bits come out as 24. Options: 0 plain, 1 run-length
// at 4 and 8 bits (plain at other depths).
#include "codecs/Codecs.h"

#include "DibConversion.h"
#include "codecs/BmpCoreHeader.h"
#include "codecs/BmpRle.h"

#include <dib/BmpFile.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace bmpfile {

namespace {

constexpr std::array<std::string_view, 3> kExtensions { "bmp", "dib", "rle" };

std::string CompressionName(const gdi::DibInfo& info)
{
    switch (info.compression) {
    case BI_RLE8:
        return "RLE8";
    case BI_RLE4:
        return "RLE4";
    case BI_BITFIELDS:
        return "bit fields";
    default:
        return "none";
    }
}

// The file header, then the info header's size, width and height.
constexpr size_t kSidesEnd = dib::kFileHeaderSize + 12;

int64_t ReadI32(std::span<const std::byte> bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<int32_t>(value);
}

// The file as the DIB reader takes it: a core-header file rewritten into `rewritten`, any other
// as it is; nothing when its core header is damaged.
std::optional<std::span<const std::byte>> ReadableForm(
    std::span<const std::byte> file, std::vector<std::byte>& rewritten)
{
    if (!HasCoreHeader(file))
        return file;
    std::optional<std::vector<std::byte>> converted = InfoHeaderFormOf(file);
    if (!converted)
        return std::nullopt;
    rewritten = std::move(*converted);
    return std::span<const std::byte>(rewritten);
}

// Whether the header states an alpha mask for 16- or 32-bit pixels (one of 56 bytes or more
// has one after the colour masks), which decoding to 24 bits leaves out.
bool HasAlphaMask(std::span<const std::byte> file, const gdi::DibInfo& info)
{
    constexpr size_t kAlphaMaskAt = 52; // in the info header
    const size_t at = dib::kFileHeaderSize + kAlphaMaskAt;
    return (info.bitCount == 16 || info.bitCount == 32) && info.headerSize >= kAlphaMaskAt + 4
        && file.size() >= at + 4 && ReadI32(file, at) != 0;
}

void PatchU32(std::vector<std::byte>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = std::byte(value >> (8 * i));
}

class BmpCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Bmp; }
    std::string_view Name() const override { return "BMP"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    KitCode UnreadableCode() const override { return kUnreadableBmp; }

    bool Sniff(std::span<const std::byte> head) const override
    {
        return head.size() >= 2 && head[0] == std::byte('B') && head[1] == std::byte('M');
    }

    int DoReadInformation(std::span<const std::byte> given, ImageInformation& info) const override
    {
        std::vector<std::byte> rewritten;
        const std::optional<std::span<const std::byte>> readable = ReadableForm(given, rewritten);
        if (!readable || !Sniff(*readable) || readable->size() < kSidesEnd)
            return kUnreadableBmp;
        const std::span<const std::byte> file = *readable;
        // A canvas past the limits is refused as too large, not as damage, before the rest.
        const int64_t width = ReadI32(file, dib::kFileHeaderSize + 4);
        const int64_t height = ReadI32(file, dib::kFileHeaderSize + 8);
        if (width > 0 && height != 0
            && (width > gdi::kMaxDibSide || std::abs(height) > gdi::kMaxDibSide
                || static_cast<uint64_t>(width) * static_cast<uint64_t>(std::abs(height))
                    > gdi::kMaxDibPixels))
            return RefuseSize(info, static_cast<uint64_t>(width), static_cast<uint64_t>(std::abs(height)));
        const std::optional<gdi::DibInfo> dibInfo
            = gdi::ReadDibInfo(file.subspan(dib::kFileHeaderSize), gdi::DibColors::Rgb);
        if (!dibInfo)
            return kUnreadableBmp;
        const int depth = KitDepthOf(*dibInfo);
        if (const int code = CheckStatedSize(info, dibInfo->width, dibInfo->height, depth))
            return code;
        info = ImageInformation { dibInfo->width, dibInfo->height, depth,
            static_cast<int>(dibInfo->colorsUsed), -1, CompressionName(*dibInfo) };
        if (HasAlphaMask(file, *dibInfo))
            info.droppedTransparency = "an alpha channel";
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        std::vector<std::byte> rewritten;
        const std::optional<std::span<const std::byte>> readable = ReadableForm(file, rewritten);
        const std::optional<gdi::PackedDib> dib = readable ? dib::ReadBmpFile(*readable) : std::nullopt;
        if (!dib)
            return kUnreadableBmp;
        return FillFromDib(*dib, image);
    }

    // The file header and the packed DIB's front, then the rows: as the image holds them, or
    // their run lengths.
    int DoEncode(const ImageDescriptor& image, int options, int, EncodedFile& file) const override
    {
        const ImageShape shape = ShapeOf(image);
        if (!shape.width)
            return kBadImageBuffer;
        std::vector<std::byte> bytes = PackedDibFrontOf(image, dib::kFileHeaderSize);
        const size_t front = bytes.size() - dib::kFileHeaderSize;
        std::span<const std::byte> rows { reinterpret_cast<const std::byte*>(image.pixels),
            shape.stride * static_cast<size_t>(shape.height) };
        size_t imageSize = rows.size();
        if (options == 1 && (shape.bits == 4 || shape.bits == 8)) {
            const std::vector<std::byte> runs = EncodeRle(image);
            const size_t header = dib::kFileHeaderSize;
            PatchU32(bytes, header + offsetof(BITMAPINFOHEADER, biCompression),
                shape.bits == 8 ? BI_RLE8 : BI_RLE4);
            PatchU32(
                bytes, header + offsetof(BITMAPINFOHEADER, biSizeImage), static_cast<uint32_t>(runs.size()));
            bytes.insert(bytes.end(), runs.begin(), runs.end());
            imageSize = runs.size();
            rows = {};
        }
        const std::optional<std::array<std::byte, dib::kFileHeaderSize>> header
            = dib::BmpFileHeader(front, imageSize);
        if (!header)
            return kInvalidData;
        std::memcpy(bytes.data(), header->data(), header->size());
        file.bytes = std::move(bytes);
        file.rows = rows;
        return kOk;
    }
};

} // namespace

} // namespace bmpfile

const ImageCodec& BmpImageCodec()
{
    static const bmpfile::BmpCodec codec;
    return codec;
}

} // namespace imagingkit
