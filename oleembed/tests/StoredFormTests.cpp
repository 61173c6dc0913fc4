// The stored forms: blocks "OLEC" and "OLED", and the archive form; what is stored restores
// alike, and damaged or hostile forms fail without instantiating anything.
#include "EmbedTestKit.h"

#include <classlib/MemFile.h>

namespace {

using namespace embedtest;
using oleclasses::kNoteClass;
using oleclasses::kPictureClass;

// The archive form of a document, or (doc null) the bytes given.
Bytes ArchiveOf(void* doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(OleDataSerialize(doc, ar, 0, nullptr, "Host", OnChange, OnEdit, kUserData), nullptr);
        ar.Close();
    }
    const UINT size = file.GetLength();
    Bytes bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), size);
    return bytes;
}

void* LoadArchive(Bytes bytes, CWnd* host)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return OleDataSerialize(nullptr, ar, 0, host, "Host", OnChange, OnEdit, kUserData);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Le32(uint32_t value)
{
    return { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 24) };
}

const Bytes kNoteClassBytes
    = { 0x02, 0x01, 0x2C, 0x5A, 0x1D, 0x7E, 0x61, 0x4B, 0x9A, 0x10, 0x50, 0x52, 0x41, 0x56, 0x00, 0x02 };

// Both forms store a fresh copy whose only object is in Pravane_01, restore it with its class
// and contents, and leave the source as it was.
TEST_F(EmbedTest, StoredFormsRestoreTheObject)
{
    const Bytes picture = HalfFilledMetaFile(64, RGB(0, 0, 255));
    void* source = Restored(StoredFile(kPictureClass, picture, u"Pravane_01"), kPictureClass);
    ASSERT_TRUE(source);
    ASSERT_TRUE(EditOLEObject(source, &m_host, OLEIVERB_PRIMARY)); // the source works in Pravane_02
    CloseObjectWindow();
    ASSERT_EQ(StorageNameOf(Document(source)->Site()), "Pravane_02");

    WriteDocument([&](DRIFF& riff) {
        EXPECT_TRUE(SaveCLSID(source, riff));
        EXPECT_TRUE(SaveRIFF(source, riff));
    });
    CLSID stored {};
    void* fromBlocks = nullptr;
    ReadDocument([&](DRIFF& riff) {
        EXPECT_TRUE(OpenCLSID(riff, stored));
        EXPECT_TRUE(OpenRIFF(riff, "Host", fromBlocks, stored, OnChange, OnEdit, kUserData));
        return 0;
    });
    Keep(fromBlocks);
    EXPECT_EQ(stored, kPictureClass);
    ASSERT_TRUE(fromBlocks);
    EXPECT_EQ(StorageNameOf(Document(fromBlocks)->Site()), "Pravane_01");
    EXPECT_EQ(ContentsOf(fromBlocks), picture);

    const Bytes archive = ArchiveOf(source);
    ASSERT_GT(archive.size(), 20u);
    EXPECT_EQ(Bytes(archive.begin(), archive.begin() + 4), Bytes({ 0x01, 0x01, 0x2C, 0x5A }));
    EXPECT_EQ(
        Bytes(archive.begin() + 16, archive.begin() + 20), Le32(static_cast<uint32_t>(archive.size() - 20)));
    void* fromArchive = Keep(LoadArchive(archive, &m_host));
    ASSERT_TRUE(fromArchive);
    EXPECT_EQ(Document(fromArchive)->ClassId(), kPictureClass);
    EXPECT_EQ(Document(fromArchive)->HostWindow(), m_host.GetSafeHwnd());
    EXPECT_EQ(StorageNameOf(Document(fromArchive)->Site()), "Pravane_01");
    EXPECT_EQ(ContentsOf(fromArchive), picture);

    EXPECT_EQ(StorageNameOf(Document(source)->Site()), "Pravane_02");
    EXPECT_EQ(ContentsOf(source), picture);
    EXPECT_TRUE(ArchiveOf(nullptr).empty());
}

// A restored document attaches a site to its stored object without a dialog.
TEST_F(EmbedTest, CreateFromStorageAfterRestoreNeedsNoDialog)
{
    void* doc = RestoredNote("text");
    ASSERT_TRUE(doc);
    testkit::ModalScript script; // any dialog would end unscripted, cancelled
    EXPECT_TRUE(CreateOLEObject(doc, &m_host, 1));
    EXPECT_EQ(Document(doc)->HostWindow(), m_host.GetSafeHwnd());
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(ContentsOf(doc), TextBytes("text"));
}

// "OLEC" gives at most its first 16 bytes; a shorter block leaves the class as it was.
TEST_F(EmbedTest, ClassBlockIsReadWithinItsBytes)
{
    struct ClassCase {
        const char* name;
        Bytes block;
        bool found;
    };
    const ClassCase cases[] = {
        { "16 bytes", kNoteClassBytes, true },
        { "40 bytes", Concat({ kNoteClassBytes, Bytes(24, 0xEE) }), true },
        { "5 bytes", Bytes(kNoteClassBytes.begin(), kNoteClassBytes.begin() + 5), false },
        { "missing", {}, false },
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDocument([&](DRIFF& riff) {
            if (!c.block.empty())
                riff.MakeBlock("OLEC", c.block.data(), static_cast<DWORD>(c.block.size()));
            riff.MakeBlock("next", "x", 1);
        });
        CLSID clsid = kPictureClass;
        ReadDocument([&](DRIFF& riff) {
            EXPECT_EQ(OpenCLSID(riff, clsid), c.found);
            DWORD size = 0;
            EXPECT_EQ(riff.FindBlock("next", &size), BIO_DATA); // the block was left
            riff.ExitFromBlock();
            return 0;
        });
        EXPECT_EQ(clsid, c.found ? kNoteClass : kPictureClass);
    }
}

// Stored bytes that are no document of ours make nothing, through either form.
TEST_F(EmbedTest, HostileStoredFormsMakeNothing)
{
    const Bytes note = StoredFile(kNoteClass, TextBytes("text"));
    struct HostileCase {
        const char* name;
        Bytes file;
    };
    const HostileCase cases[] = {
        { "no compound file", TextBytes("this is not a compound file") },
        { "empty", {} },
        { "cut short", Bytes(note.begin(), note.begin() + 700) },
        { "no Pravane_01", StoredFile(kNoteClass, TextBytes("text"), u"Other_01") },
        { "class off the allow-list", StoredFile(IID_IStorage, TextBytes("text")) },
        { "picture that is no metafile", StoredFile(kPictureClass, TextBytes("text")) },
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Restored(c.file), nullptr);
        EXPECT_EQ(LoadArchive(Concat({ kNoteClassBytes, Le32(static_cast<uint32_t>(c.file.size())), c.file }),
                      &m_host),
            nullptr);
    }
    // A count the archive does not hold reads what is there and fails.
    EXPECT_EQ(LoadArchive(Concat({ kNoteClassBytes, Le32(0xFFFFFFFF), note }), &m_host), nullptr);
    EXPECT_EQ(LoadArchive(Bytes(kNoteClassBytes.begin(), kNoteClassBytes.begin() + 10), &m_host), nullptr);
    EXPECT_FALSE(ObjectWindow());
}

} // namespace
