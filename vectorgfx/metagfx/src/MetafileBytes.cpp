// The byte forms of metafiles: placeable header written, metafile header and the record walk.
#include <metagfx32/MetafileBytes.h>

#include <pravane/gdi/MetafileRecords.h>

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace metagfx {

namespace {

// Writes the placeable header that goes before a Windows metafile, and reads the metafile's own
// header and records. Both Format functions check the units per inch, fit the box to 16-bit fields
// through BoxAt and pass the result to HeaderBytes; on failure they return nothing and, if the
// caller gave a string, say why in it. WalkMetaRecords starts from ReadMetaHeader and hands
// records to a visitor until the end record, the end of the bytes or a visitor's refusal.
constexpr int kMostUnitsPerInch = 0xFFFF;

// `bounds` at `unitsPerInch`, rounded half away from zero as MulDiv rounds, when every value fits
// the header's 16-bit fields.
std::optional<RECT> BoxAt(const RECT& bounds, int boundsPerInch, int unitsPerInch)
{
    RECT box {};
    const std::pair<LONG, LONG*> values[] = { { bounds.left, &box.left }, { bounds.top, &box.top },
        { bounds.right, &box.right }, { bounds.bottom, &box.bottom } };
    for (const auto& [value, stored] : values) {
        // The product is 64-bit because a LONG times 65535 passes 32 bits. Division truncates
        // towards zero, so the half takes the product's sign: -3 at 2 per inch taken to 1 per inch
        // gives (-3 - 1) / 2 = -2, and 3 gives 2.
        const int64_t product = int64_t(value) * unitsPerInch;
        const int64_t half = product < 0 ? -(boundsPerInch / 2) : boundsPerInch / 2;
        const int64_t scaled = (product + half) / boundsPerInch;
        if (scaled < INT16_MIN || scaled > INT16_MAX)
            return std::nullopt;
        *stored = static_cast<LONG>(scaled);
    }
    return box;
}

bool UnitsPerInchHeld(int unitsPerInch, std::string* problem)
{
    if (unitsPerInch >= 1 && unitsPerInch <= kMostUnitsPerInch)
        return true;
    if (problem)
        *problem = "a placeable header's units per inch are from 1 to 65535";
    return false;
}

std::array<uint8_t, kPlaceableSize> HeaderBytes(const RECT& box, int unitsPerInch)
{
    kernel::ByteWriter out;
    out.WriteU32LE(kPlaceableKey);
    out.WriteU16LE(0); // handle
    for (LONG value : { box.left, box.top, box.right, box.bottom })
        out.WriteU16LE(static_cast<uint16_t>(value));
    out.WriteU16LE(static_cast<uint16_t>(unitsPerInch));
    out.WriteU32LE(0); // reserved
    // The checksum is the exclusive or of the ten little-endian words before it, so it can be
    // worked out only once those 20 bytes are written; with its own word the header is 22 bytes.
    uint16_t checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= static_cast<uint16_t>(out.Bytes()[i] | out.Bytes()[i + 1] << 8);
    out.WriteU16LE(checksum);
    std::array<uint8_t, kPlaceableSize> bytes {};
    std::copy(out.Bytes().begin(), out.Bytes().end(), bytes.begin());
    return bytes;
}

std::string TooLarge(const RECT& bounds, int boundsPerInch, int unitsPerInch)
{
    return "the picture is too large for a Windows metafile's placeable header: its box ("
        + std::to_string(bounds.left) + " " + std::to_string(bounds.top) + " " + std::to_string(bounds.right)
        + " " + std::to_string(bounds.bottom) + " at " + std::to_string(boundsPerInch)
        + " units per inch) passes the header's 16-bit fields at " + std::to_string(unitsPerInch)
        + " units per inch";
}

} // namespace

std::optional<std::array<uint8_t, kPlaceableSize>> FormatPlaceableHeaderAsGiven(
    const RECT& box, int unitsPerInch, std::string* problem)
{
    if (!UnitsPerInchHeld(unitsPerInch, problem))
        return std::nullopt;
    // With the same units on both sides BoxAt changes no value, so it serves here as a pure range
    // check and the caller's box is written untouched.
    if (!BoxAt(box, unitsPerInch, unitsPerInch)) {
        if (problem)
            *problem = TooLarge(box, unitsPerInch, unitsPerInch);
        return std::nullopt;
    }
    return HeaderBytes(box, unitsPerInch);
}

std::optional<std::array<uint8_t, kPlaceableSize>> FormatPlaceableHeader(
    const RECT& bounds, int boundsPerInch, int leastPerInch, std::string* problem)
{
    if (!UnitsPerInchHeld(boundsPerInch, problem) || !UnitsPerInchHeld(leastPerInch, problem))
        return std::nullopt;
    int unitsPerInch = kPlaceableUnitsPerInch;
    std::optional<RECT> box = BoxAt(bounds, boundsPerInch, unitsPerInch);
    // Whole multiples of the picture's own units keep a box given in them exact.
    for (int times = (kPlaceableUnitsPerInch - 1) / leastPerInch; !box && times >= 1; --times) {
        // The multiples are tried from the largest below kPlaceableUnitsPerInch downwards, so the
        // first box that fits is also the finest of them. When leastPerInch is not below
        // kPlaceableUnitsPerInch the count starts at 0 and there is no second try.
        unitsPerInch = times * leastPerInch;
        box = BoxAt(bounds, boundsPerInch, unitsPerInch);
    }
    if (!box) {
        // The message names the coarsest units tried: leastPerInch if the loop got down to it,
        // else kPlaceableUnitsPerInch.
        if (problem)
            *problem = TooLarge(bounds, boundsPerInch, std::min<int>(leastPerInch, kPlaceableUnitsPerInch));
        return std::nullopt;
    }
    return HeaderBytes(*box, unitsPerInch);
}

std::optional<MetaHeader> ReadMetaHeader(std::span<const std::byte> bytes)
{
    kernel::ByteReader in(bytes);
    MetaHeader h;
    // Read although it is not kept, so that a header cut off before its last word is refused.
    uint16_t parameters = 0;
    if (!in.ReadU16LE(h.type) || !in.ReadU16LE(h.headerWords) || !in.ReadU16LE(h.version)
        || !in.ReadU32LE(h.sizeWords) || !in.ReadU16LE(h.objects) || !in.ReadU32LE(h.maxRecordWords)
        || !in.ReadU16LE(parameters))
        return std::nullopt;
    if ((h.type != 1 && h.type != 2) || h.headerWords != kMetaHeaderSize / 2)
        return std::nullopt;
    return h;
}

bool WalkMetaRecords(std::span<const std::byte> bits, const std::function<bool(const MetaRecord&)>& visit)
{
    const std::optional<MetaHeader> header = ReadMetaHeader(bits);
    if (!header)
        return kernel::Corrupt("not a metafile header");
    // The walk keeps within the metafile's own size and the bytes there are.
    const uint64_t stated = uint64_t(header->sizeWords) * 2;
    kernel::ByteReader in(bits.first(static_cast<size_t>(std::min<uint64_t>(stated, bits.size()))));
    in.Skip(gdi::kWmfHeaderBytes);
    gdi::WmfRecordHeader record;
    while (gdi::ReadWmfRecordHeader(in, record)) {
        // The end record is not shown to the visitor. Bytes that run out without one also end the
        // walk as a success.
        if (record.function == META_EOF)
            return true;
        // The least size is tested first, so that the subtraction after it cannot go below zero.
        if (record.sizeWords < gdi::kWmfRecordHeaderWords
            || !in.FitsRecords(record.sizeWords - gdi::kWmfRecordHeaderWords, 2))
            return kernel::Corrupt("metafile record runs past the end");
        MetaRecord visited { record.function, {} };
        in.ReadBytes(size_t(record.sizeWords - gdi::kWmfRecordHeaderWords) * 2, visited.params);
        // A visitor that returns false stops the walk early, which still counts as success; false
        // from the walk itself means damaged bytes.
        if (!visit(visited))
            return true;
    }
    return true;
}

} // namespace metagfx
