// Compound files on disk: the bytes a root on disk writes are those the same calls write into
// global memory, whichever way its large streams went (grown in the new file and left in place,
// copied on, or brought back into memory to change); large streams read from the file; an
// uncommitted transacted root leaves the file as it was.
#include "StorageTestFiles.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/ole/StorageOnDisk.h>

#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace stgtest;

// 1,572,864 bytes, which is 24 blocks of 64 KiB or 3072 sectors of 512 bytes, with nothing left
// over.
constexpr size_t kLarge = 1536u << 10; // past the 1 MiB a stream keeps in memory on disk

// Replaces whatever the file held. The stream is closed when the statement ends, so the file is
// complete when the caller opens it.
void PutFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes `data` as a new stream 64 KiB at a time, as a tool copying a file does.
void WriteInBlocks(IStorage* storage, const OLECHAR* name, const Bytes& data)
{
    ole::ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kCreateMode, 0, 0, &stream), S_OK);
    for (size_t at = 0; at < data.size(); at += 64 << 10) {
        // The last block may be short: kLarge + 100 bytes take 24 full blocks and one of 100.
        // Empty data makes the stream and writes nothing.
        const auto count = static_cast<ULONG>(std::min<size_t>(64 << 10, data.size() - at));
        ULONG written = 0;
        ASSERT_EQ(stream->Write(data.data() + at, count, &written), S_OK);
        ASSERT_EQ(written, count);
    }
}

// Changes a stream that must already be there, from byte `at` on. The bytes before it stay, and a
// write that passes the end makes the stream longer.
void WriteAt(IStorage* storage, const OLECHAR* name, uint64_t at, const Bytes& data)
{
    ole::ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(name, nullptr, kOpenMode, 0, &stream), S_OK);
    LARGE_INTEGER to {};
    to.QuadPart = static_cast<LONGLONG>(at);
    ASSERT_EQ(stream->Seek(to, STREAM_SEEK_SET, nullptr), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
}

class StorageOnDisk : public testkit::TempFolderTest { };

TEST_F(StorageOnDisk, WritesTheBytesTheMemoryWriterWrites)
{
    // Each `fill` runs three times or more, on disk and in memory, so it must make the same calls
    // each time and touch nothing but the root it is given.
    struct Case {
        const char* what;
        std::function<void(IStorage*)> fill;
    };
    const Case cases[] = {
        { "one large stream, left in place",
            [](IStorage* root) { WriteInBlocks(root, u"Data", Pattern(kLarge)); } },
        { "large streams out of the file's order, copied on",
            [](IStorage* root) {
                // BB is written first, although the format puts shorter names ahead and so has A
                // before it.
                WriteInBlocks(root, u"BB", Pattern(kLarge, 2));
                // The 100 extra bytes make the stream end inside a sector and not on its edge.
                WriteInBlocks(root, u"A", Pattern(kLarge + 100, 3));
                WriteStream(root, u"small", Pattern(300));
            } },
        { "a large stream changed inside, brought back into memory",
            [](IStorage* root) {
                WriteInBlocks(root, u"Data", Pattern(kLarge));
                // Bytes 1000 to 1049 cross the sector edge at 1024, so the change touches two
                // sectors of a stream that is already written.
                WriteAt(root, u"Data", 1000, Pattern(50, 7));
            } },
        { "large streams in storages, one reverted",
            [](IStorage* root) {
                ole::ComPtr<IStorage> kept, dropped;
                ASSERT_EQ(root->CreateStorage(u"Kept", kTransactedMode, 0, 0, &kept), S_OK);
                ASSERT_EQ(root->CreateStorage(u"Dropped", kTransactedMode, 0, 0, &dropped), S_OK);
                // The dropped bytes follow the kept ones in the new file: they must not stay.
                WriteInBlocks(kept.Get(), u"Data", Pattern(kLarge, 5));
                WriteInBlocks(dropped.Get(), u"Data", Pattern(kLarge, 4));
                ASSERT_EQ(kept->Commit(STGC_DEFAULT), S_OK);
                // Undoes what was done inside the storage. The storage itself was made in the root
                // and stays there, empty.
                ASSERT_EQ(dropped->Revert(), S_OK);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Posix("out.cfb");
        // With and without a transaction the same bytes must come out. The second round writes
        // over the file of the first, which the create flag in kCreateMode allows.
        for (const DWORD mode : { kCreateMode, DWORD { kCreateMode | STGM_TRANSACTED } }) {
            {
                // The root is released at the end of this block, so the file is finished before it
                // is read and compared.
                ole::ComPtr<IStorage> root;
                ASSERT_EQ(ole::CreateCompoundFileOnDisk(path, mode, &root), S_OK);
                c.fill(root.Get());
                ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
            }
            EXPECT_EQ(testkit::ReadWhole<Bytes>(path), MakeFile(c.fill)) << "mode " << mode;
        }
        // Read back from disk, element by element, as from memory.
        ole::ComPtr<IStorage> onDisk, inMemory = OpenFile(testkit::ReadWhole<Bytes>(path));
        ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kReadMode, &onDisk), S_OK);
        ole::ComPtr<IEnumSTATSTG> elements;
        ASSERT_EQ(inMemory->EnumElements(0, nullptr, 0, &elements), S_OK);
        STATSTG stat {};
        // Only streams directly in the root are compared here; those inside storages were covered
        // by the comparison of the whole file.
        while (elements->Next(1, &stat, nullptr) == S_OK) {
            if (stat.type == STGTY_STREAM) {
                EXPECT_EQ(ReadStream(onDisk.Get(), stat.pwcsName), ReadStream(inMemory.Get(), stat.pwcsName));
            }
            // The caller owns each name that Next returns, so it is freed for storages too.
            CoTaskMemFree(stat.pwcsName);
        }
    }
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Posix()), {}), 2); // and "windows"
}

TEST_F(StorageOnDisk, ChangesToAFileOpenedFromDiskReplaceItWhole)
{
    const std::string path = Posix("doc.cfb");
    PutFile(path, MakeFile([](IStorage* root) {
        WriteStream(root, u"Big", Pattern(200'000));
        WriteStream(root, u"Small", Pattern(10));
    }));
    {
        ole::ComPtr<IStorage> root;
        ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kOpenMode, &root), S_OK);
        // 199,990 + 20 = 200,010: the first ten bytes replace the stream's last ten, and the other
        // ten are added.
        WriteAt(root.Get(), u"Big", 199'990, Pattern(20, 9)); // past the end: the stream grows
        ASSERT_EQ(root->DestroyElement(u"Small"), S_OK);
    } // the last release writes what changed
    // The expected bytes are built apart from the storage code: cut to 199,990, then the 20 new
    // ones put after them.
    Bytes big = Pattern(200'000);
    big.resize(199'990);
    const Bytes tail = Pattern(20, 9);
    big.insert(big.end(), tail.begin(), tail.end());
    ole::ComPtr<IStorage> root = OpenFile(testkit::ReadWhole<Bytes>(path));
    ASSERT_TRUE(root);
    EXPECT_EQ(ReadStream(root.Get(), u"Big"), big);
    // nullopt means that the element is gone, not merely empty.
    EXPECT_EQ(ReadStream(root.Get(), u"Small"), std::nullopt);
}

TEST_F(StorageOnDisk, AnUncommittedTransactedRootLeavesTheFileAsItWas)
{
    const std::string path = Posix("keep.cfb");
    const Bytes old = MakeFile([](IStorage* root) { WriteStream(root, u"Old", Pattern(10)); });
    PutFile(path, old);
    ole::ComPtr<IStorage> root;
    // Without the create flag a file that exists is refused. This comes first, so the comparison
    // at the end also shows that the refusal left the old bytes alone.
    EXPECT_EQ(
        ole::CreateCompoundFileOnDisk(path, kCreateMode & ~STGM_CREATE, &root), STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(ole::CreateCompoundFileOnDisk(path, kCreateMode | STGM_TRANSACTED, &root), S_OK);
    // Larger than what a stream keeps in memory, so some of its bytes go to disk before any
    // commit.
    WriteInBlocks(root.Get(), u"New", Pattern(kLarge));
    // Released without a commit, so the new stream is dropped, and so is any file that held its
    // bytes meanwhile.
    root.Reset();
    EXPECT_EQ(testkit::ReadWhole<Bytes>(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Posix()), {}), 2); // and "windows"
}

TEST_F(StorageOnDisk, AFileThatShrinksAfterOpeningFailsToReadInsteadOfFaulting)
{
    const std::string path = Posix("shrinks.cfb");
    PutFile(path, MakeFile([](IStorage* root) { WriteStream(root, u"Big", Pattern(200'000)); }));
    ole::ComPtr<IStorage> root;
    ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kReadMode, &root), S_OK);
    // Cut after the root is open: the directory still gives the stream 200,000 bytes, but the file
    // now ends at 100,000.
    std::filesystem::resize_file(path, 100'000);
    ole::ComPtr<IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Big", nullptr, kReadMode, 0, &stream), S_OK);
    Bytes data(200'000);
    ULONG read = 0;
    // The read fails as a whole. No bytes are reported, not even those that lie before the cut.
    EXPECT_EQ(stream->Read(data.data(), static_cast<ULONG>(data.size()), &read), STG_E_READFAULT);
    EXPECT_EQ(read, 0u);
}

TEST_F(StorageOnDisk, AFragmentedStreamReadsAlikeInAnyPieces)
{
    // The only stream lies in sectors 0 to 292; chain them 0, 2, 1, 3, ... with their bytes
    // moved to match, so the stream is three runs and more.
    Bytes file = MakeFile([](IStorage* root) { WriteStream(root, u"Big", Pattern(150'000)); });
    // The header takes the first 512 bytes, so sector 0 starts at 512 and sector 1 at 1024.
    const auto sectorAt = [](uint32_t sector) { return 512 + size_t { sector } * 512; };
    // The header holds the number of the first allocation table sector at byte 76. The table has
    // four bytes for each sector, giving the next one in its chain.
    const size_t fat = sectorAt(kernel::LoadLE<uint32_t>(file.data() + 76));
    // Sector 0 now leads to 2. The entry at byte 8 belongs to sector 2 and leads to 1, and the one
    // at byte 4 belongs to sector 1 and leads to 3, where the old chain goes on.
    kernel::StoreLE<uint32_t>(file.data() + fat + 0, 2);
    kernel::StoreLE<uint32_t>(file.data() + fat + 8, 1);
    kernel::StoreLE<uint32_t>(file.data() + fat + 4, 3);
    // The chain now visits sector 2 before sector 1, so their contents change places; otherwise
    // the stream would read with those 512-byte blocks exchanged.
    std::swap_ranges(file.begin() + sectorAt(1), file.begin() + sectorAt(2), file.begin() + sectorAt(2));
    const std::string path = Posix("fragmented.cfb");
    PutFile(path, file);
    ole::ComPtr<IStorage> root;
    ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kReadMode, &root), S_OK);
    // Seven does not divide 512: after 73 reads 511 bytes are done, and the next read takes one
    // byte from sector 0 and six from sector 2. The larger pieces cover less than a sector,
    // exactly one, parts of several, and the whole stream.
    for (const ULONG piece : { 7u, 300u, 512u, 1000u, 150'000u }) {
        ole::ComPtr<IStream> stream;
        ASSERT_EQ(root->OpenStream(u"Big", nullptr, kReadMode, 0, &stream), S_OK);
        Bytes data(150'000);
        for (size_t at = 0; at < data.size();) {
            ULONG read = 0;
            // The last piece may be short and must still succeed: in sevens, 149,996 bytes are
            // read and four remain.
            ASSERT_EQ(stream->Read(data.data() + at, piece, &read), S_OK);
            // A read that succeeds with no bytes would keep this loop going for ever.
            ASSERT_GT(read, 0u);
            at += read;
        }
        EXPECT_EQ(data, Pattern(150'000)) << piece;
    }
}

TEST_F(StorageOnDisk, MissingFilesAndBadModesFail)
{
    ole::ComPtr<IStorage> root;
    EXPECT_EQ(ole::OpenCompoundFileOnDisk(Posix("none.cfb"), kReadMode, &root), STG_E_FILENOTFOUND);
    EXPECT_EQ(ole::OpenCompoundFileOnDisk(Posix(), kReadMode, &root), STG_E_ACCESSDENIED); // a folder
    // STGM_READ is 0, so a mode that names no access asks only for reading, which does not do for
    // a new file.
    EXPECT_EQ(ole::CreateCompoundFileOnDisk(Posix("new.cfb"), STGM_CREATE | STGM_SHARE_EXCLUSIVE, &root),
        STG_E_INVALIDFLAG);
    EXPECT_FALSE(root);
    // The mode is refused before anything is made on disk.
    EXPECT_FALSE(std::filesystem::exists(Posix("new.cfb")));
}

} // namespace
