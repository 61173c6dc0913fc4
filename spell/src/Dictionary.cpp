// Dictionary headers and nodes on disk: little-endian fields, reads and writes at offsets.
#include "Dictionary.h"

#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <new>

namespace spell {

namespace {

int32_t GetI32(const uint8_t* p)
{
    return static_cast<int32_t>(
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutI32(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

constexpr DWORD NodeOffset(int32_t n)
{
    return kNodeBase + kNodeSize * static_cast<DWORD>(n);
}

} // namespace

DictHeader DictHeader::Parse(std::span<const uint8_t, kHeaderSize> b)
{
    DictHeader h;
    std::copy(b.begin(), b.begin() + 68, h.title.begin());
    h.mark = b[68];
    h.last = GetI32(&b[69]);
    h.allocated = GetI32(&b[73]);
    h.words = GetI32(&b[77]);
    h.optimized = b[81];
    h.headerOffset = GetI32(&b[82]);
    return h;
}

std::array<uint8_t, kHeaderSize> DictHeader::Serialize() const
{
    std::array<uint8_t, kHeaderSize> b {};
    std::copy(title.begin(), title.end(), b.begin());
    b[68] = mark;
    PutI32(&b[69], last);
    PutI32(&b[73], allocated);
    PutI32(&b[77], words);
    b[81] = optimized;
    PutI32(&b[82], headerOffset);
    return b;
}

bool DictHeader::FitsFileSize(uint64_t fileSize) const
{
    return last >= 1 && last <= 0xFFFF
        && fileSize >= kHeaderSize + uint64_t { kNodeSize } * static_cast<uint32_t>(last);
}

std::optional<DictHeader> ParseFileHeader(std::span<const uint8_t> bytes, uint64_t fileSize)
{
    if (bytes.size() < kHeaderSize || bytes[68] != kTitleMark)
        return kernel::Corrupt("no dictionary header");
    const DictHeader header = DictHeader::Parse(bytes.first<kHeaderSize>());
    if (!header.FitsFileSize(fileSize))
        return kernel::Corrupt("file size disagrees with the header");
    return header;
}

bool SeekTo(HANDLE file, DWORD offset)
{
    return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

bool ReadAt(HANDLE file, DWORD offset, std::span<uint8_t> bytes)
{
    DWORD got = 0;
    return SeekTo(file, offset)
        && ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)
        && got == bytes.size();
}

bool WriteAt(HANDLE file, DWORD offset, std::span<const uint8_t> bytes)
{
    DWORD put = 0;
    return SeekTo(file, offset)
        && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)
        && put == bytes.size();
}

void ReleaseHandle(HANDLE file)
{
    if (!CloseHandle(file) && GetLastError() != ERROR_INVALID_HANDLE)
        CloseHandle(file);
}

Dictionary::~Dictionary()
{
    Close();
}

DictNode Dictionary::ReadFileNode(int32_t n) const
{
    uint8_t b[kNodeSize];
    // A short read at the end of a truncated file counts as a failed seek.
    if (n < 1 || !ReadAt(file, NodeOffset(n), b))
        return kUnreadableNode;
    return DecodeNode(b);
}

bool Dictionary::ReadNodes(int32_t first, std::span<uint8_t> bytes) const
{
    return first >= 1 && ReadAt(file, NodeOffset(first), bytes);
}

bool Dictionary::ReadWhole(std::vector<uint8_t>& bytes) const
{
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE)
        return false;
    if (size > kMaxFileSize) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    bytes.resize(size);
    return ReadAt(file, 0, bytes);
}

bool Dictionary::Hold()
try {
    std::vector<uint8_t> nodes(static_cast<size_t>(std::clamp(Last(), 0, 0xFFFF)) * kNodeSize);
    if (nodes.empty() || !ReadNodes(1, nodes))
        return false;
    held = std::move(nodes);
    return true;
} catch (const std::bad_alloc&) {
    return false; // read from the file instead
}

void Dictionary::Replaced(const DictHeader& newHeader, std::span<const uint8_t> fileBytes)
{
    header = newHeader;
    if (!held.empty()) {
        const auto nodes = fileBytes.subspan(kHeaderSize, static_cast<size_t>(header.last) * kNodeSize);
        held.assign(nodes.begin(), nodes.end());
    }
}

int64_t Dictionary::WalkBudget() const
{
    const DWORD size = GetFileSize(file, nullptr);
    const int64_t held
        = size == INVALID_FILE_SIZE || size < kHeaderSize ? 0 : (size - kHeaderSize) / kNodeSize;
    return WalkBudgetFor(header.last, held);
}

void Dictionary::Close()
{
    if (open)
        ReleaseHandle(file);
    open = false;
    file = INVALID_HANDLE_VALUE;
    held.clear();
}

} // namespace spell
