// Picture files bounded by what their header states.
#include <tools/PictureInput.h>

#include <tools/FileReasons.h>
#include <tools/InputFile.h>

#include <imagingkit/ImageCodec.h>
#include <imagingkit/KitCodes.h>
#include <pravane/gdi/PackedDib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sys/stat.h>
#include <vector>

namespace tools {

namespace {

// Enough of a file for the header of every format the kit reads, metadata before it included.
constexpr size_t kHeadBytes = size_t { 1 } << 20;
constexpr uint64_t kBytesPerPixel = 4;
constexpr uint64_t kTagRoom = uint64_t { 1 } << 20;

std::string Mebibytes(uint64_t bytes)
{
    return std::to_string((bytes + (uint64_t { 1 } << 20) - 1) >> 20) + " MiB";
}

// The most bytes a picture file of `pixels` pixels is read at: twice its pixels at 32 bits plus
// room for tags and tables (what the worst run-length or deflate coding makes of them), and
// never less than the tools' 64 MiB.
uint64_t LargestPictureFile(uint64_t pixels)
{
    return std::max(kLargestInput, 2 * pixels * kBytesPerPixel + kTagRoom);
}

// Why the picture that fills `path` from byte `start` on is not read; see WhyNotAPictureInput.
std::string WhyNotAPictureAt(const std::string& path, uint64_t start, uint64_t* largest)
{
    if (std::string why = WhyUnreadable(path); !why.empty())
        return why;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return Reason(errno);
    const auto length = static_cast<uint64_t>(st.st_size);
    const uint64_t size = length > start ? length - start : 0;
    uint64_t bound = kLargestInput;
    if (size > bound) {
        std::vector<char> head(kHeadBytes);
        std::ifstream file(path, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(start));
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        const std::span<const std::byte> bytes { reinterpret_cast<const std::byte*>(head.data()),
            static_cast<size_t>(file.gcount()) };
        const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(bytes);
        if (!codec)
            return WhyNotAnInput(path);
        imagingkit::ImageInformation info;
        const int code = codec->ReadInformation(bytes, info);
        if (code == imagingkit::kNoMemory)
            return "a picture larger than the tools read (" + std::to_string(gdi::kMaxDibSide)
                + " pixels a side, " + std::to_string(gdi::kMaxDibPixels >> 20) + " megapixels in all)";
        const bool stated = code == imagingkit::kOk;
        const uint64_t pixels = stated
            ? static_cast<uint64_t>(info.width) * static_cast<uint64_t>(std::abs(info.height))
            : gdi::kMaxDibPixels;
        bound = LargestPictureFile(pixels);
        if (size > bound)
            return "larger than "
                + (stated ? "its " + std::to_string(info.width) + " x "
                            + std::to_string(std::abs(info.height)) + " picture"
                          : std::string("any picture the tools read"))
                + " can need (" + Mebibytes(bound) + ")";
    }
    if (largest)
        *largest = bound;
    return {};
}

} // namespace

std::string WhyNotAPictureInput(const std::string& path, uint64_t* largest)
{
    return WhyNotAPictureAt(path, 0, largest);
}

std::string WhyNotAPictureFrom(const std::string& path, uint64_t start)
{
    return WhyNotAPictureAt(path, start, nullptr);
}

std::optional<std::string> ReadPictureInput(const std::string& path, std::string& problem)
{
    uint64_t largest = 0;
    if (std::string why = WhyNotAPictureInput(path, &largest); !why.empty()) {
        problem = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    return ReadInputFileUpTo(path, largest, problem);
}

} // namespace tools
