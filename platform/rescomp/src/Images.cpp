// Icon and cursor files split into their resource forms, and toolbar resources.
#include "Images.h"

#include "Bytes.h"

namespace rescomp {

namespace {

constexpr uint16_t kTypeCursor = 1;
constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeGroupCursor = 12;
constexpr uint16_t kTypeGroupIcon = 14;
constexpr size_t kFileHeaderSize = 6;
constexpr size_t kFileEntrySize = 16;
constexpr size_t kInfoHeaderMinimum = 16; // enough of a BITMAPINFOHEADER for planes and bit count

uint16_t U16At(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    return U16At(b, at) | (static_cast<uint32_t>(U16At(b, at + 2)) << 16);
}

struct Picture {
    uint8_t width, height, colorCount;
    uint16_t planes, bitCount; // a cursor file keeps its hot spot here
    std::vector<uint8_t> image;
};

} // namespace

std::string AddIconOrCursor(const std::vector<uint8_t>& file, bool cursor, const ResourceId& name,
    uint16_t& nextImageId, std::vector<Resource>& out)
{
    const uint16_t fileType = cursor ? 2 : 1;
    if (file.size() < kFileHeaderSize || U16At(file, 0) != 0 || U16At(file, 2) != fileType)
        return cursor ? "not a cursor file" : "not an icon file";
    const size_t count = U16At(file, 4);
    if (count == 0 || file.size() < kFileHeaderSize + count * kFileEntrySize)
        return "the file's directory is empty or cut short";
    std::vector<Picture> pictures;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kFileHeaderSize + i * kFileEntrySize;
        const size_t size = U32At(file, entry + 8);
        const size_t offset = U32At(file, entry + 12);
        if (offset > file.size() || size > file.size() - offset || size < kInfoHeaderMinimum)
            return "picture " + std::to_string(i) + " lies outside the file";
        pictures.push_back(
            { file[entry], file[entry + 1], file[entry + 2], U16At(file, entry + 4), U16At(file, entry + 6),
                std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(offset),
                    file.begin() + static_cast<std::ptrdiff_t>(offset + size)) });
    }
    if (nextImageId > 0xFFFF - count)
        return "too many icon and cursor pictures";

    ByteWriter group;
    group.U16(0);
    group.U16(cursor ? 2 : 1);
    group.U16(static_cast<uint16_t>(count));
    for (const Picture& p : pictures) {
        const uint16_t id = nextImageId++;
        // Planes and bit count as the picture's own header gives them (icon files may leave them 0).
        const uint16_t planes = U16At(p.image, 12);
        const uint16_t bitCount = U16At(p.image, 14);
        Resource image { { cursor ? kTypeCursor : kTypeIcon, {} }, { id, {} }, {} };
        if (cursor) {
            ByteWriter data;
            data.U16(p.planes); // the hot spot's x
            data.U16(p.bitCount); // and y
            data.Append(p.image);
            image.data = data.Take();
            group.U16(p.width ? p.width : 256);
            group.U16(static_cast<uint16_t>(2 * (p.height ? p.height : 256))); // colour and mask rows
            group.U16(planes);
            group.U16(bitCount);
        } else {
            image.data = p.image;
            group.U8(p.width);
            group.U8(p.height);
            group.U8(p.colorCount);
            group.U8(0);
            group.U16(p.planes ? p.planes : planes);
            group.U16(p.bitCount ? p.bitCount : bitCount);
        }
        group.U32(static_cast<uint32_t>(image.data.size()));
        group.U16(id);
        out.push_back(std::move(image));
    }
    out.push_back({ { cursor ? kTypeGroupCursor : kTypeGroupIcon, {} }, name, group.Take() });
    return {};
}

std::optional<std::vector<uint8_t>> ParseToolbar(Reader& reader)
{
    reader.SkipLoadOptions();
    const std::optional<int64_t> width = reader.Bounded(1, 0xFFFF, "a button width");
    if (!width || !reader.ExpectComma())
        return std::nullopt;
    const std::optional<int64_t> height = reader.Bounded(1, 0xFFFF, "a button height");
    if (!height || !reader.Expect("BEGIN"))
        return std::nullopt;
    std::vector<uint16_t> ids;
    for (;;) {
        const Token t = reader.Next();
        if (Reader::IsKeyword(t, "END"))
            break;
        if (Reader::IsKeyword(t, "SEPARATOR")) {
            ids.push_back(0);
        } else if (Reader::IsKeyword(t, "BUTTON")) {
            const std::optional<int64_t> id = reader.Bounded(1, 0xFFFF, "a button id");
            if (!id)
                return std::nullopt;
            ids.push_back(static_cast<uint16_t>(*id));
        } else {
            reader.Fail(t, "BUTTON, SEPARATOR or END was expected");
            return std::nullopt;
        }
        if (ids.size() > 0xFFFF) {
            reader.Fail(t, "a toolbar holds at most 65535 buttons");
            return std::nullopt;
        }
    }
    ByteWriter out;
    out.U16(1); // the form's version
    out.U16(static_cast<uint16_t>(*width));
    out.U16(static_cast<uint16_t>(*height));
    out.U16(static_cast<uint16_t>(ids.size()));
    for (uint16_t id : ids)
        out.U16(id);
    return out.Take();
}

} // namespace rescomp
