// Stored documents damaged at every block, as a reader meets them: each block's size moved, each
// list's id flipped, the file cut. A read that answers whole and passes nothing over holds the very
// document (saved again, it gives the same bytes); any other read names its damage.
#include "TestHost.h"

#include <jvword32/DTable.h>

#include <pravane/kernel/ByteOrder.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct StoredBlock {
    size_t offset; // of its header
    uint32_t size;
    bool isList;
};

uint64_t Padded(uint64_t size)
{
    return size + (size & 1);
}

// Every block between start and end, containers' children after them.
void ListBlocks(const std::string& bytes, size_t start, size_t end, std::vector<StoredBlock>& blocks)
{
    while (start + 8 <= end) {
        const uint32_t size
            = kernel::LoadLE<uint32_t>(reinterpret_cast<const uint8_t*>(bytes.data()) + start + 4);
        const std::string id = bytes.substr(start, 4);
        blocks.push_back({ start, size, id == "LIST" });
        if (id == "RIFF" || id == "LIST")
            ListBlocks(bytes, start + 12, start + 8 + size, blocks);
        start += 8 + Padded(size);
    }
}

// Five paragraphs, the second numbered and the fourth bulleted, a table of two cells after the
// second.
void BuildSample(testhost::Flow& flow)
{
    flow.AddParagraph("Hello there");
    std::string numeral = "1.";
    flow.AddParagraph("A second paragraph")->ImportNumber(16, 0, numeral.data());
    auto* table = static_cast<testhost::Table*>(flow.NewPiece(PIECE_TABLE, nullptr, 0));
    table->Fill(1, 2);
    static_cast<testhost::Flow*>(table->GetCell(1, 1))->AddParagraph("left");
    static_cast<testhost::Flow*>(table->GetCell(1, 2))->AddParagraph("right");
    flow.AddParagraph();
    flow.Append(table);
    flow.AddParagraph("The fourth")->ImportBullet(16, 0, nullptr);
    flow.AddParagraph("The fifth");
}

class DamagedDocuments : public testkit::TempFolderTest {
protected:
    // The sample written as "whole.wdc": its bytes, or none when it could not be written.
    std::string WriteSample()
    {
        testhost::Flow flow;
        BuildSample(flow);
        return testhost::WriteDocument(Posix("whole.wdc"), flow) == 1 ? ReadText("whole.wdc") : std::string();
    }
};

TEST_F(DamagedDocuments, EveryMovedSizeFlippedListOrCutIsNamedOrReadsTheSame)
{
    const std::string whole = WriteSample();
    ASSERT_FALSE(whole.empty());
    std::vector<StoredBlock> blocks;
    ListBlocks(whole, 0, whole.size(), blocks);
    // Where blocks start and end: a block moved to end on one of these is a whole file to a reader.
    std::set<uint64_t> edges;
    for (const StoredBlock& block : blocks) {
        edges.insert(block.offset);
        edges.insert(block.offset + 8 + block.size);
        edges.insert(block.offset + 8 + Padded(block.size));
    }

    struct Variant {
        std::string what;
        std::string bytes;
    };
    std::vector<Variant> variants;
    for (const StoredBlock& block : blocks) {
        const std::string at = "block at " + std::to_string(block.offset);
        for (int move : { 3, 9, 27, 37, 67, -3 }) {
            const int64_t size = int64_t { block.size } + move;
            const uint64_t end = block.offset + 8 + size;
            if (size < 0 || Padded(size) == Padded(block.size) || edges.count(end)
                || edges.count(Padded(end)))
                continue;
            std::string bytes = whole;
            kernel::StoreLE<uint32_t>(
                reinterpret_cast<uint8_t*>(bytes.data()) + block.offset + 4, static_cast<uint32_t>(size));
            variants.push_back({ at + " size " + std::to_string(move), bytes });
        }
        if (block.isList) {
            std::string bytes = whole;
            bytes[block.offset + 1] ^= 0x20;
            variants.push_back({ at + " id flipped", bytes });
        }
    }
    for (size_t cut : { size_t { 12 }, whole.size() / 3, whole.size() / 2, whole.size() - 1 })
        variants.push_back({ "cut at " + std::to_string(cut), whole.substr(0, cut) });
    ASSERT_GT(variants.size(), 500u);

    int named = 0;
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.what);
        std::ofstream(Posix("damaged.wdc"), std::ios::binary) << variant.bytes;
        testhost::Flow read;
        std::string damage;
        if (!testhost::ReadDocument(Posix("damaged.wdc"), read, &damage)) {
            EXPECT_FALSE(damage.empty());
            ++named;
            continue;
        }
        if (!read.LastRead().passedOver.empty()) {
            ++named;
            continue;
        }
        ASSERT_EQ(testhost::WriteDocument(Posix("again.wdc"), read), 1);
        EXPECT_EQ(ReadText("again.wdc"), whole);
    }
    // Nearly every change is seen; the few that read the same are sizes the reader never uses.
    EXPECT_GT(named, static_cast<int>(variants.size()) * 9 / 10);
}

// Every byte of every block's id, and of every list's type, flipped: a read that answers whole
// holds the very document, and so does one that only named blocks it passed over when the flip left
// no printable id (what replay --out would write then). A flip to another printable id may be
// another program's block: named, the block passed over.
TEST_F(DamagedDocuments, EveryFlippedIdIsNamedOrReadsTheSame)
{
    const std::string whole = WriteSample();
    ASSERT_FALSE(whole.empty());
    std::vector<StoredBlock> blocks;
    ListBlocks(whole, 0, whole.size(), blocks);
    int flips = 0;
    for (const StoredBlock& block : blocks) {
        for (size_t at = block.offset; at < block.offset + (block.isList ? 12 : 4); ++at) {
            for (const char flip : { '\xFF', '\x20' }) {
                SCOPED_TRACE("byte " + std::to_string(at) + " flipped by " + std::to_string(uint8_t(flip)));
                std::string bytes = whole;
                bytes[at] ^= flip;
                std::ofstream(Posix("damaged.wdc"), std::ios::binary) << bytes;
                ++flips;
                testhost::Flow read;
                std::string damage;
                if (!testhost::ReadDocument(Posix("damaged.wdc"), read, &damage)) {
                    // Past the document's own header the damage is named.
                    EXPECT_TRUE(at < 12 || !damage.empty());
                    continue;
                }
                if (flip == '\x20' && !read.LastRead().passedOver.empty())
                    continue;
                ASSERT_EQ(testhost::WriteDocument(Posix("again.wdc"), read), 1);
                EXPECT_TRUE(ReadText("again.wdc") == whole) << "reads otherwise, status 0 or 3";
            }
        }
    }
    EXPECT_GT(flips, 1000);
}

} // namespace
