// Reads arbitrary bytes as the blocks inside a table's group "TLST" (counts, caption, cell
// matrix, cell groups with their spans, sizes and lists). A table read and saved is read again and
// saved again: both saves must be the same bytes, since what was read is a whole table.
#include <wordhost/WordHost.h>

#include <chunkio32/DRIFF.h>

#include <FuzzInput.h>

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

int OpenTable(const std::string& path, DTable& table)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return 0;
    DRIFF riff { 0, file };
    DWORD size = 0;
    int result = 0;
    if (riff.FindBlock("TEST", &size) == BIO_RIFF)
        result = table.Open(riff);
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return result;
}

bool SaveTable(const std::string& path, DTable& table)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
    if (!file)
        return false;
    DRIFF riff { 0, file };
    bool ok = riff.OpenNewBlock("TEST", MMIO_CREATERIFF) == 0;
    if (ok) {
        ok = table.Save(riff, 0) != 0;
        ok = riff.CloseBlock() == 0 && ok;
    }
    return BIO_CloseFile(file) == 0 && ok;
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
