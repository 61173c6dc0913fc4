// The schema helper's side of the counted output (SchemaStream.h); it links nothing of the
// layer, so this file uses only header-only parts of the format kit.
#include "SchemaStream.h"

#include <pravane/kernel/ByteWriter.h>

#include <algorithm>
#include <string_view>

namespace mdb {

namespace {

// The cut comes first so that the length and the bytes agree and the length fits its u16: a name
// of 1500 bytes goes out as 1024 and its first 1024 bytes. It counts bytes, not characters.
void WriteText(kernel::ByteWriter& out, std::string_view text)
{
    text = text.substr(0, kMaxSchemaText);
    out.WriteU16LE(static_cast<uint16_t>(text.size()));
    out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace

std::vector<uint8_t> WriteSchemaStream(const Schema& schema)
{
    kernel::ByteWriter out;
    out.WriteBytes(kSchemaMagic);
    out.WriteU16LE(kSchemaVersion);
    // A failure text decides the form: tables present beside it are not written.
    if (!schema.failure.empty()) {
        out.WriteU8(kSchemaFailed);
        WriteText(out, schema.failure);
    } else {
        out.WriteU8(kSchemaRead);
        // The cut count is both written and used as the loop's limit. Were they to differ, the
        // reader would take the trailer for a table or a table for the trailer. 70000 tables go
        // out as 65536.
        const size_t tableCount = std::min<size_t>(schema.tables.size(), kMaxSchemaTables);
        out.WriteU32LE(static_cast<uint32_t>(tableCount));
        for (size_t t = 0; t < tableCount; ++t) {
            const SchemaTable& table = schema.tables[t];
            out.WriteU32LE(table.attributes);
            WriteText(out, table.name);
            const size_t fieldCount = std::min<size_t>(table.fields.size(), kMaxSchemaFields);
            out.WriteU32LE(static_cast<uint32_t>(fieldCount));
            for (size_t f = 0; f < fieldCount; ++f) {
                // The order and widths must match ReadField, as nothing in the stream marks where
                // a value begins.
                WriteText(out, table.fields[f].name);
                out.WriteU16LE(table.fields[f].type);
                out.WriteU32LE(table.fields[f].size);
            }
        }
    }
    out.WriteBytes(kSchemaTrailer);
    return out.Take();
}

} // namespace mdb
