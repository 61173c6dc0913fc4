// Compound files written and read back: streams on both sides of the mini stream cutoff,
// nested storages with class ids, names at the length limit, and a file large enough to need
// DIFAT sectors.
#include "StorageTestFiles.h"

#include <pravane/kernel/ByteOrder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace stgtest;

constexpr CLSID kPictureClass = { 0x00000315, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
// The two ids differ in every byte, so a class read from the wrong storage fails the comparison.
constexpr CLSID kDocumentClass = { 0x7E571234, 0x5678, 0x9ABC, { 1, 2, 3, 4, 5, 6, 7, 8 } };

// "s" and the size in digits.
std::u16string SizeName(size_t size)
{
    // The digits are ASCII, so widening them one by one to char16_t keeps the text: 4096 becomes
    // u"s4096".
    const std::string digits = std::to_string(size);
    return u"s" + std::u16string(digits.begin(), digits.end());
}

TEST(CompoundFileRoundTrip, StreamsOfEverySizeReadBackAlike)
{
    // Empty, inside one mini sector, at the mini stream cutoff and beyond one regular sector.
    const size_t sizes[] = { 0, 1, 63, 64, 65, 4095, 4096, 4097, 512 * 9, 100'000 };
    // 4095 bytes still fit the mini stream, as 64 mini sectors; 4096 take 8 regular sectors, and
    // 4097 need a ninth for one byte.
    const Bytes file = MakeFile([&](IStorage* root) {
        // The size is also the seed, so the streams differ in content as well as in length, and
        // one that got another's sectors fails the comparison.
        for (size_t size : sizes)
            WriteStream(root, SizeName(size).c_str(), Pattern(size, static_cast<uint32_t>(size)));
    });
    EXPECT_EQ(file.size() % 512, 0u);
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    // ReadStream gives nullopt for a stream it cannot open, and that is unequal to an empty Bytes,
    // so size 0 tells an empty stream from a missing one.
    for (size_t size : sizes)
        EXPECT_EQ(ReadStream(root.Get(), SizeName(size).c_str()), Pattern(size, static_cast<uint32_t>(size)))
            << size;
}

TEST(CompoundFileRoundTrip, NestedStoragesKeepTheirClassesAndStreams)
{
    // An ASSERT in here returns from the lambda only, and the test goes on with what was written
    // so far. The locals go in reverse order, so the sub-storages are released before MakeFile
    // releases the root.
    const Bytes file = MakeFile([](IStorage* root) {
        EXPECT_EQ(WriteClassStg(root, kDocumentClass), S_OK);
        ole::ComPtr<IStorage> outer;
        ASSERT_EQ(root->CreateStorage(u"Pravane_01", kOpenMode, 0, 0, &outer), S_OK);
        EXPECT_EQ(WriteClassStg(outer.Get(), kPictureClass), S_OK);
        WriteStream(outer.Get(), u"CONTENTS", Pattern(300));
        ole::ComPtr<IStorage> inner;
        ASSERT_EQ(outer->CreateStorage(u"Inner", kOpenMode, 0, 0, &inner), S_OK);
        // 5000 bytes lie above the cutoff of 4096 and the 300 of CONTENTS below it, so the nested
        // storages use both regular and mini sectors.
        WriteStream(inner.Get(), u"Deep", Pattern(5000, 7));
        ole::ComPtr<IStorage> empty;
        ASSERT_EQ(root->CreateStorage(u"Empty", kOpenMode, 0, 0, &empty), S_OK);
    });
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    CLSID clsid {};
    EXPECT_EQ(ReadClassStg(root.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kDocumentClass);
    ole::ComPtr<IStorage> outer, inner, empty;
    ASSERT_EQ(root->OpenStorage(u"pravane_01", nullptr, kOpenMode, nullptr, 0, &outer), S_OK); // any case
    // clsid still holds the root's class, so a call that left it untouched would fail the next
    // check.
    EXPECT_EQ(ReadClassStg(outer.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kPictureClass);
    EXPECT_EQ(ReadStream(outer.Get(), u"CONTENTS"), Pattern(300));
    ASSERT_EQ(outer->OpenStorage(u"Inner", nullptr, kReadMode, nullptr, 0, &inner), S_OK);
    EXPECT_EQ(ReadStream(inner.Get(), u"Deep"), Pattern(5000, 7));
    ASSERT_EQ(root->OpenStorage(u"Empty", nullptr, kReadMode, nullptr, 0, &empty), S_OK);
    ole::ComPtr<IEnumSTATSTG> listing;
    ASSERT_EQ(empty->EnumElements(0, nullptr, 0, &listing), S_OK);
    STATSTG stat;
    // S_FALSE means fewer elements than asked for. The count pointer may be null because one
    // element is requested, and no name comes back to be freed.
    EXPECT_EQ(listing->Next(1, &stat, nullptr), S_FALSE);
    // A storage is no stream and a stream no storage.
    EXPECT_EQ(ReadStream(root.Get(), u"Empty"), std::nullopt);
    EXPECT_EQ(root->OpenStorage(u"Missing", nullptr, kReadMode, nullptr, 0, &inner), STG_E_FILENOTFOUND);
}

TEST(CompoundFileRoundTrip, ListsElementsInNameOrderWithTheirSizes)
{
    const Bytes file = MakeFile([](IStorage* root) {
        // The names go in unsorted, so the listing cannot pass by following creation order. Each
        // stream gets 10 bytes per unit of its name: 10 for a, 20 for bb, 30 for ccc.
        for (const char16_t* name : { u"bb", u"a", u"C", u"Zz", u"ccc", u"b" })
            WriteStream(root, name, Pattern(std::char_traits<char16_t>::length(name) * 10));
        ole::ComPtr<IStorage> storage;
        ASSERT_EQ(root->CreateStorage(u"S", kOpenMode, 0, 0, &storage), S_OK);
    });
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    ole::ComPtr<IEnumSTATSTG> listing;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, &listing), S_OK);
    // One slot more than the seven elements, so that S_FALSE with a count of 7 shows the listing
    // has ended.
    STATSTG stats[8];
    ULONG fetched = 0;
    EXPECT_EQ(listing->Next(8, stats, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 7u);
    // Shorter names first, then regardless of case.
    const char16_t* expected[] = { u"a", u"b", u"C", u"S", u"bb", u"Zz", u"ccc" };
    // Compared by plain code units, C and S would come before a, and Zz before bb.
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(std::u16string(stats[i].pwcsName), expected[i]);
        const bool storage = stats[i].pwcsName == std::u16string(u"S");
        EXPECT_EQ(stats[i].type, storage ? STGTY_STORAGE : STGTY_STREAM);
        EXPECT_EQ(
            stats[i].cbSize.QuadPart, storage ? 0 : std::char_traits<char16_t>::length(expected[i]) * 10);
        // The enumerator hands each name over to the caller, who must free it, here after its last
        // use.
        CoTaskMemFree(stats[i].pwcsName);
    }
}

TEST(CompoundFileRoundTrip, NamesUpTo31UnitsAreKept)
{
    const std::u16string longest(31, u'n');
    const std::u16string tooLong(32, u'n');
    const Bytes file = MakeFile([&](IStorage* root) {
        WriteStream(root, longest.c_str(), Pattern(10));
        ole::ComPtr<IStream> stream;
        ole::ComPtr<IStorage> storage;
        // A directory entry has room for 32 units including the terminating zero, so 31 is the
        // longest name and 32 already fails.
        EXPECT_EQ(root->CreateStream(tooLong.c_str(), kOpenMode, 0, 0, &stream), STG_E_INVALIDNAME);
        EXPECT_EQ(root->CreateStorage(tooLong.c_str(), kOpenMode, 0, 0, &storage), STG_E_INVALIDNAME);
        for (const char16_t* bad : { u"", u"a/b", u"a\\b", u"a:b", u"a!b" })
            EXPECT_EQ(root->CreateStream(bad, kOpenMode, 0, 0, &stream), STG_E_INVALIDNAME);
        EXPECT_EQ(root->CreateStream(nullptr, kOpenMode, 0, 0, &stream), STG_E_INVALIDPOINTER);
        EXPECT_FALSE(stream);
    });
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    EXPECT_EQ(ReadStream(root.Get(), longest.c_str()), Pattern(10));
}

TEST(CompoundFileRoundTrip, FiftyMegabytesGoThroughDifatSectors)
{
    // Read where it was written, without copies of the file: memory traffic is this test's cost.
    const Bytes big = Pattern(50 << 20, 3);
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    {
        // The scope ends the root's life: its last release writes the file, which has to be in the
        // block before the header is read below.
        ole::ComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, &root), S_OK);
        WriteStream(root.Get(), u"Big", big);
    }
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes.Get(), &block), S_OK);
    const auto* file = static_cast<const uint8_t*>(GlobalLock(block));
    // 50 MB take about 800 FAT sectors, past the 109 the header lists.
    const uint32_t fatSectors = kernel::LoadLE<uint32_t>(file + 44);
    const uint32_t difatSectors = kernel::LoadLE<uint32_t>(file + 72);
    GlobalUnlock(block);
    EXPECT_GT(fatSectors, 109u);
    // A DIFAT sector has 128 entries, 127 for FAT sectors and one for the next DIFAT sector;
    // adding 126 rounds the division up. With 800 FAT sectors, 691 are past the header's list, and
    // 817 / 127 gives 6.
    EXPECT_EQ(difatSectors, (fatSectors - 109 + 126) / 127);
    ole::ComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kReadMode, nullptr, 0, &root), S_OK);
    ole::ComPtr<IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Big", nullptr, kReadMode, 0, &stream), S_OK);
    Bytes chunk(1 << 20);
    size_t at = 0;
    // The count ends the loop too, since a read at the end can answer S_OK with no bytes. `at`
    // moves on only after the chunk was compared at its old value.
    for (ULONG read = 0; stream->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &read) == S_OK && read;
         at += read)
        ASSERT_EQ(std::memcmp(chunk.data(), big.data() + at, read), 0) << at;
    // A failed read or a short stream also ends the loop quietly, so the total is checked here.
    EXPECT_EQ(at, big.size());
}

} // namespace
