// The record behind a BIO_HANDLE: the open file and the stack of levels, with the header reading
// and size fixing that the walking and writing functions share.
#pragma once

#include "BlockFile.h"

#include <chunkio32/chunkio32.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace chunkio {

constexpr DWORD MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<BYTE>(a) | static_cast<BYTE>(b) << 8 | static_cast<BYTE>(c) << 16
        | static_cast<DWORD>(static_cast<BYTE>(d)) << 24;
}

constexpr DWORD kRiffId = MakeFourCC('R', 'I', 'F', 'F');
constexpr DWORD kListId = MakeFourCC('L', 'I', 'S', 'T');
constexpr DWORD kHeaderSize = 8; // id and size
constexpr DWORD kTypeSize = 4; // a container's type, counted in its size
constexpr DWORD kFlagWritten = 0x1; // created through this handle: its size is kept up to date
// The level left by a failed enter or find. It reads as an empty block and never reaches the
// file: next finds no sibling and the writing functions refuse, so a caller that misses the exit
// cannot write over the start of the file.
constexpr DWORD kFlagVacant = 0x2;

struct BlockRecord {
    DWORD id = 0; // "RIFF", "LIST" or the plain block's id
    DWORD size = 0; // content bytes as last known, without the pad byte
    DWORD type = 0; // a container's type; 0 for a plain block
    uint64_t dataOffset = 0; // the content; for a container its type field
    DWORD flags = 0;

    bool IsContainer() const { return id == kRiffId || id == kListId; }
    bool IsVacant() const { return flags & kFlagVacant; }
    // First child or first data byte.
    uint64_t DataStart() const { return dataOffset + (IsContainer() ? kTypeSize : 0); }
    // Past the pad byte of an odd size.
    uint64_t End() const { return dataOffset + size + (size & 1); }
    // What enter, next and find report for the block: its type for a container, else its id.
    DWORD Name() const { return IsContainer() ? type : id; }
    DWORD Result() const { return id == kRiffId ? BIO_RIFF : id == kListId ? BIO_LIST : BIO_DATA; }
};

enum class HeaderForm { Plain, Container };

class BlockHandle {
public:
    explicit BlockHandle(std::unique_ptr<BlockFile> file)
        : m_file(std::move(file))
    {
    }

    static BlockHandle* From(BIO_HANDLE hBIO) { return static_cast<BlockHandle*>(hBIO); }

    BlockFile& File() { return *m_file; }
    std::vector<BlockRecord>& Levels() { return m_levels; }
    size_t Depth() const { return m_levels.size(); }
    BlockRecord& Current() { return m_levels.back(); }

    // The file's length, or nothing when it cannot be learnt (reported as a failed seek).
    std::optional<uint64_t> FileLength() { return m_file->Length(); }

    // Reads the header at offset into record, which is left as it was on failure. A child must
    // lie wholly before limit (the end of its parent, or of the file at the top): a stated size
    // that runs past it is corrupt.
    // 0, MMIOERR_CANNOTSEEK, MMIOERR_CHUNKNOTFOUND (no whole header) or MMIOERR_INVALIDFILE.
    DWORD ReadHeader(uint64_t offset, uint64_t limit, BlockRecord& record);

    // The multimedia ascend: a written block's size becomes the position minus its data offset,
    // a zero pad byte follows an odd size and the size field is rewritten when it changed; the
    // position is then past the pad. A block read from the file is left as it is. The record
    // takes the new size only when all of that worked.
    DWORD FixSize(BlockRecord& record);

    // Writes the block's header at the position: id and size, and the type for a container. The
    // form is the caller's, as the block is being made: a plain block whose id happens to be
    // "RIFF" or "LIST" has no type field.
    bool WriteHeader(const BlockRecord& block, HeaderForm form);

private:
    std::unique_ptr<BlockFile> m_file;
    std::vector<BlockRecord> m_levels;
};

// Every corrupt field of a document goes through here and on to the platform's corruption report;
// it answers MMIOERR_INVALIDFILE. The file and line default to the call site.
DWORD Corrupt(const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE());

} // namespace chunkio
