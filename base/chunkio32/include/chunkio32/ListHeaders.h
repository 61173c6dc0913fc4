// Telling damage from a block a reader does not know: a list whose "LIST" id is damaged still
// holds the list's type as its first four bytes, and a block whose id is not four printable
// characters is no block anyone wrote (a header read where a grown block ends among its
// siblings' bytes). Link chunkio32_lists.
#pragma once

#include <chunkio32/BlockList.h>
#include <pravane/kernel/Corruption.h>

namespace chunkio {

// Whether the plain block the DRIFF stands on begins with the list type `type`.
inline bool HoldsListType(DRIFF& riff, const char* type)
{
    uint8_t bytes[4] = {};
    const DWORD read = riff.ReadBlock(bytes, sizeof bytes);
    return (read == 0 || read == BIO_ERR_SHORTREAD)
        && kernel::LoadLE<uint32_t>(bytes) == riff.GetBlockID(type);
}

// Whether a plain block among the children of the current container holds the list type `type`:
// a list of that type is there, its header damaged.
inline bool HasDamagedList(DRIFF& riff, const char* type)
{
    BlockList children(riff);
    while (children.Next())
        if (children.Kind() == BIO_DATA && HoldsListType(riff, type))
            return true;
    return false;
}

// Whether an id is four printable ASCII characters, as every block's id is.
inline bool IsPrintableId(DWORD id)
{
    for (int i = 0; i < 4; ++i)
        if (const DWORD c = (id >> (8 * i)) & 0xFF; c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Whether the current container's children step one after another to its end, each with an id of
// printable characters (it enters and exits the block).
inline bool ChildrenWhole(DRIFF& riff)
{
    BlockList children(riff);
    while (children.Next())
        if (!IsPrintableId(children.Id()))
            return kernel::Corrupt("a block's id is not four printable characters");
    return !children.Damaged();
}

} // namespace chunkio
