// The helper's counted output: a written schema reads back whole, and damaged output reads as
// nothing without allocating from its counts.
#include "SchemaStream.h"

#include <testkit/FileBytes.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Round-trips a small schema through mdb::WriteSchemaStream and mdb::ReadSchemaStream, first
// intact, then damaged. Both tests start from TwoTables, whose second table has no fields and an
// attribute word with the top bit set. The damage test patches byte offsets that depend on the
// length of the first table's name, so a longer or shorter name moves them.
mdb::Schema TwoTables()
{
    mdb::Schema schema;
    schema.tables.push_back({ "Order \"Lines\"", 0, { { "Id", 4, 4 }, { "Näme", 10, 100 } } });
    schema.tables.push_back({ "MSysObjects", 0x80000002u, {} });
    return schema;
}

const auto PutU32 = testkit::PatchLE<uint32_t, std::vector<uint8_t>>;

TEST(SchemaStream, WrittenSchemaReadsBackAlike)
{
    const std::vector<uint8_t> bytes = mdb::WriteSchemaStream(TwoTables());
    const std::optional<mdb::Schema> schema = mdb::ReadSchemaStream(bytes);
    ASSERT_TRUE(schema);
    ASSERT_EQ(schema->tables.size(), 2u);
    EXPECT_EQ(schema->tables[0].name, "Order \"Lines\"");
    ASSERT_EQ(schema->tables[0].fields.size(), 2u);
    EXPECT_EQ(schema->tables[0].fields[1].name, "Näme");
    EXPECT_EQ(schema->tables[0].fields[1].type, 10);
    EXPECT_EQ(schema->tables[0].fields[1].size, 100u);
    EXPECT_EQ(schema->tables[1].attributes, 0x80000002u);

    // A schema may carry a failure text and no tables; reading it back must still give a schema,
    // not nothing.
    mdb::Schema failed;
    failed.failure = "not a database";
    const std::optional<mdb::Schema> failure = mdb::ReadSchemaStream(mdb::WriteSchemaStream(failed));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->failure, "not a database");
}

TEST(SchemaStream, DamagedOutputReadsAsNothing)
{
    const std::vector<uint8_t> whole = mdb::WriteSchemaStream(TwoTables());
    constexpr size_t kTableCountAt = 7;
    // After the table count at 7 come 4 bytes, the name's 2-byte length at 15 and its 13 bytes
    // from 17, so the field count lies at 30.
    constexpr size_t kFieldCountAt = 7 + 4 + 4 + 2 + 13; // after the first name
    struct Damage {
        const char* name;
        void (*apply)(std::vector<uint8_t>&);
    };
    const Damage damages[] = {
        { "empty", [](std::vector<uint8_t>& b) { b.clear(); } },
        { "wrong tag", [](std::vector<uint8_t>& b) { b[0] = 'X'; } },
        { "other version", [](std::vector<uint8_t>& b) { b[4] = 2; } },
        { "unknown status", [](std::vector<uint8_t>& b) { b[6] = 7; } },
        { "table count -1", [](std::vector<uint8_t>& b) { PutU32(b, kTableCountAt, 0xFFFFFFFF); } },
        { "table count 2^31", [](std::vector<uint8_t>& b) { PutU32(b, kTableCountAt, 0x80000000); } },
        { "table count one more", [](std::vector<uint8_t>& b) { PutU32(b, kTableCountAt, 3); } },
        { "field count -1", [](std::vector<uint8_t>& b) { PutU32(b, kFieldCountAt, 0xFFFFFFFF); } },
        { "text longer than the rest", [](std::vector<uint8_t>& b) { b[kTableCountAt + 8] = 0xFF; } },
        { "without its end", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); } },
        { "bytes after its end", [](std::vector<uint8_t>& b) { b.push_back(0); } },
    };
    // A patch at a wrong offset could be refused too, and its case would pass without testing the
    // count.
    ASSERT_EQ(whole[kFieldCountAt], 2); // the first table's field count is where the table says
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A fresh copy, so that damages do not add up from case to case.
        std::vector<uint8_t> bytes = whole;
        damage.apply(bytes);
        EXPECT_FALSE(mdb::ReadSchemaStream(bytes));
    }
    // Stops one short of the full size, since the uncut stream does read back.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(mdb::ReadSchemaStream(std::span(whole).first(cut)));
    }
}

} // namespace
