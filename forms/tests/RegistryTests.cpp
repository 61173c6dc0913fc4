// The object registry: the id life cycle, stored ids taken back on reading, and what a stored
// id may not do (take another live object's slot, size the table).
#include <jvcgi32/ButtonFields.h>
#include <jvcgi32/DR_FrmFldPrp.h>

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RegistryTest : public chunkio32::testing::BlockDocumentTest { };

TEST(Registry, IdsAreReusedLowestFirst)
{
    // Every test leaves the registry empty, so ids start at 1.
    auto a = std::make_unique<DR_HidVar>();
    auto b = std::make_unique<DR_HidVar>();
    auto c = std::make_unique<DR_HidVar>();
    EXPECT_EQ(a->GetObjectID(), 1u);
    EXPECT_EQ(b->GetObjectID(), 2u);
    EXPECT_EQ(c->GetObjectID(), 3u);
    b.reset();
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(2), nullptr);
    EXPECT_EQ(DR_ObjReg::KillRegistration(2), 0);
    EXPECT_EQ(DR_ObjReg::RegisterObjectSignature(2, "gone"), 0);
    auto d = std::make_unique<DR_HidVar>();
    EXPECT_EQ(d->GetObjectID(), 2u);
    auto e = std::make_unique<DR_HidVar>();
    EXPECT_EQ(e->GetObjectID(), 4u);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(0), nullptr);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(5), nullptr);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(4), e.get());

    // Copies get ids of their own; assignment keeps both.
    DR_HidVar copy(*a);
    EXPECT_EQ(copy.GetObjectID(), 5u);
    copy = *c;
    EXPECT_EQ(copy.GetObjectID(), 5u);
    EXPECT_EQ(c->GetObjectID(), 3u);
}

// Ids a stored id takes straight from the free ones are never handed out while held, however
// many such moves pile up, and the lowest free id still comes first.
TEST(Registry, FreeIdsTakenByStoredIdsStayTaken)
{
    int objects[8] = {};
    for (int& object : objects)
        DR_ObjReg::RegisterNewObject(&object);
    for (int round = 0; round < 100; ++round)
        for (unsigned long id = 1; id <= 8; ++id) {
            DR_ObjReg::KillRegistration(id);
            ASSERT_EQ(DR_ObjReg::RestoreRegistration(&objects[id - 1], id), 1);
        }
    int later[3] = {};
    EXPECT_EQ(DR_ObjReg::RegisterNewObject(&later[0]), 9u);
    DR_ObjReg::KillRegistration(5);
    DR_ObjReg::KillRegistration(3);
    EXPECT_EQ(DR_ObjReg::RegisterNewObject(&later[1]), 3u);
    EXPECT_EQ(DR_ObjReg::RegisterNewObject(&later[2]), 5u);
    for (unsigned long id = 1; id <= 9; ++id)
        EXPECT_EQ(DR_ObjReg::KillRegistration(id), 1) << id;
}

TEST_F(RegistryTest, ReopenedObjectTakesItsStoredIdBack)
{
    std::vector<std::unique_ptr<DR_HidVar>> padding;
    for (int i = 0; i < 6; ++i)
        padding.push_back(std::make_unique<DR_HidVar>());
    DR_HidVar saved;
    ASSERT_EQ(saved.GetObjectID(), 7u);
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(saved.Save(riff, 0), 1); });
    padding.clear();

    DR_HidVar extra; // takes id 1 while 7 is still held
    (void)extra;
    DR_HidVar read;
    ASSERT_EQ(read.GetObjectID(), 2u);
    // The slot of 7 is held by `saved`, a live object: the reader keeps its own id.
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
    EXPECT_EQ(read.GetObjectID(), 2u);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(7), &saved);
}

TEST_F(RegistryTest, StoredIdIsTakenWhenFree)
{
    WriteDocument([&](DRIFF& riff) {
        DR_HidVar field;
        field.SetName("kept");
        uint8_t id[4] = { 7, 0, 0, 0 };
        EXPECT_EQ(riff.MakeBlock("_ID_", id, 4), 0u);
        EXPECT_EQ(field.SaveContent(riff, 0), 1);
    });
    DR_HidVar read;
    ASSERT_EQ(read.GetObjectID(), 1u);
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
    EXPECT_EQ(read.GetObjectID(), 7u);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(7), &read);
    DR_HidVar next;
    EXPECT_EQ(next.GetObjectID(), 1u);
}

// Stored ids that name no slot or too large a one: the object keeps a small id, and the load
// map of the document tells where the stored one went.
TEST_F(RegistryTest, HostileStoredIdsKeepTheTableSmall)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> id;
        int opened;
        unsigned long stored;
    };
    const Case cases[] = {
        { "eight bytes", { 0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4 }, 0, 0xFFFFFFF0 },
        { "zero", { 0, 0, 0, 0 }, 1, 0 },
        { "far beyond the table", { 0xF0, 0xFF, 0xFF, 0xFF }, 1, 0xFFFFFFF0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDocument([&](DRIFF& riff) {
            DR_HidVar field;
            EXPECT_EQ(riff.MakeBlock("_ID_", c.id.data(), static_cast<DWORD>(c.id.size())), 0u);
            EXPECT_EQ(field.SaveContent(riff, 0), 1);
        });
        DR_HidVar read;
        BIO_HANDLE document = nullptr;
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) {
            document = riff.m_hBIO;
            int opened = read.Open(riff);
            EXPECT_EQ(DR_ObjReg::TranslateStoredID(document, c.stored), c.stored ? read.GetObjectID() : 0u);
            DR_ObjReg::ForgetDocument(document);
            return opened;
        }),
            c.opened);
        EXPECT_EQ(read.GetObjectID(), 1u);
        EXPECT_EQ(DR_ObjReg::GetObjectPointer(1), &read);
        // The table grew by no more than the live objects.
        DR_HidVar next;
        EXPECT_EQ(next.GetObjectID(), 2u);
    }
}

// Two documents with the same ids open in one process: each field stays findable through its
// own document's ids.
TEST_F(RegistryTest, SecondDocumentDoesNotTakeTheFirstsIds)
{
    WriteDocument([&](DRIFF& riff) {
        DR_FrmFldPrp wrapper(R_FF_CHECKBOX);
        EXPECT_EQ(wrapper.Save(riff, 0), 1);
    });
    DR_FrmFldPrp first;
    DR_FrmFldPrp second;
    BIO_HANDLE firstDoc = nullptr, secondDoc = nullptr;
    unsigned long storedWrapper = 0;
    ReadDocument([&](DRIFF& riff) {
        firstDoc = riff.m_hBIO;
        EXPECT_EQ(first.Open(riff), 1);
        storedWrapper = first.GetObjectID();
        return 0;
    });
    ReadDocument([&](DRIFF& riff) {
        secondDoc = riff.m_hBIO;
        EXPECT_EQ(second.Open(riff), 1);
        // The stored wrapper id is the first document's: the second gets another one and the
        // load map says which.
        EXPECT_NE(second.GetObjectID(), storedWrapper);
        EXPECT_EQ(DR_ObjReg::TranslateStoredID(secondDoc, storedWrapper), second.GetObjectID());
        DR_ObjReg::ForgetDocument(secondDoc);
        return 0;
    });
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(storedWrapper), &first);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(second.GetObjectID()), &second);
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(first.GetField()->GetObjectID()), first.GetField());
    EXPECT_EQ(DR_ObjReg::GetObjectPointer(second.GetField()->GetObjectID()), second.GetField());
    EXPECT_NE(first.GetField()->GetObjectID(), second.GetField()->GetObjectID());
}

} // namespace
