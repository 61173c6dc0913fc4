// Reads arbitrary bytes as the blocks inside a table's group "TLST" (counts, caption, cell
// matrix, cell groups with their spans, sizes and lists). A table read and saved is read again and
// saved again: both saves must be the same bytes, since what was read is a whole table.
#include <wordhost/WordHost.h>

#include <FuzzInput.h>
#include <TestBlockDocument.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The blocks as the children of "TLST" in a document "TEST".
bool WriteTableFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    const auto listSize = static_cast<uint32_t>(4 + size);
    fuzz::AppendBlockHeader(file, "RIFF", 4 + 8 + listSize + (listSize & 1), "TEST");
    fuzz::AppendBlockHeader(file, "LIST", listSize, "TLST");
    file.insert(file.end(), data, data + size);
    if (listSize & 1)
        file.push_back(0);
    return fuzz::WriteWholeFile(path, file);
}

void OpenTable(const std::string& path, DTable& table)
{
    blockfuzz::ReadTestDocument(path, [&](DRIFF& riff) { table.Open(riff); });
}

bool SaveTable(const std::string& path, DTable& table)
{
    return blockfuzz::WriteTestDocument(path, [&](DRIFF& riff) { return table.Save(riff, 0) != 0; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzz::ScratchFolder folder("table-blocks");
    const std::string input = folder.File("in.riff");
    if (!WriteTableFile(input, data, size))
        return 0;
    wordhost::Flow owner;
    wordhost::Table table(&owner);
    OpenTable(input, table);
    const std::string first = folder.File("first.riff");
    const std::string second = folder.File("second.riff");
    // A cell may hold what its flow cannot store again (a text run read without its text); the
    // table's own blocks are what this target checks.
    if (!SaveTable(first, table))
        return 0;
    wordhost::Table again(&owner);
    OpenTable(first, again);
    if (!SaveTable(second, again) || fuzz::ReadWholeFile(first) != fuzz::ReadWholeFile(second))
        std::abort();
    return 0;
}
