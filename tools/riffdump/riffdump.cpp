// riffdump FILE: prints the block tree of a block file, one line per block, indented two spaces
// per depth up to a limit: the id (for a RIFF or LIST container followed by its type), the size and the data
// offset (for a container, the offset of its type field). Walks with enter, next and exit; a
// run of blocks of zeros ends the walk as damage.
#include <chunkio32/chunkio32.h>
#include <tools/BlockCodes.h>
#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/ShownBytes.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] = "usage: riffdump FILE\n"
                          "Prints the block tree of a block file, one line per block: its id (for a RIFF\n"
                          "or LIST container followed by its type), its size and the offset of its data.\n"
                          "Each level is indented by two spaces; past 32 levels lines keep that indent\n"
                          "and start with their level. A run of blocks of zeros ends the listing as\n"
                          "damage, with status 1.\n";

// A file nested a hundred thousand levels deep would otherwise print gigabytes of blanks.
constexpr size_t kMaxIndentedLevel = 32;

// Blocks of zeros, each an id and a size of naught, this many in a row are a stretch of zeros
// where blocks should be, not blocks: a file of zeros would otherwise print a line per 8 bytes.
constexpr int kMostZeroBlocks = 16;

bool IsBlock(DWORD result)
{
    return result == BIO_RIFF || result == BIO_LIST || result == BIO_DATA;
}

// The codes that end a level of a sound file: no further block, or nothing to enter.
bool IsEndOfLevel(DWORD result)
{
    return result >= BIO_ERR_NOBLOCK && result <= BIO_ERR_EMPTYBLOCK;
}

// An id's four bytes as messages show bytes, so that a hostile id cannot reach the terminal.
std::string FourCC(DWORD code)
{
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(code >> (8 * i));
    return tools::ShownBytes({ bytes, sizeof bytes });
}

std::string Indent(size_t level)
{
    if (level <= kMaxIndentedLevel)
        return std::string(2 * level, ' ');
    return std::string(2 * kMaxIndentedLevel, ' ') + "(level " + std::to_string(level) + ") ";
}

// Where the walk stands at one depth: the header of the current block and its end.
struct Position {
    uint64_t header = 0;
    uint64_t end = 0;
};

// How a walk ended: 0 at the end of the file, else the code that stopped it and where; or
// standard output failed.
struct WalkEnd {
    DWORD code = 0;
    uint64_t offset = 0;
    bool outputFailed = false;
    bool zeros = false; // a run of blocks of zeros starts at the offset
};

WalkEnd Dump(BIO_HANDLE file, tools::CommandLine& cli)
{
    std::vector<Position> levels;
    uint64_t firstChild = 0; // where the next enter finds its first block
    DWORD id = 0, size = 0;
    DWORD result = BIO_EnterIntoBlock(file, &id, &size);
    // A file with no block at all is no block file, though every level of one may be empty.
    if (result == BIO_ERR_EMPTYFILE || result == BIO_ERR_NOBLOCK)
        return { .code = BIO_ERR_EMPTYFILE };
    levels.push_back({ firstChild, firstChild });
    int zeroBlocks = 0;
    uint64_t zerosStart = 0;
    for (;;) {
        Position& here = levels.back();
        if (IsBlock(result)) {
            zeroBlocks = id == 0 && size == 0 ? zeroBlocks + 1 : 0;
            if (zeroBlocks == 1)
                zerosStart = here.header;
            if (zeroBlocks == kMostZeroBlocks)
                return { .offset = zerosStart, .zeros = true };
            uint64_t dataOffset = here.header + 8;
            here.end = dataOffset + size + (size & 1);
            std::string name = result == BIO_RIFF ? "RIFF " + FourCC(id)
                : result == BIO_LIST              ? "LIST " + FourCC(id)
                                                  : FourCC(id);
            if (!cli.Print("%s%s size %u offset %llu\n", Indent(levels.size() - 1).c_str(), name.c_str(),
                    static_cast<unsigned>(size), static_cast<unsigned long long>(dataOffset)))
                return { .outputFailed = true };
            if (result != BIO_DATA) {
                result = BIO_EnterIntoBlock(file, &id, &size);
                levels.push_back({ dataOffset + 4, dataOffset + 4 });
                continue;
            }
            here.header = here.end;
            result = BIO_NextBlock(file, &id, &size);
            continue;
        }
        if (!IsEndOfLevel(result))
            return { .code = result, .offset = here.header };
        BIO_ExitFromBlock(file);
        levels.pop_back();
        if (levels.empty())
            return {};
        levels.back().header = levels.back().end;
        result = BIO_NextBlock(file, &id, &size);
    }
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("riffdump", kUsage);
    if (auto status = cli.CheckOperands(argc, argv, 1))
        return *status;
    const std::string path = argv[1];
    if (std::string why = tools::WhyUnreadable(path); !why.empty())
        return cli.Fail(path + ": " + why);
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ | MMIO_DENYWRITE);
    if (!file)
        return cli.Fail("cannot open " + path + ": " + tools::LastErrorReason());
    const WalkEnd end = Dump(file, cli);
    BIO_CloseFile(file);
    if (end.outputFailed)
        return cli.Finish(1);
    if (end.zeros) {
        cli.Finish(1);
        return cli.Fail(path + ": damaged: a run of zeros at offset " + std::to_string(end.offset)
            + " where blocks should be");
    }
    if (end.code == BIO_ERR_EMPTYFILE) {
        cli.Finish(1);
        return cli.Fail(path + ": empty file: no block to show");
    }
    if (end.code) {
        cli.Finish(1);
        char where[64];
        std::snprintf(where, sizeof where, " at offset %llu", static_cast<unsigned long long>(end.offset));
        return cli.Fail(path + ": " + tools::BlockCodeName(end.code) + where);
    }
    return cli.Finish(0);
}
