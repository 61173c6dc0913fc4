// Seek, read, write, open and close failures injected into the kernel's handle files, and the
// codes and states the block functions leave behind.
#include "BlockFileFixture.h"

#include <pravane/kernel/Faults.h>

#include <functional>

namespace {

using kernel::Fault;

const std::string kTwoBlocks = Bytes("LIST\x16\0\0\0NLST"
                                     "aaaa\0\0\0\0"
                                     "bbbb\x02\0\0\0xy");

DWORD EnterList(BIO_HANDLE h)
{
    DWORD size = 0;
    return BIO_FindBlock(h, Id("NLST"), &size);
}

// Reading functions: each case fails the next call of one kind inside one function, at file
// level or on the block "bbbb" of the LIST.
struct ReadFaultCase {
    const char* name;
    bool onBlock;
    Fault fault;
    std::function<DWORD(BIO_HANDLE)> call;
    DWORD want;
};

TEST_F(BlockFileTest, ReadingFaultsGiveTheirCodes)
{
    DWORD id = 0, size = 0;
    char buffer[8];
    auto enter = [&](BIO_HANDLE h) { return BIO_EnterIntoBlock(h, &id, &size); };
    auto find = [&](BIO_HANDLE h) { return BIO_FindBlock(h, Id("NLST"), &size); };
    auto read = [&](BIO_HANDLE h) { return BIO_ReadBlock(h, buffer, sizeof buffer); };
    const ReadFaultCase cases[] = {
        { "enter seek", false, Fault::FileSeek, enter, MMIOERR_CANNOTSEEK },
        { "enter header read", false, Fault::FileRead, enter, MMIOERR_CHUNKNOTFOUND },
        { "find seek", false, Fault::FileSeek, find, MMIOERR_CANNOTSEEK },
        { "read seek", true, Fault::FileSeek, read, MMIOERR_CANNOTSEEK },
        { "read", true, Fault::FileRead, read, BIO_ERR_READ },
    };
    for (const ReadFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        kernel::ScopedFaults faults;
        BIO_HANDLE h = OpenBytes(kTwoBlocks);
        ASSERT_TRUE(h);
        if (c.onBlock) {
            ASSERT_EQ(EnterList(h), BIO_LIST);
            ASSERT_EQ(BIO_FindBlock(h, Id("bbbb"), &size), BIO_DATA);
        }
        kernel::InjectFault(c.fault);
        EXPECT_EQ(c.call(h), c.want);
        kernel::ClearFaults();
        Close();
    }
}

TEST_F(BlockFileTest, LevelsAfterFailedSeeks)
{
    kernel::ScopedFaults faults;
    BIO_HANDLE h = OpenBytes(kTwoBlocks);
    ASSERT_TRUE(h);
    DWORD id = 0, size = 0;
    // A failed enter still pushed its level.
    kernel::InjectFault(Fault::FileSeek);
    ASSERT_EQ(BIO_EnterIntoBlock(h, &id, &size), MMIOERR_CANNOTSEEK);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    ASSERT_EQ(BIO_ExitFromBlock(h), BIO_ERR_NOTOPEN);
    // A failed next leaves the current block as it was.
    ASSERT_EQ(EnterList(h), BIO_LIST);
    ASSERT_EQ(BIO_EnterIntoBlock(h, &id, &size), BIO_DATA);
    kernel::InjectFault(Fault::FileSeek);
    ASSERT_EQ(BIO_NextBlock(h, &id, &size), MMIOERR_CANNOTSEEK);
    ASSERT_EQ(BIO_NextBlock(h, &id, &size), BIO_DATA);
    EXPECT_EQ(id, Id("bbbb"));
    // A failed exit still removed its level.
    kernel::InjectFault(Fault::FileSeek);
    ASSERT_EQ(BIO_ExitFromBlock(h), MMIOERR_CANNOTSEEK);
    ASSERT_EQ(BIO_ExitFromBlock(h), 0u);
    EXPECT_EQ(BIO_ExitFromBlock(h), BIO_ERR_NOTOPEN);
}

// Writing into an open LIST "NLST": which write fails decides the code and what is on disk.
struct WriteFaultCase {
    const char* name;
    Fault fault;
    int nth;
    DWORD want;
    std::string bytes;
};

TEST_F(BlockFileTest, MakeBlockFaults)
{
    const std::string openList = Bytes("LIST\x04\0\0\0NLST");
    const WriteFaultCase cases[] = {
        { "seek", Fault::FileSeek, 1, MMIOERR_CANNOTSEEK, openList },
        { "header write", Fault::FileWrite, 1, MMIOERR_CANNOTWRITE, openList },
        // The header stays with size 0 and the LIST's size is not fixed.
        { "content write", Fault::FileWrite, 2, BIO_ERR_WRITE, openList + Bytes("aaaa\0\0\0\0") },
        { "size fix of the block", Fault::FileWrite, 3, MMIOERR_CANNOTWRITE,
            openList
                + Bytes("aaaa\0\0\0\0"
                        "1234") },
        { "size fix of the parent", Fault::FileWrite, 4, MMIOERR_CANNOTWRITE,
            openList
                + Bytes("aaaa\x04\0\0\0"
                        "1234") },
        { "seek back to the parent's start", Fault::FileSeek, 6, MMIOERR_CANNOTSEEK,
            Bytes("LIST\x10\0\0\0NLST"
                  "aaaa\x04\0\0\0"
                  "1234") },
    };
    for (const WriteFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        kernel::ScopedFaults faults;
        BIO_HANDLE h = Create();
        ASSERT_TRUE(h);
        ASSERT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), 0u);
        kernel::InjectFault(c.fault, c.nth);
        EXPECT_EQ(BIO_MakeBlock(h, Id("aaaa"), Text("1234"), 4), c.want);
        kernel::ClearFaults();
        Close();
        EXPECT_EQ(FileBytes(), c.bytes);
    }
}

TEST_F(BlockFileTest, OpenAndCloseBlockFaults)
{
    kernel::ScopedFaults faults;
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    // A new block whose header could not be written pushes no level.
    kernel::InjectFault(Fault::FileWrite);
    EXPECT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), MMIOERR_CANNOTWRITE);
    kernel::InjectFault(Fault::FileSeek);
    EXPECT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), MMIOERR_CANNOTSEEK);
    EXPECT_EQ(BIO_CloseBlock(h), BIO_ERR_NOTOPEN);
    // A close whose first seek fails removes nothing: the next close still fixes the parent.
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST), 0u);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("data"), 0), 0u);
    ASSERT_EQ(BIO_WriteToBlock(h, Text("ab"), 2), 0u);
    kernel::InjectFault(Fault::FileSeek);
    EXPECT_EQ(BIO_CloseBlock(h), MMIOERR_CANNOTSEEK);
    EXPECT_EQ(BIO_CloseBlock(h), 0u);
    EXPECT_EQ(BIO_CloseBlock(h), 0u);
    EXPECT_EQ(BIO_CloseBlock(h), BIO_ERR_NOTOPEN);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("LIST\x0e\0\0\0NLST"
              "data\x02\0\0\0"
              "ab"));
}

TEST_F(BlockFileTest, AppendFaults)
{
    kernel::ScopedFaults faults;
    BIO_HANDLE h = Create();
    ASSERT_TRUE(h);
    ASSERT_EQ(BIO_OpenNewBlock(h, Id("data"), 0), 0u);
    kernel::InjectFault(Fault::FileSeek);
    EXPECT_EQ(BIO_WriteToBlock(h, Text("ab"), 2), MMIOERR_CANNOTSEEK);
    kernel::InjectFault(Fault::FileWrite);
    EXPECT_EQ(BIO_WriteToBlock(h, Text("ab"), 2), BIO_ERR_WRITE);
    EXPECT_EQ(BIO_WriteToBlock(h, Text("cd"), 2), 0u);
    EXPECT_EQ(BIO_CloseBlock(h), 0u);
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("data\x02\0\0\0"
              "cd"));
}

TEST_F(BlockFileTest, FailedFileCloseKeepsHandle)
{
    kernel::ScopedFaults faults;
    BIO_HANDLE h = OpenBytes(kTwoBlocks);
    ASSERT_TRUE(h);
    kernel::InjectFault(Fault::FileClose);
    ASSERT_EQ(BIO_CloseFile(h), MMIOERR_CANNOTCLOSE);
    DWORD size = 0;
    EXPECT_EQ(EnterList(h), BIO_LIST);
    EXPECT_EQ(BIO_FindBlock(h, Id("bbbb"), &size), BIO_DATA);
    EXPECT_EQ(size, 2u);
    Close();
}

TEST_F(BlockFileTest, OpenFlags)
{
    std::ofstream(PathName(), std::ios::binary) << kTwoBlocks;
    // Delete together with other bits opens the file.
    ASSERT_TRUE(Open(MMIO_DELETE | MMIO_READWRITE));
    Close();
    // Create empties an existing file.
    ASSERT_TRUE(Create());
    DWORD id = 0, size = 0;
    EXPECT_EQ(BIO_EnterIntoBlock(m_handle, &id, &size), BIO_ERR_EMPTYFILE);
    Close();
    // A file opened exclusively cannot be opened again.
    ASSERT_TRUE(Open(MMIO_READWRITE | MMIO_EXCLUSIVE));
    EXPECT_EQ(BIO_OpenFile(PathName().c_str(), MMIO_READ), nullptr);
    Close();
    {
        kernel::ScopedFaults faults;
        kernel::InjectFault(Fault::FileOpen);
        EXPECT_EQ(Open(MMIO_READ), nullptr);
    }
    // Flags that only ask about a name give no handle.
    EXPECT_EQ(Open(MMIO_EXIST), nullptr);
    // Delete alone removes the file and answers non-null, which is not a handle.
    EXPECT_NE(BIO_OpenFile(PathName().c_str(), MMIO_DELETE), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PathName()));
    EXPECT_EQ(BIO_OpenFile(PathName().c_str(), MMIO_DELETE), nullptr);
    EXPECT_EQ(Open(MMIO_READ), nullptr);
}

} // namespace
