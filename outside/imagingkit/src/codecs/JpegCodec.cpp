// JPEG files over libjpeg-turbo: gray pictures come out 8-bit with a gray ramp, colour ones
// 24-bit, CMYK converted (Adobe's inverted form included). A file that ends before its last
// scan is damaged, not padded with gray. Options: 0 baseline, 1 progressive, 2 optimised Huffman
// tables; the value is the quality, clamped to 1..100. Indexed pictures go out gray when every
// colour they use is gray, else as RGB.
#include "codecs/Codecs.h"

#include "ImageStore.h"
#include "codecs/JpegLibrary.h"

#include <pravane/gdi/PackedDib.h>

#include <jerror.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace imagingkit {

// The file's own helpers, apart from the other codecs' when files are compiled together.
namespace jpegfile {

namespace {

// Turns JPEG bytes into rows of the caller's image and back, through the function table Libjpeg()
// returns. JpegRead and JpegWrite own libjpeg's state, while ReadHeader, ReadRows and WriteRows
// run the calls that can fail, each setting its own jump first. A read goes through constructor,
// header, shape check, rows and palette; a write gathers its rows, then goes through constructor,
// WriteRows and a copy of the bytes. LoadLibjpeg has to succeed before either class is
// constructed, since Libjpeg() dereferences what it gave. Vectors stay in the calling frames, so
// that no jump passes over their destructors.
constexpr std::array<std::string_view, 3> kExtensions { "jpg", "jpeg", "jpe" };
constexpr int kProgressive = 1;
constexpr int kOptimised = 2;

// libjpeg's failures end the call through longjmp to the function that set the jump.
struct JpegError {
    // Has to stay the first member: libjpeg hands back a pointer to this manager, and Fail and
    // Message cast it to the whole JpegError.
    jpeg_error_mgr manager;
    // Usable only while the function that last set it is still running, so the two constructors,
    // ReadHeader, ReadRows and WriteRows each set it anew.
    std::jmp_buf jump;
    // Set by Message and looked at once the rows are read; libjpeg carries on after this warning,
    // so its calls still report success.
    bool cutShort = false;
};

// Must not return, as libjpeg would then run on in a broken state. The 1 is what setjmp gives at
// the second return, and takes the function that set the jump into its failure branch.
void Fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// libjpeg passes warnings with a level of -1 and trace messages with 0 or more. Only an early end
// of the data is noted; other warnings are dropped and the picture is still accepted.
void Message(j_common_ptr info, int level)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    if (level < 0 && error->manager.msg_code == JWRN_JPEG_EOF)
        error->cutShort = true;
}

// Replaces libjpeg's default, which prints to stderr.
void Output(j_common_ptr) { }

// std_error fills the whole manager with defaults, among them an error_exit that ends the process,
// so the three replacements have to come after it.
void InstallErrors(JpegError& error)
{
    Libjpeg().std_error(&error.manager);
    error.manager.error_exit = Fail;
    error.manager.emit_message = Message;
    error.manager.output_message = Output;
}

// One decompression, destroyed on every path.
class JpegRead {
public:
    explicit JpegRead(std::span<const std::byte> file)
    {
        InstallErrors(m_error);
        m_info.err = &m_error.manager;
        // Reached a second time when a call below fails. If that was CreateDecompress, m_created
        // is still false and the object tests as false.
        if (setjmp(m_error.jump))
            return;
        Libjpeg().CreateDecompress(&m_info, JPEG_LIB_VERSION, sizeof(m_info));
        m_created = true;
        Libjpeg().mem_src(&m_info, reinterpret_cast<const unsigned char*>(file.data()),
            static_cast<unsigned long>(file.size()));
    }
    // m_info.err points into this very object, and a copy would also destroy the same libjpeg
    // state twice.
    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;
    ~JpegRead()
    {
        if (m_created)
            Libjpeg().destroy_decompress(&m_info);
    }

    explicit operator bool() const { return m_created; }
    jpeg_decompress_struct& Info() { return m_info; }
    JpegError& Error() { return m_error; }

private:
    JpegError m_error {};
    jpeg_decompress_struct m_info {};
    bool m_created = false;
};

// Reads the header; false on a libjpeg failure. Only trivially destructible objects live in
// the frames that set a jump.
bool ReadHeader(JpegRead& read)
{
    if (setjmp(read.Error().jump))
        return false;
    // TRUE makes a file that holds only tables and no picture an error, which comes back through
    // the jump.
    return Libjpeg().read_header(&read.Info(), TRUE) == JPEG_HEADER_OK;
}

// DoReadInformation reports this depth and DecodeJpeg demands it of the buffer, so both have to
// take it from here.
int KitDepthOf(const jpeg_decompress_struct& info)
{
    return info.num_components == 1 ? 8 : 24;
}

// YCCK counts too: libjpeg turns it into CMYK but goes no further towards RGB, so ReadRows does
// the rest.
bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Decodes every row into `rows` (CMYK rows into `scratch`, four bytes a pixel, converted here).
bool ReadRows(JpegRead& read, BYTE* const* rows, BYTE* scratch)
{
    jpeg_decompress_struct& info = read.Info();
    if (setjmp(read.Error().jump))
        return false;
    const bool cmyk = IsCmyk(info);
    // Has to come after read_header, which sets a default, and before start_decompress, which
    // fixes the conversion. JCS_EXT_BGR is libjpeg-turbo's own and gives the byte order of the
    // image's rows, so colour rows need no swap.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    Libjpeg().start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        BYTE* row = rows[info.output_scanline];
        JSAMPROW target = cmyk ? scratch : row;
        // The loop moves on only as libjpeg advances output_scanline, so a call that gives no row
        // has to end it.
        if (Libjpeg().read_scanlines(&info, &target, 1) != 1)
            return false;
        if (!cmyk)
            continue;
        // Adobe's files store the inks inverted: what is read is 255 - ink.
        const bool inverted = info.saw_Adobe_marker;
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const BYTE* ink = scratch + 4 * x;
            const int k = inverted ? ink[3] : 255 - ink[3];
            for (int c = 0; c < 3; ++c) {
                const int paper = inverted ? ink[c] : 255 - ink[c];
                // Cyan, magenta and yellow (c = 0, 1, 2) give red, green and blue, stored at
                // offsets 2, 1 and 0. Both factors are light left over, not ink: 200 with a k of
                // 128 gives 200 * 128 / 255 = 100.
                row[3 * x + 2 - c] = static_cast<BYTE>(paper * k / 255);
            }
        }
    }
    // Reads on to the end marker, so a file that stops after its pixels without one still raises
    // the early-end warning.
    Libjpeg().finish_decompress(&info);
    return true;
}

int DecodeJpeg(std::span<const std::byte> file, ImageDescriptor& image)
{
    JpegRead read(file);
    if (!read)
        return kNoMemory;
    if (!ReadHeader(read))
        return kUnreadableJpeg;
    const jpeg_decompress_struct& info = read.Info();
    const ImageShape shape = ShapeOf(image);
    // The caller made the buffer beforehand, so the header is compared with it again: libjpeg
    // writes rows of the file's size, and a smaller buffer would be overrun.
    if (shape.width != static_cast<LONG>(info.image_width)
        || shape.height != static_cast<LONG>(info.image_height) || shape.bits != KitDepthOf(info))
        return kOutOfRange;
    std::vector<BYTE*> rows(static_cast<size_t>(shape.height));
    for (LONG y = 0; y < shape.height; ++y)
        rows[static_cast<size_t>(y)] = RowOf(image, shape, y);
    // A single row is enough, since ReadRows converts each one before it reads the next: 400 bytes
    // for a width of 100. Other pictures leave it empty and unused.
    std::vector<BYTE> scratch(IsCmyk(info) ? static_cast<size_t>(shape.width) * 4 : 0);
    // On failure the image may already hold some decoded rows, but its palette and colorCount are
    // untouched.
    if (!ReadRows(read, rows.data(), scratch.data()) || read.Error().cutShort)
        return kUnreadableJpeg;
    if (shape.bits == 8) {
        for (int i = 0; i < 256; ++i)
            image.palette[i]
                = RGBQUAD { static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0 };
        image.colorCount = 256;
    }
    return kOk;
}

// One compression into a buffer libjpeg allocates, destroyed and freed on every path.
class JpegWrite {
public:
    JpegWrite()
    {
        InstallErrors(m_error);
        m_info.err = &m_error.manager;
        if (setjmp(m_error.jump))
            return;
        Libjpeg().CreateCompress(&m_info, JPEG_LIB_VERSION, sizeof(m_info));
        m_created = true;
        // The null pointer and zero size make libjpeg allocate the buffer with malloc. It keeps
        // the addresses of both members and stores the final values there when compression
        // finishes.
        Libjpeg().mem_dest(&m_info, &m_buffer, &m_size);
    }
    JpegWrite(const JpegWrite&) = delete;
    JpegWrite& operator=(const JpegWrite&) = delete;
    ~JpegWrite()
    {
        if (m_created)
            Libjpeg().destroy_compress(&m_info);
        std::free(m_buffer);
    }

    explicit operator bool() const { return m_created; }
    jpeg_compress_struct& Info() { return m_info; }
    JpegError& Error() { return m_error; }
    // Meaningful only after WriteRows has returned true; the span points into m_buffer and ends
    // with this object.
    std::span<const std::byte> Bytes() const
    {
        return { reinterpret_cast<const std::byte*>(m_buffer), m_size };
    }

private:
    JpegError m_error {};
    jpeg_compress_struct m_info {};
    unsigned char* m_buffer = nullptr;
    unsigned long m_size = 0;
    bool m_created = false;
};

struct JpegSettings {
    JDIMENSION width;
    JDIMENSION height;
    bool gray;
    int quality;
    int mode;
};

// Expects rows of one gray byte a pixel or of blue, green, red, as settings.gray says. False
// covers every libjpeg failure, a side over the library's own limit among them.
bool WriteRows(JpegWrite& write, const JpegSettings& settings, BYTE* const* rows)
{
    jpeg_compress_struct& info = write.Info();
    if (setjmp(write.Error().jump))
        return false;
    info.image_width = settings.width;
    info.image_height = settings.height;
    info.input_components = settings.gray ? 1 : 3;
    info.in_color_space = settings.gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Needs in_color_space, from which it picks the file's colour space, and resets quality and
    // scans, so it has to precede the calls below.
    Libjpeg().set_defaults(&info);
    // TRUE keeps the quantisation values within the 8 bits baseline files allow, however low the
    // quality.
    Libjpeg().set_quality(&info, settings.quality, TRUE);
    if (settings.mode == kProgressive)
        Libjpeg().simple_progression(&info);
    info.optimize_coding = settings.mode == kOptimised;
    Libjpeg().start_compress(&info, TRUE);
    // libjpeg advances next_scanline itself as it takes each row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rows[info.next_scanline];
        Libjpeg().write_scanlines(&info, &row, 1);
    }
    Libjpeg().finish_compress(&info);
    return true;
}

// Without libjpeg, JPEG files read as damaged ones and cannot be written.
class JpegCodec final : public ImageCodec {
public:
    ImageFormat Format() const override { return ImageFormat::Jpeg; }
    std::string_view Name() const override { return "JPEG"; }
    std::span<const std::string_view> Extensions() const override { return kExtensions; }
    bool Lossless() const override { return false; }
    KitCode UnreadableCode() const override { return kUnreadableJpeg; }

    bool Sniff(std::span<const std::byte> head) const override
    {
        return head.size() >= 3 && head[0] == std::byte(0xFF) && head[1] == std::byte(0xD8)
            && head[2] == std::byte(0xFF);
    }

    int DoReadInformation(std::span<const std::byte> file, ImageInformation& info) const override
    {
        // The signature comes first, so that other files do not cause the library to be loaded.
        if (!Sniff(file) || !LoadLibjpeg())
            return kUnreadableJpeg;
        JpegRead read(file);
        if (!read)
            return kNoMemory;
        if (!ReadHeader(read))
            return kUnreadableJpeg;
        const jpeg_decompress_struct& header = read.Info();
        // Compared while still unsigned, before the casts to LONG below.
        if (header.image_width > static_cast<JDIMENSION>(gdi::kMaxDibSide)
            || header.image_height > static_cast<JDIMENSION>(gdi::kMaxDibSide))
            return RefuseSize(info, header.image_width, header.image_height);
        const LONG width = static_cast<LONG>(header.image_width);
        const LONG height = static_cast<LONG>(header.image_height);
        if (const int code = CheckStatedSize(info, width, height, KitDepthOf(header)))
            return code;
        info = ImageInformation { width, height, KitDepthOf(header), KitDepthOf(header) == 8 ? 256 : 0, -1,
            header.progressive_mode ? "progressive" : "baseline" };
        return kOk;
    }

    int DoDecode(std::span<const std::byte> file, ImageDescriptor& image) const override
    {
        if (!ShapeOf(image).width)
            return kBadImageBuffer;
        if (!LoadLibjpeg())
            return kUnreadableJpeg;
        return DecodeJpeg(file, image);
    }

    int DoEncode(const ImageDescriptor& image, int options, int value, EncodedFile& file) const override
    {
        const ImageShape shape = ShapeOf(image);
        if (!shape.width)
            return kBadImageBuffer;
        if (!LoadLibjpeg())
            return kNotSupported;
        // Unknown options fall back to baseline instead of failing.
        if (options < 0 || options > 2)
            options = 0;
        const bool gray = shape.bits <= 8 && UsesOnlyGrays(image, shape);
        // Rows in the form libjpeg takes: 24-bit rows as they are, indexed ones looked up.
        const size_t width = static_cast<size_t>(shape.width);
        // One block for all rows, sized by the form they take: a 10 by 4 indexed picture needs 40
        // bytes when gray and 120 in colour. It stays empty for 24-bit pictures, whose rows are
        // used in place.
        std::vector<BYTE> expanded(
            shape.bits <= 8 ? width * (gray ? 1 : 3) * static_cast<size_t>(shape.height) : 0);
        std::vector<BYTE*> rows(static_cast<size_t>(shape.height));
        for (LONG y = 0; y < shape.height; ++y) {
            BYTE* row = RowOf(image, shape, y);
            if (shape.bits > 8) {
                rows[static_cast<size_t>(y)] = row;
                continue;
            }
            BYTE* out = expanded.data() + static_cast<size_t>(y) * width * (gray ? 1 : 3);
            for (LONG x = 0; x < shape.width; ++x) {
                const RGBQUAD q = image.palette[IndexAt(row, x, shape.bits)];
                if (gray) {
                    // The three channels are equal here, as UsesOnlyGrays has checked, so any of
                    // them is the level.
                    out[x] = q.rgbRed;
                } else {
                    out[3 * x] = q.rgbBlue;
                    out[3 * x + 1] = q.rgbGreen;
                    out[3 * x + 2] = q.rgbRed;
                }
            }
            rows[static_cast<size_t>(y)] = out;
        }
        JpegWrite write;
        if (!write)
            return kNoMemory;
        const JpegSettings settings { static_cast<JDIMENSION>(shape.width),
            static_cast<JDIMENSION>(shape.height), gray, std::clamp(value, 1, 100), options };
        if (!WriteRows(write, settings, rows.data()))
            return kInvalidData;
        file.bytes.assign(write.Bytes().begin(), write.Bytes().end());
        return kOk;
    }

private:
    // Judges the table and not the pixels: one coloured entry among those counted sends the
    // picture out as RGB even if no pixel refers to it.
    static bool UsesOnlyGrays(const ImageDescriptor& image, const ImageShape& shape)
    {
        const size_t table = TableEntries(shape.bits);
        // A colorCount of zero or less stands for the full table, and one beyond the table is cut
        // to it.
        const size_t count
            = image.colorCount > 0 ? std::min(static_cast<size_t>(image.colorCount), table) : table;
        for (size_t i = 0; i < count; ++i) {
            const RGBQUAD& q = image.palette[i];
            if (q.rgbRed != q.rgbGreen || q.rgbGreen != q.rgbBlue)
                return false;
        }
        return true;
    }
};

} // namespace

} // namespace jpegfile

const ImageCodec& JpegImageCodec()
{
    // Made at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const jpegfile::JpegCodec codec;
    return codec;
}

} // namespace imagingkit
