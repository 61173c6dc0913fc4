// PCX files, our run-length codec. Read: 1 bit (black and white), 1 bit in four planes and
// 4 bits (the header's 16 colours), 8 bits (the 256-colour table after the pixels, else
// grays) and 24 bits as three 8-bit planes. Rows are decoded a line (every plane) at a time: a
// run past its line, a line shorter than the width or pixels past the end are damage. Written:
// black-and-white pictures at 1 bit, other 1-bit and 4-bit ones in four planes, 8-bit ones with
// the table after the pixels; options and value are ignored.
#include "codecs/Codecs.h"

#include "ImageStore.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>

#include <array>
#include <cstring>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace pcxfile {

namespace {

// Reads and writes PCX pictures with no outside library. ReadHeader turns the 128 header bytes
// into a PcxHeader with a size and a kit depth, and both the information call and DecodePcx start
// from it. DecodePcx then unpacks line after line with DecodeLine, rearranges the planes into the
// image's rows and fills the palette last, because an 8-bit file's table is looked for where the
// pixels ended. EncodePcx goes the other way: header, planes packed by EncodePlane, then the
// table, handing over the bytes only once all are made.
constexpr std::array<std::string_view, 1> kExtensions { "pcx" };
constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kRunLength = 1;
constexpr uint8_t kTableMark = 0x0C; // before the 768-byte table of 8-bit files
constexpr size_t kTableSize = 1 + 768;
// Both top bits set mark a run, and the six bits below hold its count, hence the longest run of
// 63.
constexpr uint8_t kRunFlag = 0xC0;
constexpr uint8_t kLongestRun = 0x3F;

struct PcxHeader {
    uint8_t version = 0;
    uint8_t bitsPerPixel = 0; // per plane
    uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::array<RGBQUAD, 16> colors {}; // the header's table
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0; // per plane
    LONG width = 0;
    LONG height = 0;
    int kitDepth = 0;
};

// Fills the header as it goes, so after a refused size the width and height are already there for
// the caller to report.
int ReadHeader(std::span<const std::byte> file, PcxHeader& header)
{
    kernel::ByteReader in(file);
    uint8_t manufacturer = 0;
    uint8_t encoding = 0;
    if (!in.ReadU8(manufacturer) || !in.ReadU8(header.version) || !in.ReadU8(encoding)
        || !in.ReadU8(header.bitsPerPixel) || !in.ReadU16LE(header.xMin) || !in.ReadU16LE(header.yMin)
        || !in.ReadU16LE(header.xMax) || !in.ReadU16LE(header.yMax) || !in.Skip(4)) // resolution
        return kUnreadablePcx;
    for (RGBQUAD& color : header.colors) {
        uint8_t r = 0, g = 0, b = 0;
        if (!in.ReadU8(r) || !in.ReadU8(g) || !in.ReadU8(b))
            return kUnreadablePcx;
        // The file stores red, green, blue; RGBQUAD starts with blue.
        color = RGBQUAD { b, g, r, 0 };
    }
    // The fields read here end at byte 68 and the rest goes unread, yet all 128 bytes must be
    // present, because the pixels are taken from that offset.
    if (!in.Skip(1) || !in.ReadU8(header.planes) || !in.ReadU16LE(header.bytesPerLine)
        || file.size() < kHeaderSize)
        return kUnreadablePcx;
    if (manufacturer != kManufacturer || encoding != kRunLength || header.xMax < header.xMin
        || header.yMax < header.yMin)
        return kUnreadablePcx;
    // Both corners belong to the picture: 0 to 639 is 640 wide. The order checked above keeps each
    // side at 1 or more.
    header.width = header.xMax - header.xMin + 1;
    header.height = header.yMax - header.yMin + 1;
    // Depth is bits per plane together with the number of planes; pairs other than these five are
    // refused, so later code can rely on 1, 3 or 4 planes.
    const uint8_t bits = header.bitsPerPixel;
    const uint8_t planes = header.planes;
    if (bits == 1 && planes == 1)
        header.kitDepth = 1;
    else if ((bits == 1 && planes == 4) || (bits == 4 && planes == 1))
        header.kitDepth = 4;
    else if (bits == 8 && planes == 1)
        header.kitDepth = 8;
    else if (bits == 8 && planes == 3)
        header.kitDepth = 24;
    else
        return kUnreadablePcx;
    // Compared in bits, per plane: 10 pixels of 4 bits take 40, so 5 bytes pass and 4 do not.
    // Longer lines are allowed and their padding is skipped. The decoding loops index by pixel and
    // rely on this.
    if (static_cast<uint64_t>(header.bytesPerLine) * 8 < static_cast<uint64_t>(header.width) * bits)
        return kUnreadablePcx; // lines shorter than the picture
    return CheckImageSize(header.width, header.height, header.kitDepth);
}

// Decodes one line of every plane into `line`; false when a run passes its end or the data
// ends first.
bool DecodeLine(kernel::ByteReader& in, std::span<BYTE> line)
{
    // A byte below 0xC0 stands for itself; otherwise it gives a count for the byte after it, so C5
    // 41 is five times 41 and C1 C8 a single C8. A run may cross from one plane into the next, as
    // `line` holds them all, but not into the next line.
    size_t at = 0;
    while (at < line.size()) {
        uint8_t byte = 0;
        if (!in.ReadU8(byte))
            return false;
        size_t count = 1;
        if ((byte & kRunFlag) == kRunFlag) {
            count = byte & kLongestRun;
            if (!in.ReadU8(byte))
                return false;
        }
        // Written as a subtraction from what is left, so that nothing is stored past the line. A
        // count of zero passes, uses up its two bytes and stores nothing.
        if (count > line.size() - at)
            return false;
        std::memset(line.data() + at, byte, count);
        at += count;
    }
    return true;
}

int DecodePcx(std::span<const std::byte> file, ImageDescriptor& image)
{
    PcxHeader header;
    if (const int code = ReadHeader(file, header))
        return code;
    const ImageShape shape = ShapeOf(image);
    // The buffer was made by the caller, and the rows below are filled by the header's size, so
    // the two have to agree exactly.
    if (shape.width != header.width || shape.height != header.height || shape.bits != header.kitDepth)
        return kOutOfRange;
    const size_t planeBytes = header.bytesPerLine;
    // One line of every plane, plane after plane: 4 planes of 80 bytes make 320.
    std::vector<BYTE> line(planeBytes * header.planes);
    kernel::ByteReader in(file.subspan(kHeaderSize));
    for (LONG y = 0; y < shape.height; ++y) {
        if (!DecodeLine(in, line))
            return kUnreadablePcx;
        BYTE* row = RowOf(image, shape, y);
        if (header.planes == 1) {
            // A single plane is already packed as the image's row is. The smaller length keeps the
            // copy inside both, as the file's line may carry padding.
            std::memcpy(row, line.data(), std::min(planeBytes, RowBytes(shape.width, shape.bits)));
        } else if (shape.bits == 24) {
            for (LONG x = 0; x < shape.width; ++x) {
                // The planes come as red, green, blue and land at offsets 2, 1 and 0 of the pixel.
                for (int c = 0; c < 3; ++c)
                    row[3 * x + 2 - c] = line[static_cast<size_t>(c) * planeBytes + static_cast<size_t>(x)];
            }
        } else { // four 1-bit planes, the first the lowest bit
            for (LONG x = 0; x < shape.width; ++x) {
                BYTE index = 0;
                // Each plane gives one bit of the index: a pixel set in the first and third planes
                // only is 1 + 4 = 5.
                for (int p = 0; p < 4; ++p)
                    index |= static_cast<BYTE>(
                        IndexAt(line.data() + static_cast<size_t>(p) * planeBytes, x, 1) << p);
                SetIndex(row, x, 4, index);
            }
        }
    }
    // The header's own colours are ignored at 1 bit, which is why EncodePcx uses that form only
    // for an exact black and white table.
    if (shape.bits == 1) {
        image.palette[0] = RGBQUAD { 0, 0, 0, 0 };
        image.palette[1] = RGBQUAD { 255, 255, 255, 0 };
        image.colorCount = 2;
    } else if (shape.bits == 4) {
        std::memcpy(image.palette, header.colors.data(), 16 * sizeof(RGBQUAD));
        image.colorCount = 16;
    } else if (shape.bits == 8) {
        // The table is looked for from the end of the file, 769 bytes back, and only if the file
        // could hold it besides the header.
        const bool table = file.size() >= kHeaderSize + kTableSize
            && file[file.size() - kTableSize] == std::byte(kTableMark);
        // A table that starts after the pixels but ends early was cut.
        uint8_t mark = 0;
        // `in` stands just after the last line here. Fewer than 769 bytes left that begin with the
        // mark are a cut table; anything else without a table falls through to the gray ramp.
        if (!table && in.Remaining() < kTableSize && in.ReadU8(mark) && mark == kTableMark)
            return kUnreadablePcx;
        const auto* entries = reinterpret_cast<const BYTE*>(file.data() + file.size() - kTableSize + 1);
        for (int i = 0; i < 256; ++i) {
            image.palette[i] = table
                ? RGBQUAD { entries[3 * i + 2], entries[3 * i + 1], entries[3 * i], 0 }
                : RGBQUAD { static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0 };
        }
        image.colorCount = 256;
    }
    return kOk;
}

// Packs one plane of one line by itself, so no run crosses a line, which DecodeLine would refuse.
// 100 equal zero bytes become FF 00 for the first 63 and E5 00 for the other 37.
void EncodePlane(std::span<const BYTE> plane, kernel::ByteWriter& out)
{
    size_t at = 0;
    while (at < plane.size()) {
        size_t run = 1;
        while (at + run < plane.size() && run < kLongestRun && plane[at + run] == plane[at])
            ++run;
        // A single byte with both top bits set would read as a run count.
        if (run > 1 || (plane[at] & kRunFlag) == kRunFlag)
            out.WriteU8(static_cast<uint8_t>(kRunFlag | run));
        out.WriteU8(plane[at]);
        at += run;
    }
}

// The order counts: white first and black second is not a match, since a 1-bit file reads back
// with 0 as black and 1 as white.
bool IsBlackAndWhite(const ImageDescriptor& image)
{
    auto is = [](const RGBQUAD& q, BYTE level) {
        return q.rgbRed == level && q.rgbGreen == level && q.rgbBlue == level;
    };
    return is(image.palette[0], 0) && is(image.palette[1], 255);
}

int EncodePcx(const ImageDescriptor& image, std::vector<std::byte>& file)
{
    const ImageShape shape = ShapeOf(image);
    // 24-bit pictures can be read but are not written.
    if (shape.bits > 8)
        return kBitsNotSupported;
    if (shape.width > 0xFFFF || shape.height > 0xFFFF)
        return kOutOfRange;
    const bool oneBit = shape.bits == 1 && IsBlackAndWhite(image);
    // A 1-bit picture in other colours takes four planes, where the header's table can hold its
    // two colours; it reads back as a 4-bit picture.
    const uint8_t planes = shape.bits == 8 || oneBit ? 1 : 4;
    const uint8_t bits = shape.bits == 8 ? 8 : 1;
    // Rounded up to whole 16-bit words: 17 pixels at 1 bit give 32 / 16 * 2 = 4 bytes, 11 pixels
    // at 8 bits give 103 / 16 * 2 = 12.
    const size_t planeBytes
        = (static_cast<size_t>(shape.width) * bits + 15) / 16 * 2; // even, as readers expect
    const size_t table = TableEntries(shape.bits);
    const size_t count
        = image.colorCount > 0 ? std::min(static_cast<size_t>(image.colorCount), table) : table;
    // Entries past the image's count go out black, so leftovers in its palette do not reach the
    // file.
    auto color = [&](size_t i) { return i < count ? image.palette[i] : RGBQUAD {}; };

    kernel::ByteWriter out;
    out.WriteU8(kManufacturer);
    out.WriteU8(5); // version: 3.0 with a table
    out.WriteU8(kRunLength);
    out.WriteU8(bits);
    out.WriteU16LE(0);
    out.WriteU16LE(0);
    // The last column and row, not the size, to match the + 1 in ReadHeader.
    out.WriteU16LE(static_cast<uint16_t>(shape.width - 1));
    out.WriteU16LE(static_cast<uint16_t>(shape.height - 1));
    out.WriteU16LE(96);
    out.WriteU16LE(96);
    for (size_t i = 0; i < 16; ++i) {
        // 8-bit pictures leave these 16 entries black; their colours follow the pixels.
        const RGBQUAD q = shape.bits == 8 ? RGBQUAD {} : color(i);
        out.WriteU8(q.rgbRed);
        out.WriteU8(q.rgbGreen);
        out.WriteU8(q.rgbBlue);
    }
    out.WriteU8(0);
    out.WriteU8(planes);
    out.WriteU16LE(static_cast<uint16_t>(planeBytes));
    out.WriteU16LE(1); // the table holds colours
    // 70 bytes are written by now, so 58 zeros follow and the pixels start where DecodePcx looks
    // for them.
    while (out.Size() < kHeaderSize)
        out.WriteU8(0);

    std::vector<BYTE> plane(planeBytes);
    for (LONG y = 0; y < shape.height; ++y) {
        const BYTE* row = RowOf(image, shape, y);
        for (uint8_t p = 0; p < planes; ++p) {
            // Leaves the padding after the last pixel as zeros.
            std::fill(plane.begin(), plane.end(), BYTE { 0 });
            for (LONG x = 0; x < shape.width; ++x) {
                const BYTE index = IndexAt(row, x, shape.bits);
                if (bits == 8)
                    plane[static_cast<size_t>(x)] = index;
                else
                    SetIndex(plane.data(), x, 1, static_cast<BYTE>(planes == 1 ? index : index >> p & 1));
            }
            EncodePlane(plane, out);
        }
    }
    if (shape.bits == 8) {
        // Mark and table have to be the last 769 bytes, since DecodePcx finds them by counting
        // back from the end.
        out.WriteU8(kTableMark);
        for (size_t i = 0; i < 256; ++i) {
            out.WriteU8(color(i).rgbRed);
            out.WriteU8(color(i).rgbGreen);
            out.WriteU8(color(i).rgbBlue);
        }
    }
    // `file` is assigned only here, so the refusals above leave it as it was.
    const std::vector<uint8_t> bytes = out.Take();
    const auto* first = reinterpret_cast<const std::byte*>(bytes.data());
    file.assign(first, first + bytes.size());
    return kOk;
}

class PcxCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Pcx; }
    std::string_view Name() const override { return "PCX"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    bool MemoryForms() const override { return false; }
    KitCode UnreadableCode() const override { return kUnreadablePcx; }

    // Looks at the version as well, which ReadHeader reads but does not judge.
    bool Sniff(std::span<const std::byte> head) const override
    {
        return head.size() >= 4 && head[0] == std::byte(kManufacturer) && head[1] <= std::byte(5)
            && head[2] == std::byte(kRunLength);
    }

    int DoReadInformation(std::span<const std::byte> file, ImageInformation& info) const override
    {
        PcxHeader header;
        // kNoMemory is CheckImageSize's answer for a header that is otherwise sound, so the size
        // it states is passed on; other codes go back as they are.
        if (const int code = ReadHeader(file, header))
            return code == kNoMemory
                ? RefuseSize(info, static_cast<uint64_t>(header.width), static_cast<uint64_t>(header.height))
                : code;
        info = ImageInformation { header.width, header.height, header.kitDepth,
            static_cast<int>(TableEntries(header.kitDepth)), -1,
            header.planes > 1 ? "run lengths, " + std::to_string(header.planes) + " planes" : "run lengths" };
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        // A width of zero from ShapeOf marks a descriptor that cannot be used, and is caught
        // before the file is looked at.
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        return DecodePcx(file, image);
    }

    int DoEncode(const ImageDescriptor& image, int, int, EncodedFile& file) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        return EncodePcx(image, file.bytes);
    }
};

} // namespace

} // namespace pcxfile

const ImageCodec& PcxImageCodec()
{
    static const pcxfile::PcxCodec codec;
    return codec;
}

} // namespace imagingkit
