// The format kit: bounded little-endian reads that fail short and stay put, counts checked by
// division, sub-readers, strings, the writer's fields, padding and patches, and the corruption
// report's answers.
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using kernel::ByteReader;
using kernel::ByteWriter;

// Each test builds a ByteReader over a small array, makes good and bad requests, and checks both
// the answer and where the offset stands afterwards, since callers rely on a refused read leaving
// the reader usable. The writer test goes the whole way round: it compares the raw bytes first,
// then reads them back through the reader. The last tests cover the other half of a failed read,
// where ReadHeader and ReadFlag turn it into a report that a listener in scope picks up.
constexpr uint8_t kFields[] = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88 };
// Eight bytes let one array serve every width up to u64. The last byte, 0x88, has its top bit set,
// so an s16 read from offset 6 and an s32 read from offset 4 come out negative.
static_assert(sizeof(kFields) == 8);

TEST(ByteReader, ReadsLittleEndianFieldsAndFailsShortWithoutMoving)
{
    struct Case {
        const char* field;
        size_t start; // bytes skipped first
        // The lambdas below capture nothing, so they convert to this plain function pointer, and
        // widening every result to uint64_t lets one table hold all the widths.
        bool (*read)(ByteReader&, uint64_t&);
        size_t size;
        bool ok;
        uint64_t want;
    };
    const auto u8 = [](ByteReader& in, uint64_t& v) {
        uint8_t x = 0;
        const bool ok = in.ReadU8(x);
        v = x;
        return ok;
    };
    const auto u16 = [](ByteReader& in, uint64_t& v) {
        uint16_t x = 0;
        const bool ok = in.ReadU16LE(x);
        v = x;
        return ok;
    };
    const auto u32 = [](ByteReader& in, uint64_t& v) {
        uint32_t x = 0;
        const bool ok = in.ReadU32LE(x);
        v = x;
        return ok;
    };
    const auto u64 = [](ByteReader& in, uint64_t& v) { return in.ReadU64LE(v); };
    const auto s16 = [](ByteReader& in, uint64_t& v) {
        int16_t x = 0;
        const bool ok = in.ReadS16LE(x);
        // Going through int64_t keeps the sign: 0x8807 is -30713 as an int16_t and becomes
        // 0xFFFFFFFFFFFF8807, the same value the table's own cast gives.
        v = static_cast<uint64_t>(static_cast<int64_t>(x));
        return ok;
    };
    const auto s32 = [](ByteReader& in, uint64_t& v) {
        int32_t x = 0;
        const bool ok = in.ReadS32LE(x);
        v = static_cast<uint64_t>(static_cast<int64_t>(x));
        return ok;
    };
    const Case cases[] = {
        { "u8", 0, u8, 1, true, 0x01 },
        { "u16", 0, u16, 2, true, 0x0201 },
        { "u32", 0, u32, 4, true, 0x04030201 },
        { "u64", 0, u64, 8, true, 0x8807060504030201 },
        { "s16 negative", 6, s16, 2, true, static_cast<uint64_t>(int64_t { -30713 }) }, // 0x8807
        { "s32 negative", 4, s32, 4, true, static_cast<uint64_t>(int64_t { -2012805627 }) }, // 0x88070605
        { "u8 at the end", 8, u8, 1, false, 0 },
        { "u16 with one byte left", 7, u16, 2, false, 0 },
        { "u32 with three left", 5, u32, 4, false, 0 },
        { "u64 with seven left", 1, u64, 8, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new reader for each row, so that start counts from the first byte.
        ByteReader in { std::span(kFields) };
        ASSERT_TRUE(in.Skip(c.start));
        uint64_t value = 0;
        EXPECT_EQ(c.read(in, value), c.ok);
        // Failing rows want 0: the targets start at 0, so a failed read that stored part of its
        // field would show here.
        EXPECT_EQ(value, c.want);
        EXPECT_EQ(in.Offset(), c.ok ? c.start + c.size : c.start); // a failed read stays put
    }
}

TEST(ByteReader, SkipsAlignsAndPeeksWithinTheBytes)
{
    ByteReader in { std::span(kFields) };
    // Nine bytes of eight are refused without moving; had the reader run on to the end, the
    // Skip(1) that follows would fail.
    EXPECT_FALSE(in.Skip(9));
    ASSERT_TRUE(in.Skip(1));
    ASSERT_TRUE(in.AlignTo(4));
    EXPECT_EQ(in.Offset(), 4u);
    EXPECT_TRUE(in.AlignTo(4)); // already aligned
    EXPECT_EQ(in.Offset(), 4u);
    uint16_t peeked = 0;
    ASSERT_TRUE(in.PeekU16LE(peeked));
    // Bytes 4 and 5 are 0x05 and 0x06, low byte first.
    EXPECT_EQ(peeked, 0x0605);
    EXPECT_EQ(in.Offset(), 4u);
    ASSERT_TRUE(in.Skip(3));
    // From offset 7 the next multiple of 16 is nine bytes away and only one byte is left.
    EXPECT_FALSE(in.AlignTo(16)) << "padding past the end";
    EXPECT_FALSE(in.PeekU16LE(peeked));
    // Still one byte: neither the refused padding nor the refused peek moved the reader.
    EXPECT_EQ(in.Remaining(), 1u);
    std::span<const std::byte> rest;
    EXPECT_FALSE(in.ReadBytes(2, rest));
    ASSERT_TRUE(in.ReadBytes(1, rest));
    EXPECT_EQ(std::to_integer<int>(rest[0]), 0x88);
    EXPECT_TRUE(in.AtEnd());
}

// Multiplying count by record size can wrap and let a huge count through. 0x4000000000000001
// records of 4 bytes come to 2^64 + 4, which wraps to 4 and would seem to fit in 4 bytes; dividing
// gives room for 4 / 4 = 1 record, so the count is refused. A record size of 0 needs an answer of
// its own, as it cannot be divided by.
TEST(ByteReader, CountsAreCheckedByDivision)
{
    struct Case {
        uint64_t count;
        size_t recordSize, available;
        bool fits;
    };
    const Case cases[] = {
        { 2, 4, 8, true }, { 3, 4, 8, false }, { 0, 4, 0, true }, { 0xFFFFFFFF, 4, 8, false },
        { 0x4000000000000001, 4, 4, false }, // the product wraps to 4
        { UINT64_MAX, 2, SIZE_MAX, false }, { 5, 0, 0, true }, // records of no bytes always fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.recordSize << " in " << c.available);
        EXPECT_EQ(kernel::FitsRecords(c.count, c.recordSize, c.available), c.fits);
    }
    ByteReader in { std::span(kFields) };
    ASSERT_TRUE(in.Skip(2));
    // The member form measures against what is left, here six bytes. Three records of 2 fit
    // exactly; four need 8, which the whole array has but the rest of it does not.
    EXPECT_TRUE(in.FitsRecords(3, 2));
    EXPECT_FALSE(in.FitsRecords(4, 2));
}

TEST(ByteReader, SubReadersCoverTheirRangeAndCountFromItsStart)
{
    ByteReader in { std::span(kFields) };
    ASSERT_TRUE(in.Skip(1));
    ByteReader record;
    EXPECT_FALSE(in.ReadSubReader(8, record)) << "a record longer than what is left";
    EXPECT_EQ(in.Offset(), 1u);
    ASSERT_TRUE(in.ReadSubReader(3, record));
    // The parent moves past the whole range at once, however much of it the sub-reader goes on to
    // read.
    EXPECT_EQ(in.Offset(), 4u);
    EXPECT_EQ(record.Size(), 3u);
    uint16_t first = 0;
    ASSERT_TRUE(record.ReadU16LE(first));
    EXPECT_EQ(first, 0x0302);
    EXPECT_FALSE(record.ReadU16LE(first)) << "the sub-reader ends where its range does";
    // The sub-reader stands at its own offset 2, which is offset 3 in the parent. Counted from its
    // own start it pads one byte and reaches its end; counted from the parent's start it would
    // already be aligned and would not move.
    ASSERT_TRUE(record.AlignTo(3));
    EXPECT_TRUE(record.AtEnd());
}

TEST(ByteReader, Utf16StringsEndAtTheirZeroOrFail)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The limit leaves out the closing zero: with 2 allowed, "ab" passes and "abc" fails.
        size_t maxUnits;
        bool ok;
        std::u16string want;
        // The offset after a good read includes the zero, so "hi" ends at 6 and the 'x' behind it
        // is still unread. After a failure it is 0.
        size_t offsetAfter;
    };
    const Case cases[] = {
        { "two units", { 'h', 0, 'i', 0, 0, 0, 'x', 0 }, 8, true, u"hi", 6 },
        { "empty", { 0, 0 }, 8, true, u"", 2 },
        { "beyond the basic plane", { 0x3D, 0xD8, 0x00, 0xDE, 0, 0 }, 8, true, u"\U0001F600", 6 },
        { "no zero", { 'h', 0, 'i', 0 }, 8, false, u"", 0 },
        { "zero cut in half", { 'h', 0, 0 }, 8, false, u"", 0 },
        { "longer than allowed", { 'a', 0, 'b', 0, 'c', 0, 0, 0 }, 2, false, u"", 0 },
        { "as long as allowed", { 'a', 0, 'b', 0, 0, 0 }, 2, true, u"ab", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in { std::span(c.bytes) };
        std::u16string text;
        EXPECT_EQ(in.ReadUtf16Z(text, c.maxUnits), c.ok);
        EXPECT_EQ(in.Offset(), c.offsetAfter);
        // A failed read must not leave the units it had already gathered in text.
        EXPECT_EQ(text, c.ok ? c.want : u"");
    }
    // Five bytes hold two whole units and one odd byte, so a count of 3, which needs six, is
    // refused and the reader stays at the start.
    const uint8_t counted[] = { 'o', 0, 'k', 0, '!' };
    ByteReader in { std::span(counted) };
    std::u16string text;
    EXPECT_FALSE(in.ReadUtf16(3, text));
    EXPECT_EQ(in.Offset(), 0u);
    ASSERT_TRUE(in.ReadUtf16(2, text));
    EXPECT_EQ(text, u"ok");
    EXPECT_FALSE(in.ReadUtf16(SIZE_MAX, text)) << "a count whose byte size overflows";
}

TEST(ByteWriter, WritesFieldsPadsAndPatchesWhatTheReaderReadsBack)
{
    ByteWriter out;
    out.WriteU8(0xAB);
    out.WriteU16LE(0x1234);
    out.AlignTo(4);
    // Taken after the padding: one byte and two bytes bring the size to 3, AlignTo adds a zero,
    // and the field starts at 4.
    const size_t sizeField = out.Size();
    out.WriteU32LE(0);
    out.WriteUtf16Z(u"Ab");
    // No padding is added here. The string takes bytes 8 to 13 with its zero, so this field starts
    // at 14.
    out.WriteU64LE(0x0102030405060708);
    const uint8_t tail[] = { 9, 8 };
    out.WriteBytes(tail);
    // The size is known only once the tail is written, 22 + 2 = 24. Patching overwrites the four
    // bytes in place and adds none.
    out.PatchU32LE(sizeField, static_cast<uint32_t>(out.Size()));
    // Offset 1 is the 0x1234 written above, so a patch need not be aligned.
    out.PatchU16LE(1, 0xBEEF);
    const std::vector<uint8_t> want
        = { 0xAB, 0xEF, 0xBE, 0, 24, 0, 0, 0, 'A', 0, 'b', 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 9, 8 };
    EXPECT_EQ(out.Bytes(), want);

    // The reader only looks at these bytes, so the vector has to outlive it.
    const std::vector<uint8_t> bytes = out.Take();
    ByteReader in { std::span(bytes) };
    uint8_t tag = 0;
    uint16_t patched = 0;
    uint32_t size = 0;
    uint64_t wide = 0;
    std::u16string text;
    // The && chain keeps the reads in the order of the writes and stops at the first that fails.
    // AlignTo(4) has to be repeated here to step over the padding byte.
    ASSERT_TRUE(in.ReadU8(tag) && in.ReadU16LE(patched) && in.AlignTo(4) && in.ReadU32LE(size)
        && in.ReadUtf16Z(text, 16) && in.ReadU64LE(wide));
    EXPECT_EQ(patched, 0xBEEF);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(text, u"Ab");
    EXPECT_EQ(wide, 0x0102030405060708u);
    EXPECT_EQ(in.Remaining(), 2u);
}

struct Header {
    bool extended = false; // a leading bool must not take the report as a value
    uint32_t size = 0;
};

// The result of Corrupt converts to whatever the reader returns: an empty optional here, false in
// ReadFlag.
std::optional<Header> ReadHeader(ByteReader& in)
{
    Header h;
    if (!in.ReadU32LE(h.size))
        return kernel::Corrupt("header cut short");
    return h;
}

bool ReadFlag(ByteReader& in)
{
    uint8_t flag = 0;
    if (!in.ReadU8(flag))
        return kernel::Corrupt("flag missing");
    return flag != 0;
}

TEST(Corruption, ReadersAnswerNothingOrFalse)
{
    // A default reader holds no bytes, so even a one-byte read fails.
    ByteReader empty;
    EXPECT_EQ(ReadHeader(empty), std::nullopt);
    EXPECT_FALSE(ReadFlag(empty));
    ByteReader in { std::span(kFields) };
    ASSERT_TRUE(ReadHeader(in).has_value());
    // The header took bytes 0 to 3, so the flag is 0x05, and any value but 0 counts as true.
    EXPECT_TRUE(ReadFlag(in));
}

TEST(Corruption, TheFirstReportIsKeptForItsListener)
{
    ByteReader empty;
    kernel::FirstCorruption outer;
    EXPECT_EQ(outer.What(), nullptr);
    {
        // While inner is alive it takes the reports and outer hears none of them. Of the two
        // failures below it keeps the first, and once its scope ends reports reach outer again.
        kernel::FirstCorruption inner;
        (void)ReadHeader(empty);
        (void)ReadFlag(empty);
        EXPECT_STREQ(inner.What(), "header cut short");
    }
    EXPECT_EQ(outer.What(), nullptr);
    (void)ReadFlag(empty);
    EXPECT_STREQ(outer.What(), "flag missing");
}

} // namespace
