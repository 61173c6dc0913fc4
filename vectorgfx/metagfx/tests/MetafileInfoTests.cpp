// Descriptions of Windows metafiles: the window and header figures, comments by index within
// their buffers, and the peculiarity flags of record kinds, damaged metafiles included.
#include "MetafileTestBytes.h"

#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using metatest::Record;

// Builds small metafiles, reads them back through GetMetafileInfo and compares every figure. TRUE
// needs both the origin and the extent record, in either order; with one missing the window must
// come back as all zeros.
TEST(MetafileInfo, WindowNeedsBothItsRecords)
{
    struct Case {
        const char* what;
        std::vector<Record> records;
        BOOL seen;
        RECT window;
        int mapMode;
    };
    // Window records hold y before x. In the first case the origin is y -5, x 10 and the extent
    // 200 high, 300 wide, so right is 10 + 300 = 310 and bottom is -5 + 200 = 195. Without a
    // META_SETMAPMODE record the mode is expected as 0.
    const Case cases[] = {
        { "origin then extent",
            { { META_SETMAPMODE, { MM_ANISOTROPIC } }, { META_SETWINDOWORG, { -5, 10 } },
                { META_SETWINDOWEXT, { 200, 300 } } },
            TRUE, { 10, -5, 310, 195 }, MM_ANISOTROPIC },
        { "extent then origin", { { META_SETWINDOWEXT, { 20, 30 } }, { META_SETWINDOWORG, { 1, 2 } } }, TRUE,
            { 2, 1, 32, 21 }, 0 },
        { "extent alone", { { META_SETWINDOWEXT, { 20, 30 } } }, FALSE, {}, 0 },
        { "nothing", {}, FALSE, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const metatest::Bytes bytes = metatest::WmfBytes(c.records);
        const HMETAFILE wmf = metatest::WmfOf(bytes);
        ASSERT_NE(wmf, nullptr);
        // Seeded with values no case expects, so the zeros of the FALSE cases must have been
        // written by the call.
        RECT window { 1, 1, 1, 1 };
        int mapMode = -1;
        DWORD recordBytes = 0, maxRecord = 0;
        WORD objects = 0;
        EXPECT_EQ(GetMetafileInfo(wmf, &window, &mapMode, &recordBytes, &objects, &maxRecord), c.seen);
        EXPECT_EQ(window.left, c.window.left);
        EXPECT_EQ(window.top, c.window.top);
        EXPECT_EQ(window.right, c.window.right);
        EXPECT_EQ(window.bottom, c.window.bottom);
        EXPECT_EQ(mapMode, c.mapMode);
        // The header takes 9 words, 18 bytes; the end record still counts towards the record
        // bytes.
        EXPECT_EQ(recordBytes, bytes.size() - 18);
        EXPECT_EQ(objects, 2);
        // The figure is in bytes: the end record alone is 3 words, 6 bytes, and a window record
        // with its two parameters is 5 words, 10 bytes.
        EXPECT_EQ(maxRecord, c.records.empty() ? 6u : 10u);
        DeleteMetaFile(wmf);
    }
    RECT window { 1, 1, 1, 1 };
    EXPECT_FALSE(GetMetafileInfo(nullptr, &window, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(window.right, 0);
}

TEST(MetafileInfo, CommentsByIndexWithinTheBuffer)
{
    // The escape in the middle takes no index, so "abc" is comment 1 and the empty comment is 2.
    const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes({ metatest::Comment("0123456789", 10),
        { META_ESCAPE, { 1, 2, 0 } }, // another escape is not a comment
        metatest::Comment("abc", 3), metatest::Comment("", 0) }));
    ASSERT_NE(wmf, nullptr);
    struct Case {
        int index;
        DWORD bufferSize;
        int result;
        const char* copied;
    };
    // A buffer that is too small gets what fits and the count comes back negated: 4 of 10 bytes
    // gives -4. A result of 0 does not tell an empty comment from a missing one.
    const Case cases[] = {
        { 0, 16, 10, "0123456789" },
        { 0, 4, -4, "0123" },
        { 1, 16, 3, "abc" },
        { 2, 16, 0, "" }, // empty
        { 3, 16, 0, "" }, // none
        { -1, 16, 0, "" },
        { 0, 0, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " into " << c.bufferSize);
        char buffer[16] = {};
        EXPECT_EQ(GetMetafileComment(wmf, buffer, c.bufferSize, c.index), c.result);
        EXPECT_EQ(std::memcmp(buffer, c.copied, std::strlen(c.copied)), 0);
        // The buffer starts zeroed, so this catches a write just past the expected bytes, such as
        // at buffer[4] when the size given is 4.
        EXPECT_EQ(buffer[std::strlen(c.copied)], '\0');
    }
    char buffer[4];
    EXPECT_EQ(GetMetafileComment(wmf, nullptr, 4, 0), 0);
    EXPECT_EQ(GetMetafileComment(nullptr, buffer, 4, 0), 0);
    DeleteMetaFile(wmf);
}

TEST(MetafileInfo, PeculiaritiesOfRecordKinds)
{
    struct Case {
        const char* what;
        std::vector<Record> records;
        int flags;
    };
    // Flags depend on the kind of record alone: META_PAINTREGION counts although no region is
    // created, and META_PATBLT counts as a bitmap although it carries none. Flags of several
    // records are combined.
    const Case cases[] = {
        { "plain shapes", { { META_RECTANGLE, { 10, 10, 0, 0 } }, { META_LINETO, { 1, 1 } } }, 0 },
        { "text", { { META_TEXTOUT, { 1, 0x41, 0, 0 } } }, WMFP_TEXTOUT },
        { "placed text", { { META_EXTTEXTOUT, { 0, 0, 1, 0, 0x41 } } }, WMFP_EXTTEXTOUT },
        { "a region and a blit", { { META_PAINTREGION, { 0 } }, { META_PATBLT, { 0, 0x5A, 1, 1, 0, 0 } } },
            WMFP_REGIONS | WMFP_BITMAPS },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HMETAFILE wmf = metatest::WmfOf(metatest::WmfBytes(c.records));
        ASSERT_NE(wmf, nullptr);
        EXPECT_EQ(GetWMFPeculiarities(wmf), c.flags);
        DeleteMetaFile(wmf);
    }
    EXPECT_EQ(GetWMFPeculiarities(nullptr), WMFP_UNREADABLE);
}

TEST(MetafileInfo, WalksStayWithinTheBits)
{
    // A text record whose size runs past the metafile: the walk stops before it.
    metatest::Bytes bytes = metatest::WmfBytes({ { META_TEXTOUT, { 1, 0x41, 0, 0 } } });
    // Byte 18 is the low byte of the first record's size, right after the header. It now claims 64
    // words, 128 bytes, in a metafile of 38.
    bytes[18] = std::byte(0x40);
    const auto read = metagfx::ReadMetaHeader(bytes);
    ASSERT_TRUE(read);
    EXPECT_FALSE(metagfx::WalkMetaRecords(bytes, [](const metagfx::MetaRecord&) { return true; }));
    // A record needs at least 3 words, two for its size and one for its function.
    bytes[18] = std::byte(2); // shorter than a record's own fields
    EXPECT_FALSE(metagfx::WalkMetaRecords(bytes, [](const metagfx::MetaRecord&) { return true; }));
}

} // namespace
