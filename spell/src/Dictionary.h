// One open dictionary file: its 86-byte header, its 3-byte nodes and the file handle.
#pragma once

#include <win32/Kernel.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace spell {

constexpr int kHeaderSize = 86;
constexpr int kNodeSize = 3;
constexpr DWORD kNodeBase = kHeaderSize - kNodeSize; // file offset of node 0, so node n is at 83 + 3n
constexpr uint16_t kFreeChild = 65000; // child value of a free node
constexpr int kNodeLimit = 64000; // L plus a new word's length stays below it
constexpr int kMaxWord = 31; // every word fits a 32-byte buffer
constexpr int kMaxGroup = 64; // a group holds each of the 64 codes at most once
constexpr uint8_t kCodeMask = 0x3F;
constexpr uint8_t kLastInGroup = 0x40;
constexpr uint8_t kWordEnd = 0x80;
constexpr uint8_t kTitleMark = 0x1A;

struct DictNode {
    uint16_t child = 0;
    uint8_t letter = 0; // code in bits 0-5, kLastInGroup, kWordEnd

    uint8_t Code() const { return letter & kCodeMask; }
    bool IsLast() const { return letter & kLastInGroup; }
    bool EndsWord() const { return letter & kWordEnd; }
    bool IsFree() const { return child == kFreeChild; }
    bool operator==(const DictNode&) const = default;
};

struct DictHeader {
    std::array<uint8_t, 68> title {}; // bytes 0-67: title text, its NUL and reserved zeros
    uint8_t mark = kTitleMark;
    int32_t last = 1; // L, the last used node
    int32_t allocated = 0; // allocated node count
    int32_t words = 1;
    uint8_t optimized = 0;
    int32_t headerOffset = 0; // where the header is rewritten; always written as 0

    static DictHeader Parse(std::span<const uint8_t, kHeaderSize> bytes);
    std::array<uint8_t, kHeaderSize> Serialize() const;
};

// A context of the open list. Main dictionaries are cached and read-only, user dictionaries
// writable and never cached.
struct Dictionary {
    DictHeader header;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string name;
    bool open = false;
    bool cached = false;
    uint64_t serial = 0; // identifies this opening for the node cache
    // Some group may be the child of several nodes (the file was optimised): adds copy the
    // groups on their path instead of writing into groups other words share.
    bool mayShare = false;
    // Made in this process and filled only by bulk adds in ascending order so far, so bulk mode's
    // partial link fixing is still sound.
    bool bulkClean = false;
    std::string lastBulkWord;

    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary();

    int32_t Last() const { return header.last; }
    // A child link that leads somewhere: not 0, not free, and inside 1..L.
    bool LinkValid(uint16_t child) const { return child != 0 && child != kFreeChild && child <= header.last; }

    // Node n read straight from the file; a failed seek or short read gives a free node.
    DictNode ReadFileNode(int32_t n) const;
    bool WriteNode(int32_t n, DictNode node) const;
    // Whole runs of nodes for the shifts and scans; false on a failed seek, read or write.
    bool ReadNodes(int32_t first, std::span<uint8_t> bytes) const;
    bool WriteNodes(int32_t first, std::span<const uint8_t> bytes) const;
    bool WriteHeader() const; // at file offset 0 whatever the header's offset field says
    // How many nodes a walk may read before the file counts as damaged (a loop): generous for
    // every path of a sound file, and bounded by the nodes the file really holds, not by L.
    int64_t WalkBudget() const;
    void Close();
};

// What a node that cannot be read stands for: free, ending its group, ending no word.
constexpr DictNode kUnreadableNode { kFreeChild, kLastInGroup };

inline DictNode DecodeNode(const uint8_t* p)
{
    return DictNode { static_cast<uint16_t>(p[0] | (p[1] << 8)), p[2] };
}

inline void EncodeNode(DictNode node, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(node.child);
    p[1] = static_cast<uint8_t>(node.child >> 8);
    p[2] = node.letter;
}

bool SeekTo(HANDLE file, DWORD offset);
// Reads exactly bytes.size() bytes at offset; false on any failure or short read.
bool ReadAt(HANDLE file, DWORD offset, std::span<uint8_t> bytes);
bool WriteAt(HANDLE file, DWORD offset, std::span<const uint8_t> bytes);

} // namespace spell
