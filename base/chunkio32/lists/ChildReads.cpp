// One pass over a container's children, handing each block a reader takes to its read.
#include <chunkio32/ChildReads.h>

#include <chunkio32/BlockList.h>
#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

namespace chunkio {

namespace {

// More blocks than any piece stores.
constexpr size_t kMostReads = 16;

} // namespace

bool ReadChildren(DRIFF& riff, std::initializer_list<ChildRead> reads, std::vector<DWORD>* passedOver)
{
    assert(reads.size() <= kMostReads);
    std::array<DWORD, kMostReads> ids {};
    std::array<bool, kMostReads> seen {};
    const size_t count = std::min(reads.size(), kMostReads);
    for (size_t i = 0; i < count; ++i)
        ids[i] = riff.GetBlockID(reads.begin()[i].name);
    BlockList children(riff);
    while (children.Next()) {
        const DWORD id = children.Id();
        if (!IsPrintableId(id))
            return kernel::Corrupt("a block's id is not four printable characters");
        const size_t i = static_cast<size_t>(std::find(ids.begin(), ids.begin() + count, id) - ids.begin());
        if (i == count) {
            if (passedOver)
                passedOver->push_back(id);
            continue;
        }
        if (seen[i])
            continue;
        seen[i] = true;
        const ChildRead& read = reads.begin()[i];
        const DWORD kind = read.form == Form::List ? BIO_LIST : BIO_DATA;
        if (children.Kind() != kind)
            return kernel::Corrupt(read.form == Form::List ? "a block stands where a list should"
                                                           : "a list stands where a block should");
        if (!read.read(riff, children.Size()))
            return false;
    }
    if (children.Damaged())
        return false;
    for (size_t i = 0; i < count; ++i) {
        const ChildRead& read = reads.begin()[i];
        if (!seen[i] && read.stored == Stored::Always)
            return kernel::Corrupt(read.form == Form::List ? "a list its writer always stores is missing"
                                                           : "a block its writer always stores is missing");
    }
    return true;
}

bool ReadInts(DRIFF& riff, DWORD size, int* values, size_t count)
{
    constexpr size_t kMostValues = 64;
    std::array<uint8_t, 4 * kMostValues> bytes;
    if (count > kMostValues || size != 4 * count || riff.ReadBlock(bytes.data(), size) != 0)
        return false;
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes.data() + 4 * i));
    return true;
}

} // namespace chunkio
