// The counted form in which the schema reader hands an Access file's tables and fields to the
// library through a pipe, and its bounded reader. The helper writes it; nothing else does.
#pragma once

#include <mdb/Export.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mdb {

struct SchemaField {
    std::string name; // UTF-8, as the file's reader gives it
    uint16_t type = 0; // the DAO field type code
    uint32_t size = 0;
};

struct SchemaTable {
    std::string name;
    uint32_t attributes = 0; // the catalogue's flags: 0x80000002 marks system objects
    std::vector<SchemaField> fields;
};

// What the helper read: the tables, or why it could not read them.
struct Schema {
    std::vector<SchemaTable> tables;
    std::string failure; // non-empty when the helper gave up
};

// The layout: "PMDB", u16 version, u8 status, then the failure text (status 1) or the tables
// (status 0: u32 count, table...), and "END." so that a cut stream never reads as a whole one.
//     text   = u16 length, bytes (no zero)
//     table  = u32 attributes, text name, u32 field count, field...
//     field  = text name, u16 type, u32 size
inline constexpr uint8_t kSchemaMagic[4] = { 'P', 'M', 'D', 'B' };
inline constexpr uint8_t kSchemaTrailer[4] = { 'E', 'N', 'D', '.' };
constexpr uint16_t kSchemaVersion = 1;
constexpr uint8_t kSchemaRead = 0;
constexpr uint8_t kSchemaFailed = 1;

// Bounds of the form; the writer cuts to them and the reader refuses more.
constexpr size_t kMaxSchemaText = 1024;
constexpr uint32_t kMaxSchemaTables = 65536;
constexpr uint32_t kMaxSchemaFields = 4096; // per table; Jet allows 255
constexpr size_t kMaxSchemaBytes = size_t { 64 } << 20;

// The helper's side; texts and counts past the bounds are cut.
MDB_API std::vector<uint8_t> WriteSchemaStream(const Schema& schema);

// The schema in `bytes`, all of it, or none when any count, length or the trailer is wrong.
MDB_API std::optional<Schema> ReadSchemaStream(std::span<const uint8_t> bytes);

} // namespace mdb
