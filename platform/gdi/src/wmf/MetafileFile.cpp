// Windows metafile files: the metafile found behind a placeable header and within the file.
#include <pravane/gdi/MetafileFile.h>

#include "WmfPlayer.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>

namespace gdi {

namespace {

constexpr size_t kStatedSizeAt = 6; // mtSize, in words, after mtType, mtHeaderSize and mtVersion

// Whether the records after the header end with the end record, every one within the bytes.
bool RecordsEndWithTheEndRecord(std::span<const BYTE> metafile)
{
    kernel::ByteReader in(std::as_bytes(metafile));
    in.Skip(kWmfHeaderBytes);
    for (WmfRecordHeader record; ReadWmfRecordHeader(in, record);) {
        if (record.sizeWords < kWmfRecordHeaderWords
            || !in.FitsRecords(record.sizeWords - kWmfRecordHeaderWords, 2))
            return false;
        if (record.function == META_EOF)
            return true;
        in.Skip(size_t(record.sizeWords - kWmfRecordHeaderWords) * 2);
    }
    return false;
}

} // namespace

std::optional<PlaceableHeader> ReadPlaceableHeader(std::span<const std::byte> bytes)
{
    kernel::ByteReader in(bytes);
    uint32_t key = 0;
    uint16_t handle = 0;
    uint32_t reserved = 0;
    PlaceableHeader h;
    if (!in.ReadU32LE(key) || key != kPlaceableKey)
        return std::nullopt;
    if (!in.ReadU16LE(handle) || !in.ReadS16LE(h.left) || !in.ReadS16LE(h.top) || !in.ReadS16LE(h.right)
        || !in.ReadS16LE(h.bottom) || !in.ReadU16LE(h.unitsPerInch) || !in.ReadU32LE(reserved)
        || !in.ReadU16LE(h.checksum))
        return kernel::Corrupt("placeable header cut short");
    for (size_t i = 0; i < kPlaceableBytes - sizeof(uint16_t); i += 2)
        h.computed ^= kernel::LoadLE<uint16_t>(bytes.data() + i);
    return h;
}

std::optional<WmfFilePlace> PlaceWmfInFile(std::span<const std::byte> head, uint64_t fileSize)
{
    head = head.first(static_cast<size_t>(std::min<uint64_t>(head.size(), fileSize)));
    WmfFilePlace place;
    if (head.size() >= sizeof(uint32_t) && kernel::LoadLE<uint32_t>(head.data()) == kPlaceableKey) {
        if (!ReadPlaceableHeader(head))
            return std::nullopt;
        place.placeable = true;
        place.offset = kPlaceableBytes;
    }
    const auto rest = head.subspan(place.offset);
    const std::optional<wmf::Header> header
        = wmf::ReadHeader({ reinterpret_cast<const uint8_t*>(rest.data()), rest.size() });
    if (!header)
        return std::nullopt;
    const uint64_t stated = uint64_t { header->sizeWords } * 2;
    if (stated < kWmfHeaderBytes)
        return std::nullopt;
    const uint64_t there = (fileSize - place.offset) & ~uint64_t { 1 };
    place.size = static_cast<size_t>(std::min(stated, there));
    place.stated = stated;
    place.there = there;
    return place;
}

std::optional<WmfShortfall> WmfCutShort(const WmfFilePlace& place, std::span<const BYTE> metafile)
{
    // A metafile that fills its file to the stated size may lack the end record, as before.
    if (place.stated == place.there || RecordsEndWithTheEndRecord(metafile))
        return std::nullopt;
    static_cast<void>(kernel::Corrupt("metafile records cut short of the end record"));
    return WmfShortfall { place.stated, place.there };
}

void StateWmfSize(std::span<BYTE> metafile)
{
    kernel::StoreLE<uint32_t>(metafile.data() + kStatedSizeAt, static_cast<uint32_t>(metafile.size() / 2));
}

std::optional<WmfFileContents> ReadWmfFile(std::span<const std::byte> file)
{
    const std::optional<WmfFilePlace> place = PlaceWmfInFile(file, file.size());
    if (!place)
        return std::nullopt;
    const auto* first = reinterpret_cast<const BYTE*>(file.data()) + place->offset;
    WmfFileContents contents { { first, first + place->size }, place->placeable, std::nullopt };
    contents.cutShort = WmfCutShort(*place, contents.metafile);
    StateWmfSize(contents.metafile);
    return contents;
}

std::optional<std::vector<BYTE>> WmfOfFile(std::span<const std::byte> file, WmfShortfall* cut)
{
    std::optional<WmfFileContents> contents = ReadWmfFile(file);
    if (!contents)
        return std::nullopt;
    if (contents->cutShort) {
        if (cut)
            *cut = *contents->cutShort;
        return std::nullopt;
    }
    return std::move(contents->metafile);
}

std::optional<std::vector<BYTE>> PlacedWmfOfFile(std::span<const std::byte> file, WmfShortfall* cut)
{
    std::optional<std::vector<BYTE>> metafile = WmfOfFile(file, cut);
    if (metafile && PlaceWmfInFile(file, file.size())->placeable) {
        const auto* header = reinterpret_cast<const BYTE*>(file.data());
        metafile->insert(metafile->begin(), header, header + kPlaceableBytes);
    }
    return metafile;
}

} // namespace gdi
