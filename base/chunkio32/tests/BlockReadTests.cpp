// Walking and reading blocks: enter, next, find, exit and read over small golden files.
#include "BlockFileFixture.h"

#include <cstring>

namespace {

// RIFF "TEST" holding LIST "NLST" (an 8-byte and a 3-byte block), an empty LIST "EMPT" and an
// empty plain block.
const std::string kDocument = Bytes("RIFF\x40\0\0\0TEST"
                                    "LIST\x20\0\0\0NLST"
                                    "Posi\x08\0\0\0"
                                    "12345678"
                                    "odd \x03\0\0\0xyz\0"
                                    "LIST\x04\0\0\0EMPT"
                                    "zero\0\0\0\0");

TEST(BlockId, FourCharactersPaddedWithBlanks)
{
    EXPECT_EQ(BIO_GetBlockID("Posi"), 'P' | 'o' << 8 | 's' << 16 | 'i' << 24);
    EXPECT_EQ(BIO_GetBlockID("Position"), BIO_GetBlockID("Posi"));
    EXPECT_EQ(BIO_GetBlockID("ab"), BIO_GetBlockID("ab  "));
    EXPECT_EQ(BIO_GetBlockID("ab"), 'a' | 'b' << 8 | ' ' << 16 | ' ' << 24);
    EXPECT_NE(BIO_GetBlockID("posi"), BIO_GetBlockID("Posi"));
    EXPECT_EQ(BIO_GetBlockID(""), BIO_GetBlockID("    "));
}

TEST_F(BlockFileTest, WalkVisitsEveryBlockInOrder)
{
    BIO_HANDLE h = OpenBytes(kDocument);
    ASSERT_TRUE(h);
    DWORD id = 0, size = 0;
    ASSERT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_RIFF);
    EXPECT_EQ(id, Id("TEST"));
    EXPECT_EQ(size, 0x40u);
    ASSERT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_LIST);
    EXPECT_EQ(id, Id("NLST"));
    ASSERT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_DATA);
    EXPECT_EQ(id, Id("Posi"));
    EXPECT_EQ(size, 8u);
    ASSERT_EQ(BIO_NextBlock(h, &id, &size), BIO_DATA);
    EXPECT_EQ(id, Id("odd"));
    EXPECT_EQ(size, 3u);
    // The end repeats: the current block stays the last one.
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_ENDOFLIST);
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_ENDOFLIST);
    char text[4] = {};
    EXPECT_EQ(BIO_ReadBlock(h, text, sizeof text), 0u);
    EXPECT_STREQ(text, "xyz");
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_NextBlock(h, &id, &size), BIO_LIST);
    EXPECT_EQ(id, Id("EMPT"));
    EXPECT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_ERR_EMPTYLIST);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_NextBlock(h, &id, &size), BIO_DATA);
    EXPECT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_ERR_EMPTYBLOCK);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_ENDOFRIFF);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_NOBLOCK);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_NOBLOCK);
    EXPECT_EQ(BIO_ExitFromBlock(h), BIO_ERR_NOTOPEN);
}

TEST_F(BlockFileTest, FindMatchesContainersByTypeOnly)
{
    BIO_HANDLE h = OpenBytes(kDocument);
    ASSERT_TRUE(h);
    DWORD size = 0;
    ASSERT_EQ(BIO_FindBlock(h, Id("TEST"), &size), BIO_RIFF);
    EXPECT_EQ(BIO_FindBlock(h, Id("LIST"), &size), BIO_ERR_ENDOFRIFF);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_FindBlock(h, Id("zero"), &size), BIO_DATA);
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_FindBlock(h, Id("NLST"), &size), BIO_LIST);
    EXPECT_EQ(size, 0x20u);
    ASSERT_EQ(BIO_FindBlock(h, Id("odd"), &size), BIO_DATA);
    EXPECT_EQ(size, 3u);
}

TEST_F(BlockFileTest, FailedFindPushesOneLevel)
{
    BIO_HANDLE h = OpenBytes(kDocument);
    ASSERT_TRUE(h);
    DWORD id = 0, size = 0;
    EXPECT_EQ(BIO_FindBlock(h, Id("none"), &size), BIO_ERR_NOBLOCK); // at file level
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_FindBlock(h, Id("TEST"), &size), BIO_RIFF);
    ASSERT_EQ(BIO_FindBlock(h, Id("NLST"), &size), BIO_LIST);
    EXPECT_EQ(BIO_FindBlock(h, Id("none"), &size), BIO_ERR_ENDOFLIST);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    // NLST is current again: its next sibling is EMPT.
    ASSERT_EQ(BIO_NextBlock(h, &id, &size), BIO_LIST);
    EXPECT_EQ(id, Id("EMPT"));
    EXPECT_EQ(BIO_FindBlock(h, Id("none"), &size), BIO_ERR_EMPTYLIST);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u); // EMPT
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u); // TEST
    EXPECT_EQ(BIO_ExitFromBlock(h), BIO_ERR_NOTOPEN);
}

TEST_F(BlockFileTest, ReadResults)
{
    BIO_HANDLE h = OpenBytes(kDocument);
    ASSERT_TRUE(h);
    char buffer[16];
    EXPECT_EQ(BIO_ReadBlock(h, buffer, sizeof buffer), BIO_ERR_NOTDATA); // file level
    DWORD size = 0;
    ASSERT_EQ(BIO_FindBlock(h, Id("TEST"), &size), BIO_RIFF);
    EXPECT_EQ(BIO_ReadBlock(h, buffer, sizeof buffer), BIO_ERR_NOTDATA);
    ASSERT_EQ(BIO_FindBlock(h, Id("zero"), &size), BIO_DATA);
    EXPECT_EQ(BIO_ReadBlock(h, buffer, sizeof buffer), BIO_ERR_EMPTYBLOCK);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_FindBlock(h, Id("NLST"), &size), BIO_LIST);
    ASSERT_EQ(BIO_FindBlock(h, Id("Posi"), &size), BIO_DATA);
    EXPECT_EQ(BIO_ReadBlock(h, buffer, 0), BIO_ERR_SHORTREAD);
    std::memset(buffer, '-', sizeof buffer);
    EXPECT_EQ(BIO_ReadBlock(h, buffer, 4), BIO_ERR_SHORTREAD);
    EXPECT_EQ(std::string(buffer, 5), "1234-");
    // Every read starts again at the first data byte.
    EXPECT_EQ(BIO_ReadBlock(h, buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer, 9), "12345678-");
}

TEST_F(BlockFileTest, EmptyFile)
{
    BIO_HANDLE h = OpenBytes("");
    ASSERT_TRUE(h);
    DWORD id = 0, size = 0;
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_NOBLOCK);
    EXPECT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_ERR_EMPTYFILE);
    EXPECT_EQ(BIO_NextBlock(h, &id, &size), BIO_ERR_NOBLOCK);
    EXPECT_EQ(BIO_ExitFromBlock(h), 0u);
    EXPECT_EQ(BIO_ExitFromBlock(h), BIO_ERR_NOTOPEN);
    EXPECT_EQ(BIO_CloseBlock(h), BIO_ERR_NOTOPEN);
}

TEST(BlockHandle, NullHandleIsRefusedEverywhere)
{
    DWORD id = 0, size = 0;
    char byte = 0;
    const DWORD results[] = {
        BIO_CloseFile(nullptr),
        BIO_FindBlock(nullptr, 1, &size),
        BIO_NextBlock(nullptr, &id, &size),
        BIO_EnterIntoBlock(nullptr, &id, &size),
        BIO_ExitFromBlock(nullptr),
        BIO_ReadBlock(nullptr, &byte, 1),
        BIO_OpenNewBlock(nullptr, 1, 0),
        BIO_CloseBlock(nullptr),
        BIO_MakeBlock(nullptr, 1, &byte, 1),
        BIO_WriteToBlock(nullptr, &byte, 1),
    };
    for (DWORD result : results)
        EXPECT_EQ(result, BIO_ERR_HANDLE);
}

// Damaged documents: each must give its code at once, never loop, never read outside its parent.
struct DamageCase {
    const char* name;
    std::string bytes;
    std::vector<const char*> path; // containers found before the failing search
    DWORD want;
};

TEST_F(BlockFileTest, DamagedFilesGiveCodes)
{
    const DamageCase cases[] = {
        { "child past its parent",
            Bytes("RIFF\x10\0\0\0TESTdata\x40\0\0\0"
                  "1234")
                + std::string(64, 'x'),
            { "TEST" }, MMIOERR_INVALIDFILE },
        { "block past the file",
            Bytes("data\x40\0\0\0"
                  "1234"),
            {}, MMIOERR_INVALIDFILE },
        { "top-level size 0xFFFFFFFF", Bytes("RIFF\xff\xff\xff\xffTEST"), {}, MMIOERR_INVALIDFILE },
        // In 32 bits the second child's end wraps back to the first child: a walk without end.
        { "end that wraps",
            Bytes("RIFF\x14\0\0\0TEST"
                  "aaaa\0\0\0\0"
                  "bbbb\xf0\xff\xff\xff"),
            { "TEST" }, MMIOERR_INVALIDFILE },
        { "container too small for its type", Bytes("LIST\x02\0\0\0NLST"), {}, MMIOERR_INVALIDFILE },
        { "truncated header", Bytes("RIFF\x04\0"), {}, MMIOERR_CHUNKNOTFOUND },
        { "container without type", Bytes("LIST\x04\0\0\0"), {}, MMIOERR_CHUNKNOTFOUND },
        { "truncated sibling header", Bytes("aaaa\0\0\0\0bbb"), {}, MMIOERR_CHUNKNOTFOUND },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        BIO_HANDLE h = OpenBytes(c.bytes);
        ASSERT_TRUE(h);
        DWORD size = 0;
        for (const char* name : c.path)
            ASSERT_EQ(BIO_FindBlock(h, Id(name), &size), BIO_RIFF);
        EXPECT_EQ(BIO_FindBlock(h, Id("none"), &size), c.want);
        Close();
    }
}

} // namespace
