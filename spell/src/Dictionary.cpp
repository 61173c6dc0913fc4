// Dictionary headers and nodes on disk: little-endian fields, reads and writes at offsets.
#include "Dictionary.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>

namespace spell {

namespace {

constexpr DWORD NodeOffset(int32_t n)
{
    return kNodeBase + kNodeSize * static_cast<DWORD>(n);
}

} // namespace

DictHeader DictHeader::Parse(std::span<const uint8_t, kHeaderSize> bytes)
{
    // The span holds every field, so no read can fall short.
    static_assert(kHeaderSize == std::tuple_size_v<decltype(DictHeader::title)> + 1 + 4 * 3 + 1 + 4);
    DictHeader h;
    std::copy_n(bytes.begin(), h.title.size(), h.title.begin());
    kernel::ByteReader in { std::span<const uint8_t>(bytes).subspan(h.title.size()) };
    in.ReadU8(h.mark);
    in.ReadS32LE(h.last);
    in.ReadS32LE(h.allocated);
    in.ReadS32LE(h.words);
    in.ReadU8(h.optimized);
    in.ReadS32LE(h.headerOffset);
    return h;
}

std::array<uint8_t, kHeaderSize> DictHeader::Serialize() const
{
    kernel::ByteWriter out;
    out.WriteBytes(title);
    out.WriteU8(mark);
    for (int32_t field : { last, allocated, words })
        out.WriteU32LE(static_cast<uint32_t>(field));
    out.WriteU8(optimized);
    out.WriteU32LE(static_cast<uint32_t>(headerOffset));
    std::array<uint8_t, kHeaderSize> bytes {};
    std::copy(out.Bytes().begin(), out.Bytes().end(), bytes.begin());
    return bytes;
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

bool NodesKeepInside(std::span<const uint8_t> nodes)
{
    const size_t last = nodes.size() / kNodeSize;
    for (size_t at = 0; at + kNodeSize <= nodes.size(); at += kNodeSize) {
        const DictNode node = DecodeNode(&nodes[at]);
        if (node.child != 0 && node.child != kFreeChild && node.child > last)
            return kernel::Corrupt("a link past the last node");
    }
    if (last == 0 || !DecodeNode(&nodes[nodes.size() - kNodeSize]).IsLast())
        return kernel::Corrupt("the last node's group runs past it");
    return true;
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
        return kernel::Corrupt("file larger than any dictionary");
    }
    bytes.resize(size);
    return ReadAt(file, 0, bytes);
}

bool Dictionary::Hold()
{
    // Without the memory the nodes are read from the file instead.
    return kernel::ExportBoundary(false, [&] {
        std::vector<uint8_t> nodes(static_cast<size_t>(std::clamp(Last(), 0, 0xFFFF)) * kNodeSize);
        if (nodes.empty() || !ReadNodes(1, nodes))
            return false;
        held = std::move(nodes);
        return true;
    });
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
