// Stored documents with every field that says how many, how large, which kind or which level set to
// 0, 1, one up, one down, 0xFF and 0x7FFFFFFF, and every block's size one off: a read either names
// the damage (nothing is written from it), or holds the very document, or one of its own that it
// saves as stored; what is saved from a read that only named blocks it passed over reads whole.
#include "BlockSweep.h"
#include "DamagedDocument.h"

#include <jvword32/DTable.h>

#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

testhost::Flow& AsFlow(DWord* flow)
{
    return *static_cast<testhost::Flow*>(flow);
}

// A table of rows x columns in a paragraph of its own at the end of `flow`, each cell holding its
// row and column.
testhost::Table& AddTable(testhost::Flow& flow, int rows, int columns)
{
    auto* table = static_cast<testhost::Table*>(flow.NewPiece(PIECE_TABLE, nullptr, 0));
    table->Fill(rows, columns);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c)
            AsFlow(table->GetCell(r, c)).AddParagraph((std::to_string(r) + "," + std::to_string(c)).c_str());
    }
    flow.AddParagraph();
    flow.Append(table);
    return *table;
}

// A numbered and a bulleted paragraph, a table captioned above and one captioned below.
void BuildCaptionsAndLists(testhost::Flow& flow)
{
    std::string numeral = "1.";
    flow.AddParagraph("Numbered")->ImportNumber(16, 0, numeral.data());
    flow.AddParagraph("Bulleted")->ImportBullet(16, 0, nullptr);
    AsFlow(AddTable(flow, 1, 2).AddCaption(DTable::kCaptionAbove)).AddParagraph("Above");
    AsFlow(AddTable(flow, 2, 1).AddCaption(18)).AddParagraph("Below");
    flow.AddParagraph("After");
}

// A table whose cells span columns and rows, and a table nested in a cell of another.
void BuildMergedAndNested(testhost::Flow& flow)
{
    flow.AddParagraph("Merged");
    testhost::Table& merged = AddTable(flow, 3, 3);
    merged.Span(1, 1, 1, 0);
    merged.Span(2, 3, 0, 1);
    testhost::Table& outer = AddTable(flow, 1, 2);
    AddTable(AsFlow(outer.GetCell(1, 2)), 2, 1);
    flow.AddParagraph("After");
}

// Every block the documents store, and which of a plain block's 32-bit words say how many, how
// large, which kind or which level (colours, texts and pictures are not swept).
constexpr int kEveryWord = -1;
const struct KnownBlock {
    const char* id; // a list's type
    bool list;
    std::vector<int> fields;
} kKnownBlocks[] = {
    { "WDOC", true, {} },
    { "FLOW", true, {} },
    { "PIEC", true, {} },
    { "PLST", true, {} },
    { "TLST", true, {} },
    { "NLST", true, {} },
    { "CelC", true, {} },
    { "LisC", true, {} },
    { "Cell", true, {} },
    { "SAtr", false, { 0, 1, 2, 3 } }, // alignment flags, header flag, spans
    { "Type", false, { 0 } },
    { "BAtr", false, { 0, 1 } }, // protection bits, slot mode
    { "Algn", false, { 0 } },
    { "Levl", false, { 0 } },
    { "Size", false, { 0, 1 } },
    { "WAtr", false, { 0, 1, 2 } },
    { "Tabl", false, { 0, 1, 2, 3 } },
    { "Capt", false, { 0 } },
    { "CAlg", false, { 0 } },
    { "Word", false, { kEveryWord } },
    { "Dimt", false, { 0, 1 } },
    { "CWid", false, { kEveryWord } },
    { "RHei", false, { kEveryWord } },
    // A run's italic, underline and strike-out and its pitch and family are flags, any non-zero on.
    { "TStr", false, {} },
    { "Font", false, { 0, 1 } },
    { "Face", false, {} },
    { "Colr", false, {} },
    { "Deco", false, {} },
    { "Chst", false, { 0 } },
    { "PAtr", false, { 0, 1, 2, 3, 4, 5, 6, 7 } }, // alignment, section, indents and spacing, level
    { "Frst", false, { 0 } },
    { "Bull", false, { 0, 1 } },
    { "BulF", false, { 0, 1 } },
    { "Numb", false, { 0, 1, 2, 3 } },
    { "NumF", false, { 0, 1 } },
};

// The document `bytes` hold as its writer writes it: pad bytes 0, and no "SAtr" of zeros (a flow
// without special attributes stores none), each container's size fitted.
std::string AsWritten(const std::string& bytes, size_t start, size_t end)
{
    std::string written;
    while (start + 8 <= end) {
        const std::string id = bytes.substr(start, 4);
        const uint32_t size
            = kernel::LoadLE<uint32_t>(reinterpret_cast<const uint8_t*>(bytes.data()) + start + 4);
        std::string content = bytes.substr(start + 8, size);
        if (id == "RIFF" || id == "LIST")
            content = content.substr(0, 4) + AsWritten(bytes, start + 12, start + 8 + size);
        if (id != "SAtr" || content != std::string(16, '\0')) {
            std::string header = id + std::string(4, '\0');
            kernel::StoreLE<uint32_t>(
                reinterpret_cast<uint8_t*>(header.data()) + 4, static_cast<uint32_t>(content.size()));
            written += header + content + std::string(content.size() & 1, '\0');
        }
        start += 8 + size + (size & 1);
    }
    return written;
}

// Each swept field of every block set to each swept value, then every block's size one off.
std::vector<tooltest::DamagedCopy> SweptCopies(const std::string& whole)
{
    std::vector<tooltest::sweep::Block> blocks;
    tooltest::sweep::Walk(whole, 0, whole.size(), blocks);
    std::vector<tooltest::DamagedCopy> copies;
    for (const tooltest::sweep::Block& block : blocks) {
        const std::string at = block.name + " at " + std::to_string(block.header);
        const auto known = std::find_if(std::begin(kKnownBlocks), std::end(kKnownBlocks),
            [&](const KnownBlock& k) { return block.name == k.id && block.list == k.list; });
        if (known == std::end(kKnownBlocks)) {
            ADD_FAILURE() << "the sweep does not know the block " << at;
            continue;
        }
        std::vector<size_t> words;
        for (const int field : known->fields) {
            for (int word = field == kEveryWord ? 0 : field;
                 word < (field == kEveryWord ? static_cast<int>(block.size / 4) : field + 1); ++word)
                words.push_back(static_cast<size_t>(word));
        }
        for (const size_t word : words) {
            const size_t offset = block.header + 8 + 4 * word;
            const uint32_t stored
                = kernel::LoadLE<uint32_t>(reinterpret_cast<const uint8_t*>(whole.data()) + offset);
            for (const uint32_t to : testkit::SweptValues(stored)) {
                std::string bytes = whole;
                kernel::StoreLE<uint32_t>(reinterpret_cast<uint8_t*>(bytes.data()) + offset, to);
                copies.push_back(
                    { at + " word " + std::to_string(word) + " set to " + std::to_string(to), bytes });
            }
        }
    }
    for (tooltest::DamagedCopy& copy : tooltest::SizesOneOff(whole))
        copies.push_back(std::move(copy));
    return copies;
}

TEST_F(DamagedDocuments, EverySweptFieldAndSizeOneOffIsNamedOrReadsAsStored)
{
    for (void (*build)(testhost::Flow&) : { BuildCaptionsAndLists, BuildMergedAndNested }) {
        const std::string whole = WriteSample(build);
        ASSERT_FALSE(whole.empty());
        int named = 0;
        const std::vector<tooltest::DamagedCopy> copies = SweptCopies(whole);
        for (const tooltest::DamagedCopy& copy : copies) {
            SCOPED_TRACE(copy.what);
            testhost::Flow read;
            if (!ReadDamaged(copy.bytes, read)) {
                ++named;
                continue;
            }
            ASSERT_EQ(testhost::WriteDocument(Posix("again.wdc"), read), 1);
            const std::string again = ReadText("again.wdc");
            if (read.LastRead().passedOver.empty()) {
                EXPECT_TRUE(again == whole || again == AsWritten(copy.bytes, 0, copy.bytes.size()))
                    << "reads as another document, status 0";
                continue;
            }
            // Named, and written without what was passed over: what is written reads whole.
            ++named;
            testhost::Flow reread;
            ASSERT_TRUE(ReadDamaged(again, reread)) << "what is written from it is damaged";
            ASSERT_EQ(testhost::WriteDocument(Posix("again.wdc"), reread), 1);
            EXPECT_TRUE(ReadText("again.wdc") == again) << "what is written from it reads otherwise";
        }
        EXPECT_GT(copies.size(), 1000u);
        EXPECT_GT(named, 0);
    }
}

} // namespace
