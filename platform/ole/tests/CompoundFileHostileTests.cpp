// Damaged and hostile compound files: each fails to open with STG_E_DOCFILECORRUPT, in bounded
// time and memory, and leaves the bytes as they were.
#include "StorageTestFiles.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/ole/StorageOnDisk.h>

#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string_view>

namespace {

using namespace stgtest;

constexpr size_t kSector = 512;
constexpr size_t kBigSize = 150'000; // 293 sectors: enough for a FAT that needs DIFAT sectors

// A small stream "A" in the root and a storage "S" holding a large stream "B"; our writer puts
// B's sectors first, then the mini stream, mini FAT, directory and FAT.
const Bytes& SoundFile()
{
    static const Bytes file = MakeFile([](IStorage* root) {
        WriteStream(root, u"A", Pattern(100));
        ole::ComPtr<IStorage> storage;
        ASSERT_EQ(root->CreateStorage(u"S", kOpenMode, 0, 0, &storage), S_OK);
        WriteStream(storage.Get(), u"B", Pattern(kBigSize, 2));
    });
    return file;
}

uint32_t U32At(const Bytes& file, size_t at)
{
    return kernel::LoadLE<uint32_t>(file.data() + at);
}
const auto SetU32 = testkit::PatchLE<uint32_t, Bytes>;
const auto SetU16 = testkit::PatchLE<uint16_t, Bytes>;
size_t SectorAt(uint32_t sector)
{
    return kSector + size_t { sector } * kSector;
}

// Where the directory entry named `name` starts (the directory fits one sector here).
size_t EntryAt(const Bytes& file, std::u16string_view name)
{
    const size_t directory = SectorAt(U32At(file, 48));
    for (size_t at = directory; at < directory + kSector; at += 128) {
        const size_t units = kernel::LoadLE<uint16_t>(file.data() + at + 64) / 2;
        std::u16string entryName;
        for (size_t i = 0; i + 1 < units; ++i)
            entryName += static_cast<char16_t>(kernel::LoadLE<uint16_t>(file.data() + at + 2 * i));
        if (entryName == name)
            return at;
    }
    ADD_FAILURE() << "no entry";
    return directory;
}
uint32_t EntryId(const Bytes& file, std::u16string_view name)
{
    return static_cast<uint32_t>((EntryAt(file, name) - SectorAt(U32At(file, 48))) / 128);
}
// Where the FAT entry of `sector` is (the first FAT sector covers the sectors used here).
size_t FatEntryAt(const Bytes& file, uint32_t sector)
{
    return SectorAt(U32At(file, 76)) + size_t { sector } * 4;
}
uint32_t StartOf(const Bytes& file, std::u16string_view name)
{
    return U32At(file, EntryAt(file, name) + 116);
}

class HostileCompoundFile : public testkit::TempFolderTest { };

TEST_F(HostileCompoundFile, FailsAsCorruptAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        { "empty", [](Bytes& f) { f.clear(); } },
        { "511 bytes", [](Bytes& f) { f.resize(511); } },
        { "a header alone", [](Bytes& f) { f.resize(512); } },
        { "cut in the FAT", [](Bytes& f) { f.resize(f.size() - 100); } },
        { "no signature", [](Bytes& f) { f[0] ^= 1; } },
        { "byte order", [](Bytes& f) { SetU16(f, 28, 0xFEFF); } },
        { "sector shift 12", [](Bytes& f) { SetU16(f, 30, 12); } },
        { "version 4", [](Bytes& f) { SetU16(f, 26, 4), SetU16(f, 30, 12); } },
        { "mini sector shift", [](Bytes& f) { SetU16(f, 32, 7); } },
        { "2^31 FAT sectors", [](Bytes& f) { SetU32(f, 44, 0x80000000); } },
        { "no FAT sectors", [](Bytes& f) { SetU32(f, 44, 0); } },
        { "FAT sector out of range", [](Bytes& f) { SetU32(f, 76, 100'000); } },
        { "FAT sector listed twice", [](Bytes& f) { SetU32(f, 80, U32At(f, 76)); } },
        { "DIFAT loop",
            [](Bytes& f) {
                // 240 FAT sectors need two DIFAT sectors; the first names itself as the next.
                SetU32(f, 44, 240);
                SetU32(f, 68, 10);
                SetU32(f, 72, 2);
                SetU32(f, SectorAt(10) + 508, 10);
            } },
        { "DIFAT past the end",
            [](Bytes& f) { SetU32(f, 44, 200), SetU32(f, 68, 100'000), SetU32(f, 72, 1); } },
        { "chain loops", [](Bytes& f) { SetU32(f, FatEntryAt(f, StartOf(f, u"B") + 5), StartOf(f, u"B")); } },
        { "chain past the end", [](Bytes& f) { SetU32(f, FatEntryAt(f, StartOf(f, u"B")), 100'000); } },
        { "chain ends early", [](Bytes& f) { SetU32(f, FatEntryAt(f, StartOf(f, u"B") + 5), 0xFFFFFFFE); } },
        { "size past the chain", [](Bytes& f) { SetU32(f, EntryAt(f, u"B") + 120, 1'000'000); } },
        { "size past the mini stream", [](Bytes& f) { SetU32(f, EntryAt(f, u"A") + 120, 3000); } },
        // A size may end anywhere in its chain's last sector, but no earlier.
        { "small size 0 with its chain", [](Bytes& f) { SetU32(f, EntryAt(f, u"A") + 120, 0); } },
        { "large size 0 with its chain", [](Bytes& f) { SetU32(f, EntryAt(f, u"B") + 120, 0); } },
        { "small size a mini sector short", [](Bytes& f) { SetU32(f, EntryAt(f, u"A") + 120, 64); } },
        { "large size a sector short", [](Bytes& f) { SetU32(f, EntryAt(f, u"B") + 120, kBigSize - 512); } },
        { "streams sharing sectors",
            [](Bytes& f) {
                SetU32(f, EntryAt(f, u"A") + 120, 4096), SetU32(f, EntryAt(f, u"A") + 116, StartOf(f, u"B"));
            } },
        { "directory cycle", [](Bytes& f) { SetU32(f, EntryAt(f, u"B") + 68, EntryId(f, u"S")); } },
        { "link to the root", [](Bytes& f) { SetU32(f, EntryAt(f, u"B") + 72, 0); } },
        { "link out of range", [](Bytes& f) { SetU32(f, EntryAt(f, u"S") + 76, 1000); } },
        { "name of 32 units", [](Bytes& f) { SetU16(f, EntryAt(f, u"A") + 64, 66); } },
        { "unterminated name",
            [](Bytes& f) {
                const size_t at = EntryAt(f, u"A");
                for (size_t i = 0; i < 32; ++i)
                    SetU16(f, at + 2 * i, 'x');
                SetU16(f, at + 64, 64);
            } },
        { "empty name",
            [](Bytes& f) {
                const size_t at = EntryAt(f, u"A");
                SetU16(f, at, 0);
                SetU16(f, at + 64, 2);
            } },
        { "unused entry in the tree", [](Bytes& f) { f[EntryAt(f, u"A") + 66] = 0; } },
        // Entries cut off from the tree, and types that disagree with what the entry holds.
        { "entries no link reaches",
            [](Bytes& f) { SetU32(f, SectorAt(U32At(f, 48)) + 76, EntryId(f, u"B")); } },
        { "storage typed as a stream", [](Bytes& f) { f[EntryAt(f, u"S") + 66] = 2; } },
        { "stream typed as a storage", [](Bytes& f) { f[EntryAt(f, u"A") + 66] = 1; } },
        { "stream typed as a storage, its size lost",
            [](Bytes& f) { f[EntryAt(f, u"A") + 66] = 1, SetU32(f, EntryAt(f, u"A") + 120, 0); } },
        { "first entry no root", [](Bytes& f) { f[SectorAt(U32At(f, 48)) + 66] = 1; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = SoundFile();
        c.damage(file);
        ole::ComPtr<ILockBytes> bytes = LockBytesWith(file);
        ole::ComPtr<IStorage> root;
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kOpenMode, nullptr, 0, &root),
            STG_E_DOCFILECORRUPT);
        EXPECT_FALSE(root);
        EXPECT_EQ(BytesOf(bytes.Get()), file);
        // The same from disk, where only the tables are read.
        const std::string path = Posix("damaged.cfb");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        EXPECT_EQ(ole::OpenCompoundFileOnDisk(path, kOpenMode, &root), STG_E_DOCFILECORRUPT);
        EXPECT_FALSE(root);
    }
}

TEST_F(HostileCompoundFile, OddButSoundFilesOpen)
{
    ASSERT_TRUE(OpenFile(SoundFile()));
    // Older writers leave the high half of a version 3 size unset; it is ignored.
    Bytes file = SoundFile();
    SetU32(file, EntryAt(file, u"A") + 124, 0xDEADBEEF);
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    EXPECT_EQ(ReadStream(root.Get(), u"A"), Pattern(100));
}

TEST_F(HostileCompoundFile, EmptyStreamsOpenWhereverTheirStartPoints)
{
    // A size within its chain's last sector is whole.
    Bytes file = SoundFile();
    SetU32(file, EntryAt(file, u"A") + 120, 65);
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    const Bytes whole = Pattern(100);
    EXPECT_EQ(ReadStream(root.Get(), u"A"), Bytes(whole.begin(), whole.begin() + 65));

    // Writers mark an empty stream's start as a chain's end, as free, or as sector 0 held by
    // another stream.
    const Bytes withEmpty = MakeFile([](IStorage* root) {
        WriteStream(root, u"A", Pattern(100));
        WriteStream(root, u"E", Bytes());
    });
    for (const uint32_t start : { 0xFFFFFFFEu, 0xFFFFFFFFu, StartOf(withEmpty, u"A") }) {
        SCOPED_TRACE(start);
        file = withEmpty;
        SetU32(file, EntryAt(file, u"E") + 116, start);
        root = OpenFile(file);
        ASSERT_TRUE(root);
        EXPECT_EQ(ReadStream(root.Get(), u"E"), Bytes());
        EXPECT_EQ(ReadStream(root.Get(), u"A"), Pattern(100));
    }
}

} // namespace
