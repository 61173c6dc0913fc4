// Damaged copies of a block document for the tools' damage sweeps: every block's size moved by a
// few bytes, and every list's "LIST" id and its type flipped. A move that keeps the padded size,
// or that ends the block exactly on a later block's edge, gives a file no reader can tell from a
// whole one, and is left out. And every byte of every block's id and list's type changed as one
// damaged byte changes it. And the values a swept field is set to, and every block's size one off.
#pragma once

#include <testkit/SweptValues.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tooltest {

struct DamagedCopy {
    std::string what; // "LIST FLD  at 168 +3", "LIST id of FLD  at 168 flipped"
    std::string bytes;
};

namespace sweep {

struct Block {
    size_t header;
    uint32_t size;
    bool list;
    std::string name; // a list's type, a plain block's id
};

inline void Walk(const std::string& bytes, size_t start, size_t end, std::vector<Block>& blocks)
{
    for (size_t pos = start; pos + 8 <= end;) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        const std::string id = bytes.substr(pos, 4);
        const bool list = id == "RIFF" || id == "LIST";
        if (pos + 8 + uint64_t { size } > end || (list && size < 4))
            return; // the documents swept are whole
        blocks.push_back({ pos, size, list, list ? bytes.substr(pos + 8, 4) : id });
        if (list)
            Walk(bytes, pos + 12, pos + 8 + size, blocks);
        pos += 8 + size + (size & 1);
    }
}

} // namespace sweep

inline std::vector<DamagedCopy> DamagedCopies(const std::string& bytes)
{
    std::vector<sweep::Block> blocks;
    sweep::Walk(bytes, 0, bytes.size(), blocks);
    std::set<size_t> edges;
    for (const sweep::Block& block : blocks) {
        edges.insert(block.header);
        edges.insert(block.header + 8 + block.size + (block.size & 1));
    }
    std::vector<DamagedCopy> copies;
    for (const sweep::Block& block : blocks) {
        const std::string label
            = (block.list ? "LIST " : "") + block.name + " at " + std::to_string(block.header);
        const size_t end = block.header + 8 + block.size + (block.size & 1);
        for (const int move : { 3, 9, 27, 37, 67, -3 }) {
            if (move < 0 && block.size < static_cast<uint32_t>(-move))
                continue;
            const uint32_t size = block.size + static_cast<uint32_t>(move);
            const size_t movedEnd = block.header + 8 + size + (size & 1);
            if (movedEnd == end || (movedEnd > end && edges.count(movedEnd)))
                continue;
            std::string damaged = bytes;
            std::memcpy(damaged.data() + block.header + 4, &size, 4);
            copies.push_back({ label + (move > 0 ? " +" : " ") + std::to_string(move), damaged });
        }
        if (block.list && bytes.compare(block.header, 4, "LIST") == 0) {
            std::string damaged = bytes;
            damaged[block.header + 3] ^= 0x20;
            copies.push_back({ "LIST id of " + label + " flipped", damaged });
            damaged = bytes;
            damaged[block.header + 11] ^= 0x20;
            copies.push_back({ "type of " + label + " flipped", damaged });
        }
    }
    return copies;
}

// Each byte of each plain block's id and each list's type set to 0xFF and to 0, one up, and with
// its case changed (a letter's): ids become unknown ones, neighbours' ids and no ids at all. Only
// the blocks whose headers stand from `from` to before `to`, when they are given.
inline std::vector<DamagedCopy> FlippedIds(
    const std::string& bytes, size_t from = 0, size_t to = std::string::npos)
{
    std::vector<sweep::Block> blocks;
    sweep::Walk(bytes, 0, bytes.size(), blocks);
    std::vector<DamagedCopy> copies;
    for (const sweep::Block& block : blocks) {
        if (bytes.compare(block.header, 4, "RIFF") == 0 || block.header < from || block.header >= to)
            continue;
        const size_t id = block.list ? block.header + 8 : block.header;
        for (size_t at = id; at < id + 4; ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            std::vector<unsigned char> changes { 0xFF, 0x00, static_cast<unsigned char>(byte + 1) };
            if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z')
                changes.push_back(byte ^ 0x20);
            for (const unsigned char change : changes) {
                if (change == byte)
                    continue;
                std::string damaged = bytes;
                damaged[at] = static_cast<char>(change);
                copies.push_back({ block.name + " at " + std::to_string(block.header) + ": byte "
                        + std::to_string(at - id) + " set to " + std::to_string(change),
                    damaged });
            }
        }
    }
    return copies;
}

// A stored number a format's reader checks: the little-endian word of `width` bytes at `offset`
// in every plain block of the id `block`. `meaningful` says which values the format gives a
// meaning (read as stored, not named); none when it is not given.
struct CheckedField {
    const char* block;
    size_t offset = 0;
    size_t width = 4; // 1, 2 or 4
    std::function<bool(int64_t)> meaningful = {};
};

// One copy for each checked field of each block set to 0, 1, one up, one down, 0xFF and
// 0x7FFFFFFF (cut to its width), leaving out the value it holds. `meaningful` is true of the
// copies whose value the field gives a meaning.
struct SetFieldCopy : DamagedCopy {
    bool meaningful = false;
};
inline std::vector<SetFieldCopy> SetFields(const std::string& bytes, const std::vector<CheckedField>& fields)
{
    std::vector<sweep::Block> blocks;
    sweep::Walk(bytes, 0, bytes.size(), blocks);
    std::vector<SetFieldCopy> copies;
    for (const sweep::Block& block : blocks)
        for (const CheckedField& field : fields) {
            if (block.list || block.name != field.block || field.offset + field.width > block.size)
                continue;
            const size_t at = block.header + 8 + field.offset;
            uint32_t held = 0;
            std::memcpy(&held, bytes.data() + at, field.width);
            for (const uint32_t value : testkit::SweptValuesOfWidth(held, field.width)) {
                SetFieldCopy copy;
                copy.bytes = bytes;
                std::memcpy(copy.bytes.data() + at, &value, field.width);
                // A value read as signed, as the readers take their numbers.
                const int64_t number = field.width == 4 ? static_cast<int32_t>(value)
                    : field.width == 2                  ? static_cast<int16_t>(value)
                                                        : static_cast<int64_t>(value);
                copy.what = block.name + " at " + std::to_string(block.header) + ": +"
                    + std::to_string(field.offset) + " set to " + std::to_string(number);
                copy.meaningful = field.meaningful && field.meaningful(number);
                copies.push_back(std::move(copy));
            }
        }
    return copies;
}

// Every block's size one down and one up, lists' too (not the file's own "RIFF"), also where the
// padded size stays: a block of a fixed size one byte short, its pad byte after it, is such a move.
inline std::vector<DamagedCopy> SizesOneOff(const std::string& bytes)
{
    std::vector<sweep::Block> blocks;
    sweep::Walk(bytes, 0, bytes.size(), blocks);
    std::vector<DamagedCopy> copies;
    for (const sweep::Block& block : blocks) {
        if (block.header == 0)
            continue;
        for (const int move : { -1, 1 }) {
            if (move < 0 && block.size == 0)
                continue;
            std::string damaged = bytes;
            const uint32_t size = block.size + static_cast<uint32_t>(move);
            std::memcpy(damaged.data() + block.header + 4, &size, 4);
            copies.push_back({ (block.list ? "LIST " : "") + block.name + " at "
                    + std::to_string(block.header) + (move > 0 ? " +1" : " -1"),
                damaged });
        }
    }
    return copies;
}

// The ids of the document's plain blocks and the types of its lists that `known` lacks.
inline std::set<std::string> UnknownBlocks(const std::string& bytes, const std::set<std::string>& known)
{
    std::vector<sweep::Block> blocks;
    sweep::Walk(bytes, 0, bytes.size(), blocks);
    std::set<std::string> unknown;
    for (const sweep::Block& block : blocks)
        if (!known.count(block.name))
            unknown.insert(block.name);
    return unknown;
}

} // namespace tooltest
