// The reader of the schema helper's output; its layout is described in SchemaStream.h.
#include "SchemaStream.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <string_view>

namespace mdb {

namespace {

// The smallest records, for checking counts against what is left.
constexpr size_t kMinTableBytes = 4 + 2 + 4;
// An empty name still takes its 2-byte length, so a field needs at least 8 bytes: 80 bytes left
// can hold no more than 10 fields.
constexpr size_t kMinFieldBytes = 2 + 2 + 4;

bool ReadText(kernel::ByteReader& in, std::string& text)
{
    uint16_t length = 0;
    std::span<const std::byte> bytes;
    if (!in.ReadU16LE(length))
        return kernel::Corrupt("text length cut short");
    // The u16 could announce up to 65535 bytes; 1024 passes and 1025 is refused before any of the
    // text is read.
    if (length > kMaxSchemaText)
        return kernel::Corrupt("text longer than the form allows");
    if (!in.ReadBytes(length, bytes))
        return kernel::Corrupt("text runs past the end");
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

bool ReadTag(kernel::ByteReader& in, const uint8_t (&tag)[4])
{
    std::span<const std::byte> bytes;
    return in.ReadBytes(4, bytes)
        && std::equal(bytes.begin(), bytes.end(), std::as_bytes(std::span(tag)).begin());
}

bool ReadField(kernel::ByteReader& in, SchemaField& field)
{
    // ReadText has already given its reason to Corrupt, so a plain false is enough here and in
    // ReadTable.
    if (!ReadText(in, field.name))
        return false;
    if (!in.ReadU16LE(field.type) || !in.ReadU32LE(field.size))
        return kernel::Corrupt("field record cut short");
    return true;
}

bool ReadTable(kernel::ByteReader& in, SchemaTable& table)
{
    uint32_t fieldCount = 0;
    if (!in.ReadU32LE(table.attributes))
        return kernel::Corrupt("table record cut short");
    if (!ReadText(in, table.name))
        return false;
    if (!in.ReadU32LE(fieldCount))
        return kernel::Corrupt("field count cut short");
    // Both checks must precede the resize, or a damaged count would decide how much memory is
    // taken. A count of 4000 is within the limit, but with 100 bytes left it is refused, since it
    // needs at least 32000.
    if (fieldCount > kMaxSchemaFields || !in.FitsRecords(fieldCount, kMinFieldBytes))
        return kernel::Corrupt("field count past the data");
    table.fields.resize(fieldCount);
    for (SchemaField& field : table.fields)
        if (!ReadField(in, field))
            return false;
    return true;
}

} // namespace

// Reads strictly front to back, and each step relies on the one before having consumed exactly its
// own bytes. The first failure ends it with nullopt, so a caller never sees a partly filled
// schema.
std::optional<Schema> ReadSchemaStream(std::span<const uint8_t> bytes)
{
    if (bytes.size() > kMaxSchemaBytes)
        return kernel::Corrupt("schema output past its bound");
    kernel::ByteReader in(bytes);
    uint16_t version = 0;
    uint8_t status = 0;
    if (!ReadTag(in, kSchemaMagic))
        return kernel::Corrupt("schema output without its tag");
    // Compared before the rest is read, since the layout of what follows is known for this version
    // only.
    if (!in.ReadU16LE(version) || version != kSchemaVersion)
        return kernel::Corrupt("schema output of another version");
    if (!in.ReadU8(status))
        return kernel::Corrupt("status cut short");
    Schema schema;
    if (status == kSchemaFailed) {
        if (!ReadText(in, schema.failure))
            return std::nullopt;
        // Callers tell failure from success by whether this text is empty, so a failed status
        // without text would otherwise pass for a database with no tables.
        if (schema.failure.empty())
            schema.failure = "no reason given";
    } else if (status == kSchemaRead) {
        uint32_t tableCount = 0;
        if (!in.ReadU32LE(tableCount))
            return kernel::Corrupt("table count cut short");
        // The same guard as for fields: with 50 bytes left, at most 5 tables of 10 bytes can
        // follow.
        if (tableCount > kMaxSchemaTables || !in.FitsRecords(tableCount, kMinTableBytes))
            return kernel::Corrupt("table count past the data");
        schema.tables.resize(tableCount);
        for (SchemaTable& table : schema.tables)
            if (!ReadTable(in, table))
                return std::nullopt;
    } else {
        return kernel::Corrupt("unknown status");
    }
    // Applies to both statuses. Bytes after the trailer are refused as well as a lacking one.
    if (!ReadTag(in, kSchemaTrailer) || !in.AtEnd())
        return kernel::Corrupt("schema output without its end");
    return schema;
}

} // namespace mdb
