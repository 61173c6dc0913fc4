#include "BinaryForms.h"

#include <imagingkit/ImageCodec.h>
#include <pravane/gdi/MetafileFile.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <span>
#include <string_view>

namespace wordtool {

namespace {

// Enough for every signature below, a dictionary's header the longest.
constexpr size_t kHeadBytes = 128;

struct Head {
    std::span<const uint8_t> bytes;
    uint64_t fileSize = 0;

    bool StartsWith(std::string_view signature) const
    {
        return bytes.size() >= signature.size()
            && std::equal(signature.begin(), signature.end(), bytes.begin(),
                [](char s, uint8_t b) { return static_cast<uint8_t>(s) == b; });
    }
    // Text never holds a NUL: a short signature followed by one is no text's first word.
    bool HasNulIn(size_t from, size_t to) const
    {
        return bytes.size() >= to
            && std::find(bytes.begin() + from, bytes.begin() + to, 0) != bytes.begin() + to;
    }
};

// A picture format whose signature is its own; TARGA has none, and a BMP's two letters start
// words, so its reserved bytes (6 to 9, zero) must follow them.
std::string PictureForm(const Head& head)
{
    const imagingkit::ImageCodec* codec = imagingkit::SniffCodec(
        { reinterpret_cast<const std::byte*>(head.bytes.data()), head.bytes.size() });
    if (!codec || codec->Format() == imagingkit::ImageFormat::Targa)
        return {};
    if (codec->Format() == imagingkit::ImageFormat::Bmp
        && (head.bytes.size() < 10 || kernel::LoadLE<uint32_t>(head.bytes.data() + 6) != 0))
        return {};
    return "a " + std::string(codec->Name()) + " picture";
}

bool IsWindowsMetafile(const Head& head)
{
    return gdi::PlaceWmfInFile(
        { reinterpret_cast<const std::byte*>(head.bytes.data()), head.bytes.size() }, head.fileSize)
        .has_value();
}

// A dictionary's header: its title and the title's NUL in bytes 0 to 67, then the title mark.
bool IsDictionary(const Head& head)
{
    constexpr size_t kTitleBytes = 68;
    constexpr uint8_t kTitleMark = 0x1A;
    return head.bytes.size() > kTitleBytes && head.bytes[kTitleBytes] == kTitleMark
        && head.HasNulIn(0, kTitleBytes);
}

struct Form {
    const char* name;
    std::function<bool(const Head&)> matches;
};

// The one table: a file is the first form it matches.
const Form kForms[] = {
    { "a compound file (another program's document: a word processor's, a spreadsheet's or an "
      "embedded object's)",
        [](const Head& h) { return h.StartsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); } },
    { "a Windows metafile", IsWindowsMetafile },
    { "an enhanced metafile", [](const Head& h) { return gdi::StartsEnhancedMetafile(h.bytes); } },
    { "a spelling dictionary", IsDictionary },
    // Our own stored forms that are not block files: tlinetool's text line, an archive that starts
    // with its id and the text's length.
    { "a stored text line", [](const Head& h) { return h.StartsWith("DTLN") && h.HasNulIn(4, 8); } },
};

} // namespace

std::string BinaryFormOf(const std::string& path)
{
    std::array<uint8_t, kHeadBytes> bytes {};
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const auto size = static_cast<uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    const Head head { std::span<const uint8_t>(bytes).first(static_cast<size_t>(file.gcount())), size };
    for (const Form& form : kForms) {
        if (form.matches(head))
            return form.name;
    }
    return PictureForm(head);
}

} // namespace wordtool
