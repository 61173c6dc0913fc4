// riffdump FILE: prints the block tree of a block file, one line per block, indented two spaces
// per depth: the id (for a RIFF or LIST container followed by its type), the size and the data
// offset (for a container, the offset of its type field). Walks with enter, next and exit.
#include <chunkio32/chunkio32.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool IsBlock(DWORD result)
{
    return result == BIO_RIFF || result == BIO_LIST || result == BIO_DATA;
}

// The codes that end a level of a sound file: no further block, or nothing to enter.
bool IsEndOfLevel(DWORD result)
{
    return result >= BIO_ERR_NOBLOCK && result <= BIO_ERR_EMPTYBLOCK;
}

// Printable characters as they are, anything else as \xNN, so that a hostile id cannot reach
// the terminal.
std::string FourCC(DWORD code)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        unsigned char c = static_cast<unsigned char>(code >> (8 * i));
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return text;
}

// Where the walk stands at one depth: the header of the current block and its end.
struct Position {
    uint64_t header = 0;
    uint64_t end = 0;
};

// Walks the whole file; 0, or the code that stopped the walk.
DWORD Dump(BIO_HANDLE file, uint64_t& failedAt)
{
    std::vector<Position> levels;
    uint64_t firstChild = 0; // where the next enter finds its first block
    DWORD id = 0, size = 0;
    DWORD result = BIO_EnterIntoBlock(file, &id, &size);
    levels.push_back({ firstChild, firstChild });
    for (;;) {
        Position& here = levels.back();
        if (IsBlock(result)) {
            uint64_t dataOffset = here.header + 8;
            here.end = dataOffset + size + (size & 1);
            std::string indent(2 * (levels.size() - 1), ' ');
            std::string name = result == BIO_RIFF ? "RIFF " + FourCC(id)
                : result == BIO_LIST              ? "LIST " + FourCC(id)
                                                  : FourCC(id);
            std::printf("%s%s size %u offset %llu\n", indent.c_str(), name.c_str(),
                static_cast<unsigned>(size), static_cast<unsigned long long>(dataOffset));
            if (result != BIO_DATA) {
                result = BIO_EnterIntoBlock(file, &id, &size);
                levels.push_back({ dataOffset + 4, dataOffset + 4 });
                continue;
            }
            here.header = here.end;
            result = BIO_NextBlock(file, &id, &size);
            continue;
        }
        if (!IsEndOfLevel(result)) {
            failedAt = here.header;
            return result;
        }
        BIO_ExitFromBlock(file);
        levels.pop_back();
        if (levels.empty())
            return 0;
        levels.back().header = levels.back().end;
        result = BIO_NextBlock(file, &id, &size);
    }
}

const char* CodeName(DWORD code)
{
    switch (code) {
    case MMIOERR_CANNOTSEEK:
        return "cannot seek";
    case MMIOERR_CANNOTREAD:
        return "cannot read";
    case MMIOERR_CHUNKNOTFOUND:
        return "truncated block header";
    case MMIOERR_INVALIDFILE:
        return "block runs past its parent or the file";
    case MMIOERR_OUTOFMEMORY:
        return "out of memory";
    default:
        return "error";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: riffdump FILE\n");
        return 2;
    }
    BIO_HANDLE file = BIO_OpenFile(argv[1], MMIO_READ | MMIO_DENYWRITE);
    if (!file) {
        std::fprintf(stderr, "riffdump: cannot open %s\n", argv[1]);
        return 1;
    }
    uint64_t failedAt = 0;
    DWORD result = Dump(file, failedAt);
    BIO_CloseFile(file);
    if (result) {
        std::fprintf(stderr, "riffdump: %s: %s at offset %llu (code %u)\n", argv[1], CodeName(result),
            static_cast<unsigned long long>(failedAt), static_cast<unsigned>(result));
        return 1;
    }
    return 0;
}
