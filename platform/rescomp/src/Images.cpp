// Icon and cursor files split into their resource forms, and toolbar resources.
#include "Images.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>

#include <span>

namespace rescomp {

namespace {

// Converts image files and toolbar statements into the binary forms a module's resources use. For
// an icon or cursor file, ReadPictures checks the directory and copies out the pictures, then
// AddIconOrCursor emits one resource per picture followed by a group resource that refers to them
// by id. The id counter belongs to the caller and runs on from file to file, which keeps picture
// ids distinct within a module. ParseToolbar is separate and reads its button list from the script
// through the Reader.
constexpr uint16_t kTypeCursor = 1;
constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeGroupCursor = 12;
constexpr uint16_t kTypeGroupIcon = 14;
constexpr size_t kFileEntrySize = 16;
// Covers the three 4-byte fields before planes, and then planes and bit count: 12 + 2 + 2 = 16.
constexpr size_t kInfoHeaderMinimum = 16; // enough of a BITMAPINFOHEADER for planes and bit count

// One directory entry with its image bytes, the fields kept as the file has them. A width or
// height of 0 means 256, since the file gives each a single byte.
struct Picture {
    uint8_t width = 0, height = 0, colorCount = 0;
    uint16_t planes = 0, bitCount = 0; // a cursor file keeps its hot spot here
    std::vector<uint8_t> image;
};

// The pictures an icon or cursor file's directory lists; an error message when it is damaged.
std::string ReadPictures(std::span<const uint8_t> file, bool cursor, std::vector<Picture>& pictures)
{
    kernel::ByteReader in(file);
    uint16_t reserved = 0, type = 0, count = 0;
    if (!in.ReadU16LE(reserved) || !in.ReadU16LE(type) || !in.ReadU16LE(count) || reserved != 0
        || type != (cursor ? 2 : 1))
        return cursor ? "not a cursor file" : "not an icon file";
    // Checking the whole directory first keeps a false count from starting a long loop over
    // entries that aren't there.
    if (count == 0 || !in.FitsRecords(count, kFileEntrySize))
        return "the file's directory is empty or cut short";
    for (uint16_t i = 0; i < count; ++i) {
        Picture p;
        uint8_t unused = 0;
        uint32_t size = 0, offset = 0;
        // The offset is compared before the subtraction, because file.size() - offset would wrap
        // around for an offset past the end. In a 100-byte file, offset 90 with size 20 fails as
        // 20 > 10, whereas adding the two in 32 bits could overflow for large values.
        if (!in.ReadU8(p.width) || !in.ReadU8(p.height) || !in.ReadU8(p.colorCount) || !in.ReadU8(unused)
            || !in.ReadU16LE(p.planes) || !in.ReadU16LE(p.bitCount) || !in.ReadU32LE(size)
            || !in.ReadU32LE(offset) || offset > file.size() || size > file.size() - offset
            || size < kInfoHeaderMinimum)
            return "picture " + std::to_string(i) + " lies outside the file";
        const auto image = file.subspan(offset, size);
        p.image.assign(image.begin(), image.end());
        pictures.push_back(std::move(p));
    }
    return {};
}

// Planes and bit count as a picture's own header gives them (icon files may leave them 0).
void ReadPlanesAndBits(const Picture& p, uint16_t& planes, uint16_t& bitCount)
{
    constexpr size_t kPlanesOffset = 12; // after biSize, biWidth and biHeight
    // Pictures from ReadPictures have at least 16 bytes, exactly what is read here, so the zero
    // fallback is for shorter input.
    kernel::ByteReader in { std::span(p.image) };
    if (!in.Skip(kPlanesOffset) || !in.ReadU16LE(planes) || !in.ReadU16LE(bitCount))
        planes = bitCount = 0;
}

} // namespace

// Failures are found before the first picture is added, so on an error neither out nor nextImageId
// has changed.
std::string AddIconOrCursor(const std::vector<uint8_t>& file, bool cursor, const ResourceId& name,
    uint16_t& nextImageId, std::vector<Resource>& out)
{
    std::vector<Picture> pictures;
    if (std::string error = ReadPictures(file, cursor, pictures); !error.empty())
        return error;
    const size_t count = pictures.size();
    // Makes sure the 16-bit counter can't wrap while ids are handed out. With nextImageId at
    // 65530, five pictures fit and leave it at 65535; six are refused because 65530 > 65529.
    if (nextImageId > 0xFFFF - count)
        return "too many icon and cursor pictures";

    // Begins with a 6-byte header like the file's own. The entries are 14 bytes where the file's
    // are 16, because a 16-bit resource id takes the place of the 32-bit file offset.
    kernel::ByteWriter group;
    group.WriteU16LE(0);
    group.WriteU16LE(cursor ? 2 : 1);
    group.WriteU16LE(static_cast<uint16_t>(count));
    for (const Picture& p : pictures) {
        const uint16_t id = nextImageId++;
        uint16_t planes = 0, bitCount = 0;
        ReadPlanesAndBits(p, planes, bitCount);
        Resource image { { cursor ? kTypeCursor : kTypeIcon, {} }, { id, {} }, {} };
        if (cursor) {
            kernel::ByteWriter data;
            // A cursor resource carries its hot spot in front of the image, since the group entry
            // uses those two places for planes and bit count.
            data.WriteU16LE(p.planes); // the hot spot's x
            data.WriteU16LE(p.bitCount); // and y
            data.WriteBytes(p.image);
            image.data = data.Take();
            // These fields are 16 bits wide in a cursor group, so 256 is written out in full. A 32
            // by 32 cursor is listed as 32 by 64, and one of 256 rows as 512.
            group.WriteU16LE(p.width ? p.width : 256);
            group.WriteU16LE(static_cast<uint16_t>(2 * (p.height ? p.height : 256))); // colour and mask rows
            group.WriteU16LE(planes);
            group.WriteU16LE(bitCount);
        } else {
            image.data = p.image;
            group.WriteU8(p.width);
            group.WriteU8(p.height);
            group.WriteU8(p.colorCount);
            group.WriteU8(0);
            // The directory's value is preferred and the picture's header fills in for a 0. For
            // cursors the header is the only source.
            group.WriteU16LE(p.planes ? p.planes : planes);
            group.WriteU16LE(p.bitCount ? p.bitCount : bitCount);
        }
        // The size is that of the resource, so a cursor's includes the 4 hot spot bytes. It has to
        // be taken before the image is moved into out.
        group.WriteU32LE(static_cast<uint32_t>(image.data.size()));
        group.WriteU16LE(id);
        out.push_back(std::move(image));
    }
    out.push_back({ { cursor ? kTypeGroupCursor : kTypeGroupIcon, {} }, name, group.Take() });
    return {};
}

// Width 16, height 15 with BUTTON 100, SEPARATOR, BUTTON 101 gives the units 1, 16, 15, 3, 100, 0,
// 101.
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
            // A separator takes a place in the list as id 0, which is why BUTTON accepts ids only
            // from 1.
            ids.push_back(0);
        } else if (Reader::IsKeyword(t, "BUTTON")) {
            const std::optional<int64_t> id = reader.Bounded(1, 0xFFFF, "a button id");
            if (!id)
                return std::nullopt;
            ids.push_back(static_cast<uint16_t>(*id));
        } else {
            // The end of the input also lands here, so a missing END is an error and not an
            // endless loop.
            reader.Fail(t, "BUTTON, SEPARATOR or END was expected");
            return std::nullopt;
        }
        // The count is written as 16 bits; this stops at the 65536th entry, before it could wrap
        // to 0.
        if (ids.size() > 0xFFFF) {
            reader.Fail(t, "a toolbar holds at most 65535 buttons");
            return std::nullopt;
        }
    }
    kernel::ByteWriter out;
    out.WriteU16LE(1); // the form's version
    out.WriteU16LE(static_cast<uint16_t>(*width));
    out.WriteU16LE(static_cast<uint16_t>(*height));
    out.WriteU16LE(static_cast<uint16_t>(ids.size()));
    for (uint16_t id : ids)
        out.WriteU16LE(id);
    return out.Take();
}

} // namespace rescomp
