// Stored documents damaged at every block, as a reader meets them: each block's size moved, each
// list's id flipped, the file cut. A read that answers whole and passes nothing over holds the very
// document (saved again, it gives the same bytes); any other read names its damage.
#include "DamagedDocument.h"

#include <jvword32/DTable.h>
#include <jvword32/DUpdateWord.h>

#include <pravane/kernel/ByteOrder.h>
#include <testkit/PixelCanvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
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

// What the byte at a value may be damaged to: 0xFF, 0, one up and the other case, each once.
std::vector<uint8_t> DamagedBytes(uint8_t byte)
{
    std::vector<uint8_t> damaged;
    for (const uint8_t to : { uint8_t { 0xFF }, uint8_t { 0 }, uint8_t(byte + 1), uint8_t(byte ^ 0x20) }) {
        if (to != byte && std::find(damaged.begin(), damaged.end(), to) == damaged.end())
            damaged.push_back(to);
    }
    return damaged;
}

// Lays the flow out on a page 400 pixels wide and draws it there.
void LayOutAndDraw(testhost::Flow& flow)
{
    testkit::PixelCanvas page(400, 400);
    testhost::View view;
    view.SetWindowDC(page.dc());
    view.AttachWord(&flow, 0, nullptr);
    RECT rect { 0, 0, 400, 400 };
    view.SetScrollRect(rect);
    flow.Resize(&rect, 0);
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    view.DetachWord(&flow);
}

TEST_F(DamagedDocuments, EveryMovedSizeFlippedListOrCutIsNamedOrReadsTheSame)
{
    const std::string whole = WriteSample(BuildSample);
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
        if (!read.LastRead().passedOver.empty() || !read.LastRead().oddBlocks.empty()) {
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
    const std::string whole = WriteSample(BuildSample);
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

// The values a writer keeps together, each byte damaged: every piece's type, the table's rows and
// columns, its cells' marks, border, padding and spacing, a number's form and suffix and a
// bullet's shape. A read that answers whole holds the very document, or one of its own: the damage
// left a value the writer stores (a number in letters for one in digits) or a size kept as stored
// (named when it is past what is laid out), and saved again the read gives the damaged bytes.
TEST_F(DamagedDocuments, EveryDamagedCountKindOrFormIsNamedOrReadsAsStored)
{
    const std::string whole = WriteSample(BuildSample);
    ASSERT_FALSE(whole.empty());
    const struct {
        const char* id;
        size_t bytes; // how many of the block's bytes, 0 for all
    } fields[]
        = { { "Type", 4 }, { "Tabl", 8 }, { "Word", 0 }, { "WAtr", 12 }, { "Numb", 8 }, { "Bull", 4 } };
    std::vector<StoredBlock> blocks;
    ListBlocks(whole, 0, whole.size(), blocks);
    int damaged = 0;
    int named = 0;
    for (const StoredBlock& block : blocks) {
        const auto field = std::find_if(std::begin(fields), std::end(fields),
            [&](const auto& f) { return whole.compare(block.offset, 4, f.id) == 0; });
        if (block.isList || field == std::end(fields))
            continue;
        const size_t start = block.offset + 8;
        for (size_t at = start; at < start + (field->bytes ? field->bytes : block.size); ++at) {
            for (const uint8_t to : DamagedBytes(static_cast<uint8_t>(whole[at]))) {
                SCOPED_TRACE(std::string(field->id) + " byte " + std::to_string(at - start) + " set to "
                    + std::to_string(to));
                std::string bytes = whole;
                bytes[at] = static_cast<char>(to);
                ++damaged;
                testhost::Flow read;
                if (!ReadDamaged(bytes, read)) {
                    ++named;
                    continue;
                }
                ASSERT_EQ(testhost::WriteDocument(Posix("again.wdc"), read), 1);
                const std::string again = ReadText("again.wdc");
                EXPECT_TRUE(again == whole || again == bytes) << "reads as another document, status 0";
            }
        }
    }
    EXPECT_GT(damaged, 300);
    EXPECT_GT(named, damaged * 3 / 4);
}

// Every byte of the table's piece damaged: each read, whole or cut at its damage, is laid out and
// drawn in well under a second of processor time, however large a size the damage stored. (A
// border of 16,711,680 pixels took 12 s.)
TEST_F(DamagedDocuments, EveryDamagedByteOfATableOpensLaysOutAndDrawsWithinASecond)
{
    const std::string whole = WriteSample(BuildSample);
    ASSERT_FALSE(whole.empty());
    size_t table = whole.find("TLST");
    while (table != std::string::npos && whole.compare(table + 12, 4, "NLST") != 0)
        table = whole.find("TLST", table + 1);
    ASSERT_NE(table, std::string::npos);
    // The piece's list around the table's.
    const size_t piece = whole.rfind("PIEC", table) - 8;
    const size_t end
        = piece + 8 + kernel::LoadLE<uint32_t>(reinterpret_cast<const uint8_t*>(whole.data()) + piece + 4);
    for (size_t at = piece; at < end; ++at) {
        for (const uint8_t to : DamagedBytes(static_cast<uint8_t>(whole[at]))) {
            SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(to));
            std::string bytes = whole;
            bytes[at] = static_cast<char>(to);
            const std::clock_t start = std::clock();
            testhost::Flow read;
            ReadDamaged(bytes, read);
            LayOutAndDraw(read);
            EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC);
        }
    }
}

} // namespace
