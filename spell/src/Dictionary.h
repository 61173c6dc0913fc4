// One open dictionary file: its 86-byte header, its 3-byte nodes and the file handle.
#pragma once

#include <pravane/kernel/ByteOrder.h>
#include <win32/Kernel.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
constexpr size_t kMaxName = 260; // file names longer than this are refused
// No link reaches past node 65535, so no sound file is longer than this.
constexpr uint64_t kMaxFileSize = kHeaderSize + uint64_t { kNodeSize } * 0xFFFF;

struct DictNode {
    uint16_t child = 0;
    uint8_t letter = 0; // code in bits 0-5, kLastInGroup, kWordEnd

    uint8_t Code() const { return letter & kCodeMask; }
    bool IsLast() const { return letter & kLastInGroup; }
    bool EndsWord() const { return letter & kWordEnd; }
    bool IsFree() const { return child == kFreeChild; }
    bool operator==(const DictNode&) const = default;
};

// What a node that cannot be read stands for: free, ending its group, ending no word.
constexpr DictNode kUnreadableNode { kFreeChild, kLastInGroup };

inline DictNode DecodeNode(const uint8_t* p)
{
    return DictNode { kernel::LoadLE<uint16_t>(p), p[2] };
}

inline void EncodeNode(DictNode node, uint8_t* p)
{
    kernel::StoreLE(p, node.child);
    p[2] = node.letter;
}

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
    // True when a file of fileSize bytes holds every node in use, 1..L, and L is a node a link
    // can reach. A file cut short would report every word in its lost part as misspelt.
    bool FitsFileSize(uint64_t fileSize) const;
};

// A context of the open list. Main dictionaries are cached and read-only, user dictionaries
// writable and never cached.
struct Dictionary {
    DictHeader header;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string name;
    bool open = false;
    bool cached = false;
    // Nodes 1..L while the cache is on, 3 bytes each; empty otherwise.
    std::vector<uint8_t> held;
    // Some group may be the child of several nodes (the file was optimised): adds copy the
    // groups on their path instead of writing into groups other words share.
    bool mayShare = false;

    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary();

    int32_t Last() const { return header.last; }
    // A child link that leads somewhere: not 0, not free, and inside 1..L.
    bool LinkValid(uint16_t child) const { return child != 0 && child != kFreeChild && child <= header.last; }

    // Node n from memory when the dictionary is held, else from the file; a failed seek or
    // short read gives a node that matches nothing.
    DictNode ReadNode(int32_t n) const
    {
        if (held.empty())
            return ReadFileNode(n);
        if (n < 1 || n > Last())
            return kUnreadableNode;
        return DecodeNode(&held[static_cast<size_t>(n - 1) * kNodeSize]);
    }
    DictNode ReadFileNode(int32_t n) const;
    // A run of nodes for the scans; false on a failed seek or read.
    bool ReadNodes(int32_t first, std::span<uint8_t> bytes) const;
    // The whole file, header included; false on a failed read or a file no sound dictionary
    // could be (longer than kMaxFileSize).
    bool ReadWhole(std::vector<uint8_t>& bytes) const;
    // Reads nodes 1..L into memory for the cache; false (and nothing held) on a failed read.
    bool Hold();
    // Takes the header and, when held, the nodes of a file that has just replaced this one.
    void Replaced(const DictHeader& newHeader, std::span<const uint8_t> fileBytes);
    // How many nodes a walk may read before the file counts as damaged (a loop): generous for
    // every path of a sound file, and bounded by the nodes the file really holds, not by L.
    int64_t WalkBudget() const;
    void Close();
};

bool SeekTo(HANDLE file, DWORD offset);
// Reads exactly bytes.size() bytes at offset; false on any failure or short read.
bool ReadAt(HANDLE file, DWORD offset, std::span<uint8_t> bytes);
bool WriteAt(HANDLE file, DWORD offset, std::span<const uint8_t> bytes);
// The header of a file that starts with bytes and is fileSize bytes long; nothing (and the damage
// reported) when it has no dictionary header or disagrees with it.
std::optional<DictHeader> ParseFileHeader(std::span<const uint8_t> bytes, uint64_t fileSize);
// True when the nodes in use, 1..L (all of `nodes`), keep inside them: every child link is none,
// free or a node up to L, and node L ends its group. A last node one down, or a link past it,
// would lose the words beyond it without a word; every writer appends whole groups and counts
// them in L. False (damage reported) otherwise.
bool NodesKeepInside(std::span<const uint8_t> nodes);

// How many nodes a walk over a trie of `last` nodes, `held` of which the file really holds, may
// read before it counts as a loop: generous for every path of a sound file.
inline int64_t WalkBudgetFor(int32_t last, int64_t held)
{
    return 64 * (std::min<int64_t>(std::max(last, 0), held) + 64);
}

// Closes a file handle. A close that failed but left the handle open is tried once more, so a
// passing fault does not keep the file locked for the rest of the process.
void ReleaseHandle(HANDLE file);

// Calls visit(n, node) for each node of the group that starts at first, in stored order, up to
// the node that ends the group; read(n) gives node n. A group that runs past 64 nodes or past
// last, or reaches a free or unreadable node, is damage: the visit stops there. visit returns
// false to stop early.
template <class Read, class Visit>
void ForEachInGroup(Read&& read, int32_t last, int32_t first, Visit&& visit)
{
    for (int32_t n = first, seen = 0; n <= last && seen < kMaxGroup; ++n, ++seen) {
        const DictNode node = read(n);
        if (node.IsFree() || !visit(n, node) || node.IsLast())
            return;
    }
}

template <class Visit>
void ForEachInGroup(const Dictionary& dict, int32_t first, Visit&& visit)
{
    ForEachInGroup([&](int32_t n) { return dict.ReadNode(n); }, dict.Last(), first, visit);
}

} // namespace spell
