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
    return place;
}

void StateWmfSize(std::span<BYTE> metafile)
{
    kernel::StoreLE<uint32_t>(metafile.data() + kStatedSizeAt, static_cast<uint32_t>(metafile.size() / 2));
}

std::optional<std::vector<BYTE>> WmfOfFile(std::span<const std::byte> file)
{
    const std::optional<WmfFilePlace> place = PlaceWmfInFile(file, file.size());
    if (!place)
        return std::nullopt;
    const auto* first = reinterpret_cast<const BYTE*>(file.data()) + place->offset;
    std::vector<BYTE> metafile(first, first + place->size);
    StateWmfSize(metafile);
    return metafile;
}

std::optional<std::vector<BYTE>> PlacedWmfOfFile(std::span<const std::byte> file)
{
    std::optional<std::vector<BYTE>> metafile = WmfOfFile(file);
    if (metafile && PlaceWmfInFile(file, file.size())->placeable) {
        const auto* header = reinterpret_cast<const BYTE*>(file.data());
        metafile->insert(metafile->begin(), header, header + kPlaceableBytes);
    }
    return metafile;
}

} // namespace gdi
