// Writing blocks: the bytes on disk after open, make, append and close, pads and sizes included.
#include "BlockFileFixture.h"

namespace {

TEST_F(BlockFileTest, ListWithTwoBlocksInRiffHasCountedSizes)
{
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("TEST"), MMIO_CREATERIFF), 0u);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), 0u);
    ASSERT_EQ(BIO_MakeBlock(h, Id("aaaa"), Text("1234"), 4), 0u);
    ASSERT_EQ(BIO_MakeBlock(h, Id("bbbb"), Text("5678"), 4), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    Close();
    // LIST: type 4 + two blocks of 12 = 28; RIFF: type 4 + LIST header 8 + 28 = 40.
    EXPECT_EQ(FileBytes(),
        Bytes("RIFF\x28\0\0\0TEST"
              "LIST\x1c\0\0\0NLST"
              "aaaa\x04\0\0\0"
              "1234"
              "bbbb\x04\0\0\0"
              "5678"));
}

TEST_F(BlockFileTest, OddBlockIsPaddedAndCountedWithItsPad)
{
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("TEST"), MMIO_CREATERIFF), 0u);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), 0u);
    ASSERT_EQ(BIO_MakeBlock(h, Id("odd"), Text("xyz"), 3), 0u);
    ASSERT_EQ(BIO_MakeBlock(h, Id("none"), nullptr, 0), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("RIFF\x24\0\0\0TEST"
              "LIST\x18\0\0\0NLST"
              "odd \x03\0\0\0xyz\0"
              "none\0\0\0\0"));
}

// An appended odd block leaves its parent's size at the block's last content byte, with the
// parent's pad where the block's pad was; the next child starts after it. Stored files hold this.
TEST_F(BlockFileTest, AppendedOddBlockLeavesParentOddUntilNextChild)
{
    // The file holds what was written once it is closed, so the state in between is seen by
    // closing the file there, with the outer blocks still open.
    auto writeOddBlock = [this] {
        BIO_HANDLE h = Create();
        ASSERT_TRUE(h);
        ASSERT_EQ(BIO_OpenNewBlock(h, Id("TEST"), MMIO_CREATERIFF), 0u);
        ASSERT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), 0u);
        ASSERT_EQ(BIO_OpenNewBlock(h, Id("wtb"), 0), 0u);
        ASSERT_EQ(BIO_WriteToBlock(h, Text("a"), 1), 0u);
        ASSERT_EQ(BIO_WriteToBlock(h, Text("bc"), 2), 0u); // over the pad byte of "a"
        ASSERT_EQ(BIO_CloseBlock(h), 0u);
    };
    writeOddBlock();
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("RIFF\x04\0\0\0TEST"
              "LIST\x0f\0\0\0NLST"
              "wtb \x03\0\0\0"
              "abc\0"));

    writeOddBlock();
    ASSERT_EQ(BIO_MakeBlock(m_handle, Id("next"), Text("hi"), 2), 0u);
    ASSERT_EQ(BIO_CloseBlock(m_handle), 0u);
    ASSERT_EQ(BIO_CloseBlock(m_handle), 0u);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("RIFF\x26\0\0\0TEST"
              "LIST\x1a\0\0\0NLST"
              "wtb \x03\0\0\0"
              "abc\0"
              "next\x02\0\0\0hi"));
}

TEST_F(BlockFileTest, TopLevelBlocksFollowEachOther)
{
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    ASSERT_EQ(BIO_MakeBlock(h, Id("one"), Text("1"), 1), 0u);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("two"), 0), 0u);
    ASSERT_EQ(BIO_WriteToBlock(h, Text("22"), 2), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), BIO_ERR_NOTOPEN);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("one \x01\0\0\0"
              "1\0"
              "two \x02\0\0\0"
              "22"));
}

TEST_F(BlockFileTest, AppendGoesOnlyToPlainBlocks)
{
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    EXPECT_EQ(BIO_WriteToBlock(h, Text("x"), 1), BIO_ERR_NOTWRITABLE);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), 0u);
    EXPECT_EQ(BIO_WriteToBlock(h, Text("x"), 1), BIO_ERR_NOTWRITABLE);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    Close();
    EXPECT_EQ(FileBytes(), Bytes("LIST\x04\0\0\0NLST"));
}

// The header's form follows the call, not the id: a plain block named "RIFF" or "LIST" has no
// type field, whether it is made in the buffer or step by step (at file level). Found by
// fuzz_chunkio_write: the steps wrote a zero type into such a block, the buffered make did not.
TEST_F(BlockFileTest, PlainBlockNamedLikeAContainerHasNoType)
{
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    ASSERT_EQ(BIO_MakeBlock(h, Id("RIFF"), Text("abcd"), 4), 0u);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("LIST"), 0), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("TEST"), MMIO_CREATERIFF), 0u);
    ASSERT_EQ(BIO_MakeBlock(h, Id("LIST"), Text("wxyz"), 4), 0u);
    ASSERT_EQ(BIO_CloseBlock(h), 0u);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("RIFF\x04\0\0\0abcd"
              "LIST\0\0\0\0"
              "RIFF\x10\0\0\0TEST"
              "LIST\x04\0\0\0wxyz"));
}

// A block entered by reading is appended to where its content ends, but its size stays.
TEST_F(BlockFileTest, AppendToReadBlockKeepsItsSize)
{
    std::ofstream(PathName(), std::ios::binary) << Bytes("data\x02\0\0\0ab");
    BIO_HANDLE h = Open(MMIO_READWRITE);
    ASSERT_TRUE(h);
    DWORD id = 0, size = 0;
    ASSERT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_DATA);
    ASSERT_EQ(BIO_WriteToBlock(h, Text("cd"), 2), 0u);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("data\x02\0\0\0"
              "abcd"));
}

// A level left by a failed find is only there to be exited: it must not write over the file.
TEST_F(BlockFileTest, LevelOfFailedFindRefusesWrites)
{
    std::ofstream(PathName(), std::ios::binary) << Bytes("LIST\x04\0\0\0NLST");
    BIO_HANDLE h = Open(MMIO_READWRITE);
    ASSERT_TRUE(h);
    DWORD size = 0;
    ASSERT_EQ(BIO_FindBlock(h, Id("NLST"), &size), BIO_LIST);
    ASSERT_EQ(BIO_FindBlock(h, Id("none"), &size), BIO_ERR_EMPTYLIST);
    EXPECT_EQ(BIO_MakeBlock(h, Id("bad"), Text("x"), 1), BIO_ERR_NOTWRITABLE);
    EXPECT_EQ(BIO_OpenNewBlock(h, Id("bad"), 0), BIO_ERR_NOTWRITABLE);
    EXPECT_EQ(BIO_WriteToBlock(h, Text("x"), 1), BIO_ERR_NOTWRITABLE);
    EXPECT_EQ(BIO_CloseBlock(h), 0u);
    EXPECT_EQ(BIO_ExitFromBlock(h), 0u);
    EXPECT_EQ(BIO_ExitFromBlock(h), BIO_ERR_NOTOPEN);
    Close();
    EXPECT_EQ(FileBytes(), Bytes("LIST\x04\0\0\0NLST"));
}

} // namespace
