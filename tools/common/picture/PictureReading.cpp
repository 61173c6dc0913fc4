// Pictures read through jvimage32's readers, and the readers' reasons.
#include <tools/PictureReading.h>

#include <tools/PictureInput.h>

#include <imagingkit/KitCodes.h>
#include <jvimage32/ErrorText.h>
#include <jvimage32/ImageFiles.h>
#include <pravane/gdi/PackedDib.h>

#include <array>
#include <fstream>
#include <span>

namespace tools {

namespace {

// Enough of a file for every codec's sniff: a TARGA header with its identification field.
constexpr size_t kSniffBytes = 4096;

using Reader = HGLOBAL (*)(LPCSTR, int*, int);

// The reader of the format; GIF has a reader of its own, which gives its transparent colour.
Reader ReaderFor(imagingkit::ImageFormat format)
{
    using imagingkit::ImageFormat;
    switch (format) {
    case ImageFormat::Bmp:
        return ReadBMP;
    case ImageFormat::Png:
        return ReadPNG;
    case ImageFormat::Jpeg:
        return ReadJPEG;
    case ImageFormat::Pcx:
        return ReadPCX;
    case ImageFormat::Targa:
        return ReadTARGA;
    case ImageFormat::Tiff:
        return ReadTIFF;
    case ImageFormat::Gif:
        break;
    }
    return nullptr;
}

} // namespace

std::string PictureCodeText(int code)
{
    const std::string text = jvimage32::ErrorText(code);
    return (text.empty() ? std::string("error") : text) + " (" + std::to_string(code) + ")";
}

std::string PictureReadingFailure(int code, const imagingkit::ImageInformation& stated)
{
    // A reader's only value out of range is the header's sides: one of them is naught.
    if (code == imagingkit::kOutOfRange)
        return "the picture has no width or height (" + std::to_string(code) + ")";
    // The kit refuses a picture past the limits as it refuses memory it cannot have.
    const uint64_t pixels = static_cast<uint64_t>(stated.width) * static_cast<uint64_t>(stated.height);
    if (code == imagingkit::kNoMemory && stated.width > 0 && stated.height > 0
        && (stated.width > gdi::kMaxDibSide || stated.height > gdi::kMaxDibSide
            || pixels > gdi::kMaxDibPixels))
        return "the picture is " + std::to_string(stated.width) + " x " + std::to_string(stated.height) + " ("
            + std::to_string(pixels) + " pixels), past the size limit of " + std::to_string(gdi::kMaxDibSide)
            + " pixels a side and " + std::to_string(gdi::kMaxDibPixels) + " pixels in all";
    if (!stated.refusedForm.empty())
        return PictureCodeText(code) + ": " + stated.refusedForm;
    return PictureCodeText(code);
}

imagingkit::ImageInformation DescribePicture(const std::string& path)
{
    imagingkit::ImageInformation info;
    std::string problem;
    const std::optional<std::string> bytes = ReadPictureInput(path, problem);
    if (!bytes)
        return info;
    const std::span<const std::byte> file { reinterpret_cast<const std::byte*>(bytes->data()),
        bytes->size() };
    if (const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(file))
        codec->ReadInformation(file, info);
    return info;
}

const imagingkit::ImageCodec* SniffPictureFile(const std::string& path)
{
    std::array<char, kSniffBytes> head {};
    std::ifstream file(path, std::ios::binary);
    file.read(head.data(), head.size());
    return imagingkit::SniffCodec(
        { reinterpret_cast<const std::byte*>(head.data()), static_cast<size_t>(file.gcount()) });
}

kernel::GlobalMemory ReadPictureAs(
    const std::string& path, imagingkit::ImageFormat format, std::string& why, int* gifTransparent)
{
    int error = 0;
    int transparent = -1; // 0x01000000 | index, or -1
    kernel::GlobalMemory dib(format == imagingkit::ImageFormat::Gif
            ? ReadGIF(path.c_str(), &error, &transparent, 0)
            : ReaderFor(format)(path.c_str(), &error, 0));
    if (gifTransparent)
        *gifTransparent = dib && transparent >= 0 ? transparent & 0xFF : -1;
    if (!dib)
        why = PictureReadingFailure(error, DescribePicture(path));
    return dib;
}

} // namespace tools
