// The record views both players, the tools and the tests read metafiles through: every read stays
// within its record, and a record that cannot be taken leaves the reader where it was.
#include <pravane/gdi/MetafileRecords.h>

#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Le32(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> out;
    for (uint32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    }
    return out;
}

TEST(MetafileRecords, EnhancedRecordsAreTakenOnlyWhole)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool taken;
    };
    std::vector<uint8_t> cutHeader = Le32({ EMR_LINETO });
    const Case cases[] = {
        { "header cut short", cutHeader, false },
        { "size below the header", Le32({ EMR_LINETO, 4 }), false },
        { "size not a multiple of 4", Le32({ EMR_LINETO, 10, 0 }), false },
        { "size past the end", Le32({ EMR_LINETO, 16, 0 }), false },
        { "whole", Le32({ EMR_LINETO, 16, 7, 8, EMR_EOF }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kernel::ByteReader in(c.bytes);
        gdi::EmfRecord record;
        const char* fault = gdi::ReadEmfRecord(in, record);
        EXPECT_EQ(fault == nullptr, c.taken);
        if (!c.taken) {
            EXPECT_EQ(in.Offset(), 0u);
            continue;
        }
        EXPECT_EQ(record.type, uint32_t(EMR_LINETO));
        EXPECT_EQ(record.bytes.size(), 16u);
        EXPECT_EQ(in.Offset(), 16u);
        gdi::EmfFields f(record.bytes);
        auto at = f.Ints<2>();
        ASSERT_TRUE(at);
        EXPECT_EQ((*at)[0], 7);
        EXPECT_FALSE(f.Ints<1>()) << "the next record's bytes are not this record's fields";
    }
}

TEST(MetafileRecords, EnhancedPartsNamedByOffsetStayInTheRecord)
{
    const std::vector<uint8_t> record = Le32({ EMR_EXTTEXTOUTW, 16, 0x00420041, 5 });
    gdi::EmfFields f(record);
    const auto units = f.Utf16At(8, 2);
    ASSERT_TRUE(units);
    EXPECT_EQ(*units, u"AB");
    const auto ints = f.IntsAt(12, 1);
    ASSERT_TRUE(ints);
    EXPECT_EQ(ints->at(0), 5);
    EXPECT_FALSE(f.Utf16At(12, 3));
    EXPECT_FALSE(f.IntsAt(16, 1));
    EXPECT_FALSE(f.IntsAt(8, uint64_t(1) << 62)) << "a count whose size overflows";
    EXPECT_FALSE(f.Utf16At(8, UINT64_MAX));
}

TEST(MetafileRecords, WindowsParametersReadByIndexStayInTheRecord)
{
    // rdSize 5 words, META_SETWINDOWORG, then y = -2 and x = 3.
    const std::vector<uint8_t> record { 5, 0, 0, 0, 0x0B, 0x02, 0xFE, 0xFF, 3, 0 };
    EXPECT_EQ(gdi::WmfRecordHeaderOf(record).sizeWords, 5u);
    EXPECT_EQ(gdi::WmfRecordHeaderOf(record).function, 0x020B);
    gdi::WmfParams p(record);
    EXPECT_EQ(p.WordCount(), 2u);
    EXPECT_TRUE(p.Fits(0, 2));
    EXPECT_FALSE(p.Fits(1, 2));
    EXPECT_FALSE(p.Fits(3, 0));
    EXPECT_EQ(p.IntAt(0), -2);
    EXPECT_EQ(p.WordAt(0), 0xFFFE);
    EXPECT_EQ(p.DWordAt(0), 0x0003FFFEu);
    EXPECT_EQ(p.IntAt(2), 0) << "past the record";
    EXPECT_EQ(p.DWordAt(1), 0u) << "half past the record";
    EXPECT_TRUE(p.BytesFrom(9).empty());
    // Reading in order does not move the index.
    auto words = p.Words<2>();
    ASSERT_TRUE(words);
    EXPECT_EQ((*words)[1], 3);
    EXPECT_FALSE(p.Words<1>());
    EXPECT_EQ(p.IntAt(1), 3);
}

TEST(MetafileRecords, ShortWindowsRecordsHaveNoParameters)
{
    const std::vector<uint8_t> record { 3, 0, 0 };
    EXPECT_EQ(gdi::WmfRecordHeaderOf(record).sizeWords, 0u) << "a cut-short header reads as none";
    gdi::WmfParams p(record);
    EXPECT_EQ(p.WordCount(), 0u);
    EXPECT_FALSE(p.Words<1>());
}

} // namespace
