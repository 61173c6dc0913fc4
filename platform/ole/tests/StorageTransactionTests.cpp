// Storages and streams as the document code uses them: sub-storages in transacted mode that
// publish on Commit and drop on Revert, the root writing the file at commit and at its last
// release, exclusive opening, read-only files and the byte array's own calls.
#include "StorageTestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace stgtest;

// The document, its bytes and a transacted sub-storage with one stream written.
struct TransactedDocument {
    // Members are destroyed in reverse order: the sub-storage first, then the root, whose last
    // release writes the file, and the byte array last.
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    ole::ComPtr<IStorage> root;
    ole::ComPtr<IStorage> site;

    // EXPECT is used because ASSERT returns from its function, which a constructor does not allow.
    TransactedDocument()
    {
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, &root), S_OK);
        EXPECT_EQ(root->CreateStorage(u"Pravane_01", kTransactedMode, 0, 0, &site), S_OK);
        // WriteStream has released the stream when it returns, yet its data stays pending in
        // `site` until that is committed.
        WriteStream(site.Get(), u"CONTENTS", Pattern(100));
    }
    // The sub-storage as the root sees it now.
    std::optional<Bytes> Published()
    {
        // The test's cases release `site` before this opens the same element again. nullopt stands
        // for a sub-storage that cannot be opened as well as for a missing stream; the test tells
        // them apart later by opening the sub-storage itself.
        ole::ComPtr<IStorage> seen;
        if (root->OpenStorage(u"Pravane_01", nullptr, kReadMode, nullptr, 0, &seen) != S_OK)
            return std::nullopt;
        return ReadStream(seen.Get(), u"CONTENTS");
    }
};

TEST(TransactedStorage, CommitPublishesRevertAndReleaseDrop)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and get the
        // document as an argument.
        void (*finish)(TransactedDocument&);
        bool published;
    };
    const Case cases[] = {
        { "commit",
            [](TransactedDocument& d) {
                EXPECT_EQ(d.site->Commit(STGC_DEFAULT), S_OK);
                d.site.Reset();
            },
            true },
        { "revert",
            [](TransactedDocument& d) {
                EXPECT_EQ(d.site->Revert(), S_OK);
                // Committing after the revert shows that the changes are really gone: had Revert
                // only put them off, this would publish them.
                EXPECT_EQ(d.site->Commit(STGC_DEFAULT), S_OK);
                d.site.Reset();
            },
            false },
        { "release", [](TransactedDocument& d) { d.site.Reset(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransactedDocument document;
        c.finish(document);
        // The sub-storage itself was created in the root; only its contents wait for Commit.
        EXPECT_EQ(document.Published(), c.published ? std::optional(Pattern(100)) : std::nullopt);
        // Releasing the root writes the file, so the bytes taken next show what lasts, where
        // Published showed the root's view in memory.
        document.root.Reset();
        ole::ComPtr<IStorage> reopened = OpenFile(BytesOf(document.bytes.Get()));
        ASSERT_TRUE(reopened);
        ole::ComPtr<IStorage> site;
        // The open must succeed in all three cases, because dropping the contents does not undo
        // the creation of the sub-storage.
        ASSERT_EQ(reopened->OpenStorage(u"Pravane_01", nullptr, kReadMode, nullptr, 0, &site), S_OK);
        EXPECT_EQ(
            ReadStream(site.Get(), u"CONTENTS"), c.published ? std::optional(Pattern(100)) : std::nullopt);
    }
}

TEST(TransactedStorage, RevertGoesBackToTheLastCommit)
{
    TransactedDocument document;
    ASSERT_EQ(document.site->Commit(STGC_DEFAULT), S_OK);
    // One stream added and one removed since the commit, so Revert has to undo changes in both
    // directions: CONTENTS comes back and Later goes. The storage stays usable afterwards without
    // being opened again.
    WriteStream(document.site.Get(), u"Later", Pattern(10));
    ASSERT_EQ(document.site->DestroyElement(u"CONTENTS"), S_OK);
    ASSERT_EQ(document.site->Revert(), S_OK);
    EXPECT_EQ(ReadStream(document.site.Get(), u"CONTENTS"), Pattern(100));
    EXPECT_EQ(ReadStream(document.site.Get(), u"Later"), std::nullopt);
}

TEST(TransactedStorage, ACommitReachesTheBytesWhileTheRootIsOpen)
{
    // A document stored through a copy takes its bytes before the root goes.
    TransactedDocument document;
    ASSERT_EQ(document.site->Commit(STGC_DEFAULT), S_OK);
    // Only the sub-storage was committed, and both it and the root are still open. The root is in
    // direct mode, so the nested commit alone must bring the file in the byte array up to date.
    ole::ComPtr<IStorage> copy = OpenFile(BytesOf(document.bytes.Get()));
    ASSERT_TRUE(copy);
    ole::ComPtr<IStorage> site;
    ASSERT_EQ(copy->OpenStorage(u"Pravane_01", nullptr, kReadMode, nullptr, 0, &site), S_OK);
    EXPECT_EQ(ReadStream(site.Get(), u"CONTENTS"), Pattern(100));
}

TEST(RootStorage, WritesTheFileAtCommitAndAtItsLastRelease)
{
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    ole::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, &root), S_OK);
    // Not zero bytes but the file of a document without elements, kept to show below that a write
    // alone leaves the byte array as it was.
    const Bytes empty = BytesOf(bytes.Get());
    ASSERT_TRUE(OpenFile(empty)); // a new document is a sound file at once
    WriteStream(root.Get(), u"First", Pattern(20));
    EXPECT_EQ(BytesOf(bytes.Get()), empty);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // The temporary root lives until the end of the full expression, so the raw pointer from Get()
    // is valid while ReadStream uses it.
    EXPECT_EQ(ReadStream(OpenFile(BytesOf(bytes.Get())).Get(), u"First"), Pattern(20));
    WriteStream(root.Get(), u"Second", Pattern(30));
    ole::ComPtr<IStorage> extra = root; // the last release writes, not the first
    root.Reset();
    // `extra` still holds the root, so Second is pending and the array has the file of the last
    // commit.
    EXPECT_EQ(ReadStream(OpenFile(BytesOf(bytes.Get())).Get(), u"Second"), std::nullopt);
    // The last reference goes here, and the root writes its pending change without a Commit.
    extra.Reset();
    EXPECT_EQ(ReadStream(OpenFile(BytesOf(bytes.Get())).Get(), u"Second"), Pattern(30));

    STATSTG stat;
    ASSERT_EQ(bytes->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, STGTY_LOCKBYTES);
    EXPECT_EQ(stat.cbSize.QuadPart, BytesOf(bytes.Get()).size());
}

TEST(RootStorage, CreatingRefusesBytesAlreadyThereUnlessAskedTo)
{
    const Bytes file = MakeFile([](IStorage* root) { WriteStream(root, u"Old", Pattern(5)); });
    ole::ComPtr<ILockBytes> bytes = LockBytesWith(file);
    ole::ComPtr<IStorage> root;
    // Without STGM_CREATE the mode is 0x12 instead of 0x1012, which asks for a new document but
    // not for the replacement of an old one.
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode & ~STGM_CREATE, 0, &root),
        STG_E_FILEALREADYEXISTS);
    // The refusal must come before anything is written to the array.
    EXPECT_EQ(BytesOf(bytes.Get()), file);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kCreateMode, 0, &root), S_OK);
    EXPECT_EQ(ReadStream(root.Get(), u"Old"), std::nullopt);
}

TEST(RootStorage, ReadOnlyFilesRefuseChangesAndAreNotRewritten)
{
    const Bytes file = MakeFile([](IStorage* root) { WriteStream(root, u"S", Pattern(5)); });
    ole::ComPtr<ILockBytes> bytes = LockBytesWith(file);
    {
        // The scope releases the root before the bytes are compared at the end, so a rewrite at
        // the last release that altered the file would show.
        ole::ComPtr<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kReadMode, nullptr, 0, &root), S_OK);
        ole::ComPtr<IStream> stream;
        ole::ComPtr<IStorage> storage;
        EXPECT_EQ(root->CreateStream(u"New", kOpenMode, 0, 0, &stream), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->CreateStorage(u"New", kOpenMode, 0, 0, &storage), STG_E_ACCESSDENIED);
        // Write access is refused when the stream is opened, not only when it is written. The
        // failed open must not keep the element taken, as it is opened for reading below.
        EXPECT_EQ(root->OpenStream(u"S", nullptr, kOpenMode, 0, &stream), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->DestroyElement(u"S"), STG_E_ACCESSDENIED);
        EXPECT_EQ(WriteClassStg(root.Get(), CLSID { 1, 0, 0, {} }), STG_E_ACCESSDENIED);
        ASSERT_EQ(root->OpenStream(u"S", nullptr, kReadMode, 0, &stream), S_OK);
        // Starts at 1 so that the check for 0 proves that the refused Write set the count itself.
        ULONG written = 1;
        EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
        EXPECT_EQ(written, 0u);
    }
    EXPECT_EQ(BytesOf(bytes.Get()), file);
}

TEST(Storage, ElementsOpenOnceAtATime)
{
    const Bytes file = MakeFile([](IStorage* root) {
        WriteStream(root, u"S", Pattern(5));
        ole::ComPtr<IStorage> storage;
        ASSERT_EQ(root->CreateStorage(u"D", kOpenMode, 0, 0, &storage), S_OK);
    });
    ole::ComPtr<IStorage> root = OpenFile(file);
    ASSERT_TRUE(root);
    ole::ComPtr<IStream> stream, again;
    ASSERT_EQ(root->OpenStream(u"S", nullptr, kOpenMode, 0, &stream), S_OK);
    // The first stream object still holds the element, so neither a second open nor a removal may
    // succeed until it is released.
    EXPECT_EQ(root->OpenStream(u"S", nullptr, kOpenMode, 0, &again), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->DestroyElement(u"S"), STG_E_ACCESSDENIED);
    stream.Reset();
    EXPECT_EQ(root->OpenStream(u"S", nullptr, kOpenMode, 0, &again), S_OK);
    // Below the root, sharing is exclusive; streams are never transacted.
    ole::ComPtr<IStorage> storage;
    EXPECT_EQ(root->OpenStorage(u"D", nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage),
        STG_E_INVALIDFLAG);
    EXPECT_EQ(root->CreateStream(u"T", kTransactedMode, 0, 0, &stream), STG_E_INVALIDFUNCTION);
    // The mode has no STGM_CREATE, so a name already in use is an error and D is not replaced.
    EXPECT_EQ(root->CreateStorage(u"D", kOpenMode, 0, 0, &storage), STG_E_FILEALREADYEXISTS);
}

TEST(Stream, SeeksReadsAndResizes)
{
    const Bytes file = MakeFile([](IStorage* root) {
        ole::ComPtr<IStream> stream;
        ASSERT_EQ(root->CreateStream(u"S", kOpenMode, 0, 0, &stream), S_OK);
        LARGE_INTEGER move {};
        // Seeking past the end is allowed. The write at 10 makes the stream 13 bytes long, with
        // abc at offsets 10 to 12.
        move.QuadPart = 10;
        ULARGE_INTEGER at {};
        ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, &at), S_OK);
        ASSERT_EQ(stream->Write("abc", 3, nullptr), S_OK); // the gap reads as zeros
        // 20 back from the end at 13 would be position -7, which is refused; 7 in the next call is
        // no seek origin at all.
        move.QuadPart = -20;
        EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &at), STG_E_INVALIDFUNCTION);
        EXPECT_EQ(stream->Seek(move, 7, &at), STG_E_INVALIDFUNCTION);
        move.QuadPart = -2;
        ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &at), S_OK);
        EXPECT_EQ(at.QuadPart, 11u);
        char read[4] = {};
        ULONG count = 0;
        // From 11 only two of the four bytes asked for are there: the read still answers S_OK, and
        // the count tells how many came.
        ASSERT_EQ(stream->Read(read, 4, &count), S_OK);
        EXPECT_EQ(std::string(read, count), "bc");
        ULARGE_INTEGER size {};
        // Cutting the stream from 13 to 12 bytes drops the c.
        size.QuadPart = 12;
        ASSERT_EQ(stream->SetSize(size), S_OK);
        // A size of 2^32 is refused and must leave the 12 bytes as they are, which the comparison
        // after reopening confirms.
        size.QuadPart = uint64_t { 1 } << 32;
        EXPECT_EQ(stream->SetSize(size), STG_E_MEDIUMFULL);
        ole::ComPtr<ISequentialStream> sequential = stream.As<ISequentialStream>();
        EXPECT_TRUE(sequential);
    });
    Bytes expected(12, 0);
    expected[10] = 'a';
    expected[11] = 'b';
    EXPECT_EQ(ReadStream(OpenFile(file).Get(), u"S"), expected);
}

TEST(LockBytes, GrowOnWriteAndReadShortAtTheEnd)
{
    ole::ComPtr<ILockBytes> bytes = NewLockBytes();
    ULARGE_INTEGER at {};
    // Writing 4 bytes at offset 4 of an empty array makes it 8 bytes long.
    at.QuadPart = 4;
    ULONG count = 0;
    ASSERT_EQ(bytes->WriteAt(at, "wxyz", 4, &count), S_OK);
    EXPECT_EQ(BytesOf(bytes.Get()).size(), 8u);
    char read[8] = {};
    // Two bytes lie between 6 and the end at 8, so the read for 8 returns just those.
    at.QuadPart = 6;
    ASSERT_EQ(bytes->ReadAt(at, read, 8, &count), S_OK);
    EXPECT_EQ(std::string(read, count), "yz");
    at.QuadPart = 100;
    // Starting past the end is no error. The count was 2 from the read before, so the call has to
    // set it to 0.
    ASSERT_EQ(bytes->ReadAt(at, read, 8, &count), S_OK);
    EXPECT_EQ(count, 0u);

    // The caller's block, kept after the array goes unless the array is to free it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    {
        // FALSE leaves the block with the caller. The array works on that very block, which is why
        // the same handle comes back, and its release at the end of this scope must not free it.
        ole::ComPtr<ILockBytes> over;
        ASSERT_EQ(CreateILockBytesOnHGlobal(block, FALSE, &over), S_OK);
        HGLOBAL back = nullptr;
        ASSERT_EQ(GetHGlobalFromILockBytes(over.Get(), &back), S_OK);
        EXPECT_EQ(back, block);
    }
    EXPECT_EQ(GlobalSize(block), 3u);
    GlobalFree(block);
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
    HGLOBAL none = nullptr;
    EXPECT_EQ(GetHGlobalFromILockBytes(nullptr, &none), E_INVALIDARG);
}

} // namespace
