// Documents a few times the size of the file layer's 64 KiB buffer: the bytes written and read back
// across its window, every injected failure reported by some call wherever the buffer flushes
// or refills, and a close whose flush fails.
#include "BlockFileFixture.h"

#include <pravane/kernel/Faults.h>
#include <testkit/FaultLoop.h>

namespace {

using kernel::Fault;

constexpr int kLists = 6;
constexpr int kBlocksPerList = 8;
// Appended to one plain block after the LISTs; the last piece is larger than the buffer.
constexpr size_t kPieces[] = { 50'000, 30'001, 99'999 };

// Sizes from 0 to 2,799 bytes, odd and even: 66,848 bytes in all, more than the buffer holds.
std::string Content(int list, int block)
{
    size_t size = static_cast<size_t>(list * 397 + block * 331) % 2800;
    return std::string(size, static_cast<char>('a' + (list + block) % 26));
}

std::string Piece(size_t index)
{
    return std::string(kPieces[index], static_cast<char>('A' + index));
}

// Every plain block's content in file order.
std::string ExpectedContents()
{
    std::string contents;
    for (int list = 0; list < kLists; ++list) {
        for (int block = 0; block < kBlocksPerList; ++block)
            contents += Content(list, block);
    }
    for (size_t i = 0; i < std::size(kPieces); ++i)
        contents += Piece(i);
    return contents;
}

// The document spelled out block by block, independently of the library.
std::string ExpectedBytes()
{
    std::string top;
    for (int list = 0; list < kLists; ++list) {
        std::string children;
        for (int block = 0; block < kBlocksPerList; ++block)
            children += Block("blk ", Content(list, block));
        top += "LIST" + Le32(4 + children.size()) + "NLST" + children;
    }
    std::string big;
    for (size_t i = 0; i < std::size(kPieces); ++i)
        big += Piece(i);
    top += Block("big ", big);
    return "RIFF" + Le32(4 + top.size()) + "TEST" + top;
}

// Writes the document as a writer does, stopping at the first failure: its code, or 0.
DWORD WriteDocument(BIO_HANDLE h)
{
    DWORD result = BIO_OpenNewBlock(h, Id("TEST"), MMIO_CREATERIFF);
    for (int list = 0; list < kLists && !result; ++list) {
        result = BIO_OpenNewBlock(h, Id("NLST"), MMIO_CREATELIST);
        for (int block = 0; block < kBlocksPerList && !result; ++block) {
            std::string data = Content(list, block);
            result = BIO_MakeBlock(h, Id("blk"), data.data(), static_cast<DWORD>(data.size()));
        }
        result = result ? result : BIO_CloseBlock(h);
    }
    result = result ? result : BIO_OpenNewBlock(h, Id("big"), 0);
    for (size_t i = 0; i < std::size(kPieces) && !result; ++i) {
        std::string piece = Piece(i);
        result = BIO_WriteToBlock(h, piece.data(), static_cast<DWORD>(piece.size()));
    }
    result = result ? result : BIO_CloseBlock(h);
    return result ? result : BIO_CloseBlock(h);
}

// Reads one plain block's content onto contents: 0, or the read's code.
DWORD ReadContent(BIO_HANDLE h, DWORD size, std::string& contents)
{
    if (size == 0)
        return 0;
    std::string data(size, '\0');
    DWORD result = BIO_ReadBlock(h, data.data(), size);
    if (!result)
        contents += data;
    return result;
}

// Walks the document as a reader does, collecting every plain block's content; 0 when every
// code was the one a sound walk gives, else the first other code.
DWORD WalkDocument(BIO_HANDLE h, std::string& contents)
{
    DWORD id = 0, size = 0;
    DWORD result = BIO_EnterIntoBlock(h, &id, &size);
    if (result != BIO_RIFF)
        return result;
    for (result = BIO_EnterIntoBlock(h, &id, &size); result == BIO_LIST || result == BIO_DATA;
         result = BIO_NextBlock(h, &id, &size)) {
        if (result == BIO_DATA) {
            if (DWORD read = ReadContent(h, size, contents))
                return read;
            continue;
        }
        DWORD child = BIO_EnterIntoBlock(h, &id, &size);
        for (; child == BIO_DATA; child = BIO_NextBlock(h, &id, &size)) {
            if (DWORD read = ReadContent(h, size, contents))
                return read;
        }
        if (child != BIO_ERR_ENDOFLIST)
            return child;
        if (DWORD exited = BIO_ExitFromBlock(h))
            return exited;
    }
    return result == BIO_ERR_ENDOFRIFF ? 0 : result;
}

TEST_F(BlockFileTest, DocumentLargerThanTheBufferRoundTrips)
{
    ASSERT_TRUE(Create());
    ASSERT_EQ(WriteDocument(m_handle), 0u);
    Close();
    const std::string expected = ExpectedBytes();
    ASSERT_EQ(FileBytes().size(), expected.size());
    EXPECT_TRUE(FileBytes() == expected);

    ASSERT_TRUE(Open(MMIO_READ));
    std::string contents;
    EXPECT_EQ(WalkDocument(m_handle, contents), 0u);
    EXPECT_TRUE(contents == ExpectedContents());
}

// A fault at every write (or seek) in turn, the block functions' own and the buffer's flushes
// alike: some call must report it, or, once the fault lies past the last call, the document
// must be whole. A close that fails keeps what it could not write for the next try.
TEST_F(BlockFileTest, EveryInjectedWriteFailureIsReported)
{
    const std::string expected = ExpectedBytes();
    for (Fault kind : { Fault::FileWrite, Fault::FileSeek }) {
        SCOPED_TRACE(kind == Fault::FileWrite ? "write" : "seek");
        testkit::ForEachFailure(kind,
            [&] {
                const DWORD written = WriteDocument(m_handle);
                const DWORD closed = BIO_CloseFile(m_handle);
                if (closed) {
                    EXPECT_EQ(closed, static_cast<DWORD>(MMIOERR_CANNOTWRITE));
                    kernel::ClearFaults();
                    Close();
                    if (!written) {
                        EXPECT_TRUE(FileBytes() == expected) << "the retried close lost bytes";
                    }
                }
                m_handle = nullptr;
                if (!written && !closed) {
                    EXPECT_TRUE(FileBytes() == expected) << "a failure went unreported";
                    return true;
                }
                return false;
            },
            { .prepare = [&] {
                // A new file each time: emptying the last one would make the file system sync it.
                std::filesystem::remove(PathName());
                ASSERT_TRUE(Create());
            } });
    }
}

// A fault at every read (or seek) of a walk in turn: some call must report it, or the walk
// must give every block's content.
TEST_F(BlockFileTest, EveryInjectedReadFailureIsReported)
{
    ASSERT_TRUE(Create());
    ASSERT_EQ(WriteDocument(m_handle), 0u);
    Close();
    const std::string expected = ExpectedContents();
    for (Fault kind : { Fault::FileRead, Fault::FileSeek }) {
        SCOPED_TRACE(kind == Fault::FileRead ? "read" : "seek");
        testkit::ForEachFailure(kind,
            [&] {
                std::string contents;
                if (WalkDocument(m_handle, contents))
                    return false;
                EXPECT_TRUE(contents == expected) << "a failure went unreported";
                return true;
            },
            { .prepare = [&] { ASSERT_TRUE(Open(MMIO_READ)); }, .afterEach = [&] { Close(); } });
    }
}

TEST_F(BlockFileTest, FailedFlushAtCloseKeepsTheBytesForAnotherTry)
{
    kernel::ScopedFaults faults;
    ASSERT_TRUE(Create());
    ASSERT_EQ(BIO_OpenNewBlock(m_handle, Id("NLST"), MMIO_CREATELIST), 0u);
    ASSERT_EQ(BIO_MakeBlock(m_handle, Id("aaaa"), const_cast<char*>("1234"), 4), 0u);
    ASSERT_EQ(BIO_CloseBlock(m_handle), 0u);
    kernel::InjectPersistentFault(Fault::FileWrite);
    EXPECT_EQ(BIO_CloseFile(m_handle), static_cast<DWORD>(MMIOERR_CANNOTWRITE));
    EXPECT_EQ(BIO_CloseFile(m_handle), static_cast<DWORD>(MMIOERR_CANNOTWRITE));
    EXPECT_EQ(FileBytes(), "") << "the bytes wait in the buffer";
    kernel::ClearFaults();
    Close();
    EXPECT_EQ(FileBytes(),
        Bytes("LIST\x10\0\0\0NLST"
              "aaaa\x04\0\0\0"
              "1234"));
}

TEST_F(BlockFileTest, WritesThroughAReadOnlyHandleFailAtOnce)
{
    const std::string list = Bytes("LIST\x04\0\0\0NLST");
    ASSERT_TRUE(OpenBytes(list));
    EXPECT_EQ(BIO_MakeBlock(m_handle, Id("aaaa"), const_cast<char*>("1234"), 4),
        static_cast<DWORD>(MMIOERR_CANNOTWRITE));
    EXPECT_EQ(
        BIO_OpenNewBlock(m_handle, Id("NLST"), MMIO_CREATELIST), static_cast<DWORD>(MMIOERR_CANNOTWRITE));
    Close(); // nothing waits to be written
    EXPECT_EQ(FileBytes(), list);
}

} // namespace
