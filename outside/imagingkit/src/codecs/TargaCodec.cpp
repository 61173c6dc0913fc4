// TARGA files, our codec. Read: colour-mapped 8-bit pictures (maps of at most 256 entries of
// 15, 16, 24 or 32 bits), gray 8-bit ones, and 16-, 24- and 32-bit true colour (alpha
// composited over white), each plain or run-length encoded, from either origin and in either
// direction. A packet past the picture, or pixels past the end, are damage. Written:
// colour-mapped at 8 bits (1- and 4-bit pictures widened), true colour at 24; options 0 plain,
// 1 run lengths (others 0).
#include "codecs/Codecs.h"

#include "ImageStore.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>

#include <array>
#include <cstring>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace targafile {

namespace {

constexpr std::array<std::string_view, 4> kExtensions { "tga", "targa", "vda", "icb" };
constexpr size_t kHeaderSize = 18;
constexpr uint8_t kMapped = 1, kTrueColor = 2, kGray = 3, kRle = 8;
constexpr uint8_t kTopOrigin = 0x20;
constexpr uint8_t kRightToLeft = 0x10;
constexpr size_t kLongestPacket = 128;

struct TargaHeader {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelBits = 0;
    uint8_t descriptor = 0;
    int kitDepth = 0;

    uint8_t Kind() const { return imageType & ~kRle; }
    bool Rle() const { return imageType & kRle; }
};

// The header's fields and the forms they name, before the picture's size is held to the limits.
int ReadHeaderForm(std::span<const std::byte> file, TargaHeader& h)
{
    kernel::ByteReader in(file);
    if (!in.ReadU8(h.idLength) || !in.ReadU8(h.mapType) || !in.ReadU8(h.imageType)
        || !in.ReadU16LE(h.mapFirst) || !in.ReadU16LE(h.mapLength) || !in.ReadU8(h.mapEntryBits)
        || !in.Skip(4) || !in.ReadU16LE(h.width) || !in.ReadU16LE(h.height) || !in.ReadU8(h.pixelBits)
        || !in.ReadU8(h.descriptor))
        return kUnreadableTarga;
    const uint8_t kind = h.Kind();
    if (h.mapType > 1 || (kind != kMapped && kind != kTrueColor && kind != kGray)
        || (h.imageType & ~(kRle | 3)))
        return kUnreadableTarga;
    if (kind == kMapped) {
        if (h.mapType != 1 || h.pixelBits != 8 || static_cast<size_t>(h.mapFirst) + h.mapLength > 256)
            return kUnreadableTarga; // indices beyond one byte, or a map past 256 entries
        if (h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
            return kUnreadableTarga;
        h.kitDepth = 8;
    } else if (kind == kGray) {
        if (h.pixelBits != 8)
            return kUnreadableTarga;
        h.kitDepth = 8;
    } else {
        if (h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32)
            return kUnreadableTarga;
        h.kitDepth = 24;
    }
    return kOk;
}

int ReadHeader(std::span<const std::byte> file, TargaHeader& h)
{
    if (const int code = ReadHeaderForm(file, h))
        return code;
    return CheckImageSize(h.width, h.height, h.kitDepth);
}

// A colour of `bits` (15, 16, 24 or 32) as stored, little-endian blue first.
RGBQUAD ColorOf(const BYTE* p, int bits)
{
    if (bits <= 16) {
        const unsigned v = p[0] | p[1] << 8;
        auto scale = [](unsigned five) { return static_cast<BYTE>((five * 255 + 15) / 31); };
        return RGBQUAD { scale(v & 31), scale(v >> 5 & 31), scale(v >> 10 & 31), 0 };
    }
    if (bits == 24)
        return RGBQUAD { p[0], p[1], p[2], 0 };
    const int alpha = p[3];
    auto over = [&](BYTE c) { return static_cast<BYTE>((c * alpha + 255 * (255 - alpha) + 127) / 255); };
    return RGBQUAD { over(p[0]), over(p[1]), over(p[2]), 0 };
}

// The pixels' bytes a stored row at a time: plain rows where they lie in the file, run-length
// packets expanded into a row of their own; a packet may run on into the next row, never past
// the picture.
class StoredRows {
public:
    StoredRows(kernel::ByteReader& in, const TargaHeader& h, size_t pixelBytes)
        : m_in(in)
        , m_rle(h.Rle())
        , m_pixelBytes(pixelBytes)
        , m_rowBytes(h.width * pixelBytes)
        , m_pixelsLeft(static_cast<size_t>(h.width) * h.height)
        , m_line(m_rle ? m_rowBytes : 0)
    {
    }

    // The next row's bytes; null when the file ends or a packet runs past the picture.
    const BYTE* Next()
    {
        if (!m_rle) {
            std::span<const std::byte> bytes;
            return m_in.ReadBytes(m_rowBytes, bytes) ? reinterpret_cast<const BYTE*>(bytes.data()) : nullptr;
        }
        for (size_t done = 0; done < m_rowBytes;) {
            if (!m_packetLeft && !StartPacket())
                return nullptr;
            const size_t bytes = std::min(m_packetLeft * m_pixelBytes, m_rowBytes - done);
            if (m_repeat) {
                for (size_t at = 0; at < bytes; at += m_pixelBytes)
                    std::memcpy(m_line.data() + done + at, m_value.data(), m_pixelBytes);
            } else {
                std::span<const std::byte> raw;
                if (!m_in.ReadBytes(bytes, raw))
                    return nullptr;
                std::memcpy(m_line.data() + done, raw.data(), bytes);
            }
            m_packetLeft -= bytes / m_pixelBytes;
            done += bytes;
        }
        return m_line.data();
    }

private:
    bool StartPacket()
    {
        uint8_t packet = 0;
        if (!m_in.ReadU8(packet))
            return false;
        m_packetLeft = (packet & 0x7F) + 1u;
        if (m_packetLeft > m_pixelsLeft)
            return false; // a packet past the picture
        m_pixelsLeft -= m_packetLeft;
        m_repeat = packet & 0x80;
        std::span<const std::byte> value;
        if (m_repeat && !m_in.ReadBytes(m_pixelBytes, value))
            return false;
        if (m_repeat)
            std::memcpy(m_value.data(), value.data(), m_pixelBytes);
        return true;
    }

    kernel::ByteReader& m_in;
    const bool m_rle;
    const size_t m_pixelBytes;
    const size_t m_rowBytes;
    size_t m_pixelsLeft; // of the picture, not yet in a packet
    size_t m_packetLeft = 0;
    bool m_repeat = false;
    std::array<BYTE, 4> m_value {};
    std::vector<BYTE> m_line;
};

int DecodeTarga(std::span<const std::byte> file, ImageDescriptor& image)
{
    TargaHeader h;
    if (const int code = ReadHeader(file, h))
        return code;
    const ImageShape shape = ShapeOf(image);
    if (shape.width != h.width || shape.height != h.height || shape.bits != h.kitDepth)
        return kOutOfRange;
    kernel::ByteReader in(file.subspan(kHeaderSize));
    if (!in.Skip(h.idLength))
        return kUnreadableTarga;
    std::vector<RGBQUAD> map(256);
    if (h.mapType == 1) {
        const size_t entryBytes = (h.mapEntryBits + 7u) / 8;
        std::span<const std::byte> entries;
        if (!in.ReadBytes(static_cast<size_t>(h.mapLength) * entryBytes, entries))
            return kUnreadableTarga;
        if (h.Kind() == kMapped) {
            for (size_t i = 0; i < h.mapLength; ++i)
                map[h.mapFirst + i]
                    = ColorOf(reinterpret_cast<const BYTE*>(entries.data()) + i * entryBytes, h.mapEntryBits);
        }
    }
    const size_t pixelBytes = (h.pixelBits + 7u) / 8;
    StoredRows rows(in, h, pixelBytes);
    const bool topFirst = h.descriptor & kTopOrigin;
    const bool mirrored = h.descriptor & kRightToLeft;
    // Indices and 24-bit colours left to right are the kit's rows as they are.
    const bool asStored = !mirrored && (shape.bits == 8 || h.pixelBits == 24);
    for (LONG stored = 0; stored < shape.height; ++stored) {
        BYTE* row = RowOf(image, shape, topFirst ? stored : shape.height - 1 - stored);
        const BYTE* from = rows.Next();
        if (!from)
            return kUnreadableTarga;
        if (asStored) {
            std::memcpy(row, from, static_cast<size_t>(shape.width) * pixelBytes);
            continue;
        }
        for (LONG i = 0; i < shape.width; ++i) {
            const LONG x = mirrored ? shape.width - 1 - i : i;
            const BYTE* pixel = from + static_cast<size_t>(i) * pixelBytes;
            if (shape.bits == 8) {
                row[x] = pixel[0];
                continue;
            }
            const RGBQUAD q = ColorOf(pixel, h.pixelBits);
            row[3 * x] = q.rgbBlue;
            row[3 * x + 1] = q.rgbGreen;
            row[3 * x + 2] = q.rgbRed;
        }
    }
    if (shape.bits == 8) {
        for (int i = 0; i < 256; ++i) {
            const BYTE level = static_cast<BYTE>(i);
            image.palette[i]
                = h.Kind() == kGray ? RGBQUAD { level, level, level, 0 } : map[static_cast<size_t>(i)];
        }
        image.colorCount = h.Kind() == kGray ? 256 : h.mapFirst + h.mapLength;
    }
    return kOk;
}

void Append(std::vector<std::byte>& out, const BYTE* bytes, size_t count)
{
    const auto* first = reinterpret_cast<const std::byte*>(bytes);
    out.insert(out.end(), first, first + count);
}

// One row of pixels as run-length packets: repeats of two or more as run packets, the rest as
// raw packets.
void EncodeRow(const BYTE* row, size_t count, size_t pixelBytes, std::vector<std::byte>& out)
{
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(row + a * pixelBytes, row + b * pixelBytes, pixelBytes) == 0;
    };
    auto put = [&](size_t first, size_t n) { Append(out, row + first * pixelBytes, n * pixelBytes); };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < kLongestPacket && same(i, i + run))
            ++run;
        if (run >= 2) {
            out.push_back(std::byte(0x80 | (run - 1)));
            put(i, 1);
            i += run;
            continue;
        }
        size_t end = i + 1;
        while (end < count && end - i < kLongestPacket && !(end + 1 < count && same(end, end + 1)))
            ++end;
        out.push_back(std::byte(end - i - 1));
        put(i, end - i);
        i = end;
    }
}

// The header and colour map; then the rows bottom first, as the kit stores them, which plain
// 8- and 24-bit rows without padding are already.
int EncodeTarga(const ImageDescriptor& image, int options, EncodedFile& file)
{
    const ImageShape shape = ShapeOf(image);
    if (shape.width > 0xFFFF || shape.height > 0xFFFF)
        return kOutOfRange;
    const bool rle = options == 1;
    const bool mapped = shape.bits <= 8;
    const size_t pixelBytes = mapped ? 1 : 3;
    const size_t lineBytes = static_cast<size_t>(shape.width) * pixelBytes;
    kernel::ByteWriter header;
    header.WriteU8(0); // no image id
    header.WriteU8(mapped ? 1 : 0);
    header.WriteU8(static_cast<uint8_t>((mapped ? kMapped : kTrueColor) | (rle ? kRle : 0)));
    header.WriteU16LE(0);
    header.WriteU16LE(mapped ? 256 : 0);
    header.WriteU8(mapped ? 24 : 0);
    header.WriteU32LE(0); // origin
    header.WriteU16LE(static_cast<uint16_t>(shape.width));
    header.WriteU16LE(static_cast<uint16_t>(shape.height));
    header.WriteU8(mapped ? 8 : 24);
    header.WriteU8(0); // bottom-left origin: rows as the kit stores them
    if (mapped) {
        const size_t table = TableEntries(shape.bits);
        const size_t count
            = image.colorCount > 0 ? std::min(static_cast<size_t>(image.colorCount), table) : table;
        for (size_t i = 0; i < 256; ++i) {
            const RGBQUAD q = i < count ? image.palette[i] : RGBQUAD {};
            header.WriteU8(q.rgbBlue);
            header.WriteU8(q.rgbGreen);
            header.WriteU8(q.rgbRed);
        }
    }
    std::vector<std::byte>& out = file.bytes;
    Append(out, header.Bytes().data(), header.Size());
    if (!rle && (shape.bits == 8 || shape.bits == 24) && shape.stride == lineBytes) {
        file.rows = { reinterpret_cast<const std::byte*>(image.pixels),
            lineBytes * static_cast<size_t>(shape.height) };
        return kOk;
    }
    // Room for every row, as packets at worst one byte longer per 128 pixels, so the file is not
    // moved as it grows.
    out.reserve(out.size()
        + (lineBytes + static_cast<size_t>(shape.width) / kLongestPacket + 1)
            * static_cast<size_t>(shape.height));
    // 1- and 4-bit rows are widened to an index a byte.
    std::vector<BYTE> line(shape.bits < 8 ? lineBytes : 0);
    for (LONG stored = 0; stored < shape.height; ++stored) {
        const BYTE* row = RowOf(image, shape, shape.height - 1 - stored);
        if (!line.empty()) {
            for (LONG x = 0; x < shape.width; ++x)
                line[static_cast<size_t>(x)] = IndexAt(row, x, shape.bits);
            row = line.data();
        }
        if (rle)
            EncodeRow(row, static_cast<size_t>(shape.width), pixelBytes, out);
        else
            Append(out, row, lineBytes);
    }
    return kOk;
}

class TargaCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Targa; }
    std::string_view Name() const override { return "TARGA"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    bool MemoryForms() const override { return false; }
    KitCode UnreadableCode() const override { return kUnreadableTarga; }

    // TARGA files have no signature: a header whose fields name forms of the format is taken,
    // so that a picture past the limits or without pixels is refused for that, as a TARGA file.
    bool Sniff(std::span<const std::byte> head) const override
    {
        TargaHeader header;
        return ReadHeaderForm(head, header) == kOk && head.size() > kHeaderSize;
    }

    int DoReadInformation(std::span<const std::byte> file, ImageInformation& info) const override
    {
        TargaHeader h;
        if (const int code = ReadHeader(file, h))
            return code == kNoMemory
                ? RefuseSize(info, static_cast<uint64_t>(h.width), static_cast<uint64_t>(h.height))
                : code;
        info = ImageInformation { h.width, h.height, h.kitDepth, h.kitDepth == 8 ? 256 : 0, -1,
            h.Rle() ? "run lengths" : "none" };
        if (h.pixelBits == 32 || (h.mapType != 0 && h.mapEntryBits == 32))
            info.flattenedTransparency = "an alpha channel";
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        return DecodeTarga(file, image);
    }

    int DoEncode(const ImageDescriptor& image, int options, int, EncodedFile& file) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        return EncodeTarga(image, options, file);
    }
};

} // namespace

} // namespace targafile

const ImageCodec& TargaImageCodec()
{
    static const targafile::TargaCodec codec;
    return codec;
}

} // namespace imagingkit
