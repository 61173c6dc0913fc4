// The shared walk of a block list: the end of a list told from a member it cannot step over,
// members that fill their parent, and a find told three ways.
#include "BlockFileFixture.h"

#include <chunkio32/BlockList.h>
#include <chunkio32/ChildReads.h>

#include <pravane/kernel/Corruption.h>

#include <string>
#include <vector>

namespace {

// A container's bytes: "LIST" or "RIFF", its size, its type and its children.
std::string Container(const char* kind, const char* type, const std::string& children)
{
    return std::string(kind, 4) + Le32(4 + children.size()) + std::string(type, 4) + children;
}

// RIFF "TEST" holding LIST "NLST" with `members`, then a block "tail" after the list.
std::string Document(const std::string& members)
{
    return Container("RIFF", "TEST", Container("LIST", "NLST", members) + Block("tail", "ab"));
}

const std::string kMembers = Block("Posi", "12345678") + Container("LIST", "SUBL", Block("odd ", "xyz"));

class BlockListTest : public BlockFileTest {
protected:
    // Opens the bytes and stands on the block of the RIFF "TEST" named `name`.
    DRIFF StandOn(const std::string& bytes, const char* name)
    {
        DRIFF riff { 0, OpenBytes(bytes) };
        EXPECT_NE(riff.m_hBIO, nullptr);
        EXPECT_EQ(riff.FindBlock("TEST", nullptr), BIO_RIFF);
        EXPECT_TRUE(chunkio::IsBlockAnswer(riff.FindBlock(name, nullptr)));
        return riff;
    }

    struct Member {
        DWORD kind;
        DWORD id;
        DWORD size;
        bool operator==(const Member&) const = default;
    };

    // The members a walk of the list "NLST" reaches, and whether it stopped at damage.
    std::pair<std::vector<Member>, bool> Walk(const std::string& bytes)
    {
        DRIFF riff = StandOn(bytes, "NLST");
        std::vector<Member> members;
        bool damaged = false;
        {
            chunkio::BlockList list(riff);
            while (list.Next())
                members.push_back({ list.Kind(), list.Id(), list.Size() });
            damaged = list.Damaged();
        }
        // The walk exited the list: the next step from it reaches its sibling.
        DWORD id = 0;
        EXPECT_EQ(riff.NextBlock(&id, nullptr), BIO_DATA);
        EXPECT_EQ(id, Id("tail"));
        return { members, damaged };
    }
};

TEST_F(BlockListTest, WalksEveryMemberToTheEnd)
{
    auto [members, damaged] = Walk(Document(kMembers));
    EXPECT_EQ(members, (std::vector<Member> { { BIO_DATA, Id("Posi"), 8 }, { BIO_LIST, Id("SUBL"), 16 } }));
    EXPECT_FALSE(damaged);
    Close();
    std::tie(members, damaged) = Walk(Document(""));
    EXPECT_TRUE(members.empty());
    EXPECT_FALSE(damaged);
}

// Members that run past their parent or leave bytes in it that hold no block: the walk keeps the
// members before and stops as damaged, reported to the corruption report; ChildrenFillIt says no.
TEST_F(BlockListTest, StopsAtDamageNotAtTheEnd)
{
    const std::string posi = Block("Posi", "12345678");
    const struct {
        const char* what;
        std::string members;
    } cases[] = {
        { "a member running past its parent", posi + Bytes("odd \x20\0\0\0xyz\0") },
        { "trailing bytes that do not fill the parent", posi + std::string("\0\0\0", 3) + '\0' },
        { "a header cut by the parent's end", posi + Bytes("odd \x03\0") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kernel::FirstCorruption heard;
        auto [members, damaged] = Walk(Document(c.members));
        EXPECT_EQ(members, (std::vector<Member> { { BIO_DATA, Id("Posi"), 8 } }));
        EXPECT_TRUE(damaged);
        EXPECT_NE(heard.What(), nullptr);
        Close();
        DRIFF riff = StandOn(Document(c.members), "NLST");
        EXPECT_FALSE(chunkio::ChildrenFillIt(riff));
        Close();
    }
}

// An odd last child's pad byte may lie past its parent: a parent that ends at the child's content
// is whole, as is one that holds the pad.
TEST_F(BlockListTest, ParentEndingAtItsLastChildsContentIsWhole)
{
    const std::string withPad = Container("LIST", "SUBL", Block("odd ", "xyz"));
    std::string withoutPad = withPad.substr(0, withPad.size() - 1);
    withoutPad.replace(4, 4, Le32(4 + 8 + 3));
    for (const std::string& sub : { withPad, withoutPad }) {
        DRIFF riff = StandOn(Container("RIFF", "TEST", sub), "SUBL");
        EXPECT_TRUE(chunkio::ChildrenFillIt(riff));
        // It entered and exited: the DRIFF stands on the list again.
        DWORD id = 0;
        EXPECT_EQ(riff.EnterIntoBlock(&id, nullptr), BIO_DATA);
        EXPECT_EQ(id, Id("odd"));
        Close();
    }
}

TEST_F(BlockListTest, FindTellsBlockMissingAndDamaged)
{
    DRIFF riff = StandOn(Document(kMembers), "NLST");
    DWORD size = 0;
    EXPECT_EQ(chunkio::FindChild(riff, "SUBL", &size), chunkio::Found::Block);
    EXPECT_EQ(size, 16u);
    riff.ExitFromBlock();
    EXPECT_EQ(chunkio::FindChild(riff, "none", &size), chunkio::Found::Missing);
    riff.ExitFromBlock();
    // A list sought by its type: a plain block of the name stands where it should be.
    EXPECT_EQ(chunkio::FindList(riff, "SUBL", &size), chunkio::Found::Block);
    riff.ExitFromBlock();
    EXPECT_EQ(chunkio::FindList(riff, "Posi", &size), chunkio::Found::Damaged);
    riff.ExitFromBlock();
    EXPECT_EQ(chunkio::FindList(riff, "none", &size), chunkio::Found::Missing);
    riff.ExitFromBlock();
    // Blocks a writer always stores: each there, or one missing.
    EXPECT_TRUE(chunkio::HasChildren(riff, { "Posi", "SUBL" }));
    {
        kernel::FirstCorruption heard;
        EXPECT_FALSE(chunkio::HasChildren(riff, { "Posi", "none" }));
        EXPECT_NE(heard.What(), nullptr);
    }
    // It left the DRIFF on the list.
    EXPECT_EQ(chunkio::FindChild(riff, "Posi", &size), chunkio::Found::Block);
    riff.ExitFromBlock();
    Close();

    // The sought block lies after a member that runs past the list.
    kernel::FirstCorruption heard;
    riff = StandOn(
        Document(Block("Posi", "12345678") + Bytes("odd \x20\0\0\0xyz\0") + Block("want", "")), "NLST");
    EXPECT_EQ(chunkio::FindChild(riff, "want", &size), chunkio::Found::Damaged);
    EXPECT_NE(heard.What(), nullptr);
    riff.ExitFromBlock();
    // An empty list has no such block: missing, not damaged.
    Close();
    riff = StandOn(Document(""), "NLST");
    EXPECT_EQ(chunkio::FindChild(riff, "want", &size), chunkio::Found::Missing);
    riff.ExitFromBlock();
}

// One pass hands each block asked for to its read, in file order and the first of a name only;
// a block of another printable id is passed over and named; one stored only sometimes may be
// missing. It enters and exits the list.
TEST_F(BlockListTest, ReadChildrenHandsEachBlockOnceInFileOrder)
{
    using chunkio::Form;
    using chunkio::Stored;
    const std::string members = kMembers + Block("XTRA", "") + Block("Posi", "abcdefgh");
    DRIFF riff = StandOn(Document(members), "NLST");
    std::vector<std::string> read;
    std::vector<DWORD> passedOver;
    int values[2] = {};
    EXPECT_TRUE(chunkio::ReadChildren(riff,
        { { "SUBL", Form::List, Stored::Always,
              [&](DRIFF& list, DWORD size) {
                  read.push_back("SUBL " + std::to_string(size));
                  return chunkio::ChildrenFillIt(list);
              } },
            { "Posi", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    read.push_back("Posi " + std::to_string(size));
                    return chunkio::ReadInts(block, size, values, 2);
                } },
            { "none", Form::Plain, Stored::Sometimes } },
        &passedOver));
    EXPECT_EQ(read, (std::vector<std::string> { "Posi 8", "SUBL 16" }));
    EXPECT_EQ(values[0], 0x34333231);
    EXPECT_EQ(passedOver, std::vector<DWORD> { Id("XTRA") });
    DWORD id = 0;
    EXPECT_EQ(riff.NextBlock(&id, nullptr), BIO_DATA);
    EXPECT_EQ(id, Id("tail"));
    Close();
}

// What a one-pass read takes as damage, reported, after handing on what came before it.
TEST_F(BlockListTest, ReadChildrenStopsAtDamage)
{
    using chunkio::Form;
    using chunkio::Stored;
    const std::string posi = Block("Posi", "12345678");
    const struct {
        const char* what;
        std::string members;
        Form posiForm;
        Stored wantStored;
        bool posiReads;
    } cases[] = {
        { "an id that is not printable",
            posi
                + Block("Nu\xED"
                        "b",
                    "abcd"),
            Form::Plain, Stored::Sometimes, true },
        { "a member running past the list", posi + Bytes("Numb\x20\0\0\0xyz\0"), Form::Plain,
            Stored::Sometimes, true },
        { "a block stored always missing", posi, Form::Plain, Stored::Always, true },
        { "a plain block where a list should be", posi, Form::List, Stored::Sometimes, true },
        { "a read that finds its block damaged", posi, Form::Plain, Stored::Sometimes, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DRIFF riff = StandOn(Document(c.members + Block("want", "")), "NLST");
        kernel::FirstCorruption heard;
        const bool whole = chunkio::ReadChildren(riff,
            { { "Posi", c.posiForm, Stored::Always,
                  [&](DRIFF&, DWORD) {
                      return c.posiReads || static_cast<bool>(kernel::Corrupt("damaged"));
                  } },
                { c.wantStored == Stored::Always ? "gone" : "want", Form::Plain, c.wantStored } });
        EXPECT_FALSE(whole);
        EXPECT_NE(heard.What(), nullptr);
        Close();
    }
}

// A block passed over is named by its id where it can be printed, in hexadecimal where it cannot.
TEST(BlockNames, NameTheIdAndWhereItStood)
{
    EXPECT_EQ(chunkio::BlockName(BIO_GetBlockID("XTRA")), "\"XTRA\"");
    EXPECT_EQ(chunkio::BlockName(BIO_GetBlockID("SEC ")), "\"SEC \"");
    EXPECT_EQ(chunkio::BlockName(0x00415258), "0x00415258");
    EXPECT_EQ(chunkio::PassedOverNote("the list", BIO_GetBlockID("XTRA"), "after \"dmem\""),
        "the list: the block \"XTRA\" after \"dmem\", which it does not know, was passed over");
}

} // namespace
