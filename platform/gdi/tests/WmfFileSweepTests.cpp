// Metafile files with every size and count field of their header set to the values damage
// leaves, and every record's size one off: each file the reader takes as whole plays the same
// records into the same pixels; the rest are refused or named as cut short. A placeable Windows
// metafile, and an enhanced one.
#include "MetafileDrawCases.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileFile.h>
#include <pravane/kernel/ByteOrder.h>
#include <testkit/FileBytes.h>
#include <testkit/SweptValues.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
using metafile_cases::Canvas;

// Pens, brushes and a font made, used and deleted, shapes and text.
void DrawSwept(HDC meta)
{
    for (int i = 0; i < 3; ++i) {
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(200, 40 * i, 0)));
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 60 * i, 220)));
        const HGDIOBJ oldPen = SelectObject(meta, pen.Get());
        const HGDIOBJ oldBrush = SelectObject(meta, brush.Get());
        Rectangle(meta, 4 + 18 * i, 4, 18 + 18 * i, 30);
        Ellipse(meta, 4 + 18 * i, 34, 18 + 18 * i, 60);
        SelectObject(meta, oldPen);
        SelectObject(meta, oldBrush);
    }
    gdi::GdiObject<HFONT> font(CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    SelectObject(meta, font.Get());
    TextOutA(meta, 6, 40, "Wm", 2);
}

// The drawing behind a placeable header.
Bytes SweptFile()
{
    HDC meta = CreateMetaFileA(nullptr);
    SetMapMode(meta, MM_ANISOTROPIC);
    SetWindowExtEx(meta, 64, 64, nullptr);
    DrawSwept(meta);
    HMETAFILE hmf = CloseMetaFile(meta);
    Bytes metafile(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, static_cast<UINT>(metafile.size()), metafile.data());
    DeleteMetaFile(hmf);
    Bytes file { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 96, 0, 0, 0, 0, 0, 0, 0 };
    for (int i = 0; i < 10; ++i)
        testkit::PatchLE<uint16_t>(file, 20,
            kernel::LoadLE<uint16_t>(file.data() + 20) ^ kernel::LoadLE<uint16_t>(file.data() + 2 * i));
    file.insert(file.end(), metafile.begin(), metafile.end());
    return file;
}

// A header field or record size swept, at its place in the file.
struct Field {
    const char* name;
    size_t at;
    size_t width; // 2 or 4 bytes
};
uint32_t ValueOf(const Bytes& file, const Field& field)
{
    return field.width == 2 ? kernel::LoadLE<uint16_t>(file.data() + field.at)
                            : kernel::LoadLE<uint32_t>(file.data() + field.at);
}
Bytes WithField(Bytes file, const Field& field, uint32_t value)
{
    if (field.width == 2)
        testkit::PatchLE<uint16_t>(file, field.at, static_cast<uint16_t>(value));
    else
        testkit::PatchLE<uint32_t>(file, field.at, value);
    return file;
}

// What a reader of the file takes when it takes it whole: the records' functions and the pixels
// they play to; nothing when the file is refused or named as cut short.
struct Read {
    std::vector<uint16_t> functions;
    std::vector<uint32_t> pixels;
    bool operator==(const Read&) const = default;
};
std::optional<Read> ReadWhole(const Bytes& file)
{
    const std::optional<gdi::WmfFileContents> contents = gdi::ReadWmfFile(std::as_bytes(std::span(file)));
    if (!contents || contents->cutShort)
        return std::nullopt;
    const HMETAFILE hmf
        = SetMetaFileBitsEx(static_cast<UINT>(contents->metafile.size()), contents->metafile.data());
    if (!hmf)
        return std::nullopt;
    Read read;
    kernel::ByteReader in(std::as_bytes(std::span(contents->metafile)));
    in.Skip(gdi::kWmfHeaderBytes);
    for (gdi::WmfRecordHeader record; gdi::ReadWmfRecordHeader(in, record) && record.sizeWords >= 3;) {
        read.functions.push_back(record.function);
        if (!in.Skip(size_t(record.sizeWords - 3) * 2))
            break;
    }
    Canvas canvas;
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), metafile_cases::kSide, metafile_cases::kSide, nullptr);
    PlayMetaFile(canvas.dc(), hmf);
    DeleteMetaFile(hmf);
    read.pixels = canvas.Pixels();
    return read;
}

TEST(WmfFileSweep, EveryHeaderFieldAndRecordSizeOffIsRefusedOrReadsAsBefore)
{
    const Bytes sound = SweptFile();
    const std::optional<Read> whole = ReadWhole(sound);
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->functions.size(), 20u);
    constexpr size_t kAt = gdi::kPlaceableBytes;
    std::vector<Field> fields = { { "type", kAt, 2 }, { "header size", kAt + 2, 2 },
        { "version", kAt + 4, 2 }, { "size", kAt + 6, 4 }, { "objects", kAt + 10, 2 },
        { "largest record", kAt + 12, 4 }, { "parameters", kAt + 16, 2 } };
    for (size_t at = kAt + gdi::kWmfHeaderBytes; at + 6 <= sound.size();
         at += 2 * size_t { kernel::LoadLE<uint32_t>(sound.data() + at) })
        fields.push_back({ "a record's size", at, 4 });
    int refused = 0;
    for (const Field& field : fields) {
        const uint32_t value = ValueOf(sound, field);
        const bool record = field.at >= kAt + gdi::kWmfHeaderBytes;
        const std::set<uint32_t> values = record ? std::set<uint32_t> { value + 1, value - 1 }
                                                 : testkit::SweptValuesOfWidth(value, field.width);
        for (const uint32_t set : values) {
            SCOPED_TRACE(
                ::testing::Message() << field.name << " at " << field.at << ": " << value << " -> " << set);
            const Bytes file = WithField(sound, field, set);
            const std::optional<Read> read = ReadWhole(file);
            if (!read) {
                ++refused;
                continue;
            }
            EXPECT_TRUE(*read == *whole) << "read otherwise as whole";
        }
    }
    EXPECT_GT(refused, 2 * static_cast<int>(whole->functions.size()));
}

// The drawing as an enhanced metafile, read as mftool reads one: the whole file.
TEST(WmfFileSweep, EveryEnhancedHeaderCountAndRecordSizeOffIsRefusedOrReadsAsBefore)
{
    const RECT frame { 0, 0, 1700, 1700 };
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    DrawSwept(meta);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    Bytes sound(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(sound.size()), sound.data());
    DeleteEnhMetaFile(emf);
    const auto readWhole = [](const Bytes& file) -> std::optional<std::vector<uint32_t>> {
        const HENHMETAFILE read = SetEnhMetaFileBits(static_cast<UINT>(file.size()), file.data());
        if (!read)
            return std::nullopt;
        Canvas canvas;
        const RECT all { 0, 0, metafile_cases::kSide, metafile_cases::kSide };
        PlayEnhMetaFile(canvas.dc(), read, &all);
        DeleteEnhMetaFile(read);
        return canvas.Pixels();
    };
    const std::optional<std::vector<uint32_t>> whole = readWhole(sound);
    ASSERT_TRUE(whole);
    // The header record's size, then nBytes, nRecords, nHandles, nDescription, offDescription,
    // nPalEntries.
    std::vector<Field> fields = { { "header size", 4, 4 }, { "bytes", 48, 4 }, { "records", 52, 4 },
        { "handles", 56, 2 }, { "description", 60, 4 }, { "description at", 64, 4 }, { "palette", 68, 4 } };
    for (size_t at = kernel::LoadLE<uint32_t>(sound.data() + 4); at + 8 <= sound.size();
         at += kernel::LoadLE<uint32_t>(sound.data() + at + 4))
        fields.push_back({ "a record's size", at + 4, 4 });
    for (const Field& field : fields) {
        const uint32_t value = ValueOf(sound, field);
        for (const uint32_t set : testkit::SweptValuesOfWidth(value, field.width)) {
            SCOPED_TRACE(
                ::testing::Message() << field.name << " at " << field.at << ": " << value << " -> " << set);
            const Bytes file = WithField(sound, field, set);
            const std::optional<std::vector<uint32_t>> read = readWhole(file);
            EXPECT_TRUE(!read || *read == *whole) << "read otherwise as whole";
        }
    }
}

} // namespace
