// One pass over a container's children for a reader of stored pieces: each block it takes is
// handed to its read where the walk stands on it, so that every block is found once, however many
// the reader takes. Link chunkio32_lists.
#pragma once

#include <chunkio32/DRIFF.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace chunkio {

// How a block's writers store it.
enum class Stored {
    Always, // every writer stores it: one missing was swallowed by damage
    Sometimes, // only with some content, or only since some version: one missing keeps the default
};

enum class Form { Plain, List };

// What a read is handed: the DRIFF standing on its block (ReadBlock reads a plain one, a BlockList
// enters a list) and the block's size. It answers false when the block is damaged, having reported
// it. It refers to a callable without copying it: the callable must outlive it, as a lambda written
// in the call to ReadChildren does.
class BlockRead {
public:
    BlockRead() = default;
    // Not explicit: made in place from the lambda written in a ChildRead.
    template <class F>
    requires(
        !std::is_same_v<std::remove_cvref_t<F>, BlockRead> && std::is_invocable_r_v<bool, F&, DRIFF&, DWORD>)
        BlockRead(F&& read)
        : m_callable(const_cast<void*>(static_cast<const void*>(std::addressof(read))))
        , m_call([](void* callable, DRIFF& riff, DWORD size) -> bool {
            return (*static_cast<std::remove_reference_t<F>*>(callable))(riff, size);
        })
    {
    }
    bool operator()(DRIFF& riff, DWORD size) const { return !m_call || m_call(m_callable, riff, size); }

private:
    void* m_callable = nullptr;
    bool (*m_call)(void*, DRIFF&, DWORD) = nullptr;
};

// A block a reader takes from a container, by its id (a list's: its type). Without a read, the
// block is known and left as it is.
struct ChildRead {
    const char* name;
    Form form;
    Stored stored;
    BlockRead read = {};
};

// Walks the children of the container the DRIFF stands on once, in file order (it enters and exits
// the container), handing the first child of each name asked for to its read; a later one of a name
// already read is left, as a find would never reach it. A child of another printable id is passed
// over and its id added to `passedOver` when that is given. Answers false, with the damage reported
// to the kernel's corruption report, at a child that cannot be stepped over or whose id is not four
// printable characters, a child of the other form than asked, a read that answered false, or a
// block stored always that is missing. What was read before the damage has been handed on.
bool ReadChildren(
    DRIFF& riff, std::initializer_list<ChildRead> reads, std::vector<DWORD>* passedOver = nullptr);

// Reads the plain block the DRIFF stands on, of `size` bytes, as `count` 32-bit little-endian
// values. A block of another size, or one that cannot be read, leaves the values as they were:
// false.
bool ReadInts(DRIFF& riff, DWORD size, int* values, size_t count);

} // namespace chunkio
