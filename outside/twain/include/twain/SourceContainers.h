// Capability containers as a data source reads and writes them: one value in a global block.
#pragma once

#include <twain/TwainProtocol.h>

#include <win32/Memory.h>

#include <cstring>
#include <optional>

namespace twain {

// A one-value container in a new global block; 0 when memory runs out.
inline TW_HANDLE MakeOneValue(TW_UINT16 itemType, TW_UINT32 value)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TW_ONEVALUE));
    auto* one = static_cast<TW_ONEVALUE*>(GlobalLock(block));
    if (!one)
        return 0;
    one->ItemType = itemType;
    one->Item = value;
    GlobalUnlock(block);
    return HandleToULong(block);
}

// The value an application's MSG_SET carries, when it is a one-value container whose block
// holds one.
inline std::optional<TW_ONEVALUE> ReadOneValue(const TW_CAPABILITY& cap)
{
    if (cap.ConType != TWON_ONEVALUE)
        return std::nullopt;
    HGLOBAL block = ULongToHandle(cap.hContainer);
    if (GlobalSize(block) < sizeof(TW_ONEVALUE))
        return std::nullopt;
    TW_ONEVALUE one;
    std::memcpy(&one, GlobalLock(block), sizeof one);
    GlobalUnlock(block);
    return one;
}

inline TW_UINT32 Fix32Item(double value)
{
    const auto scaled = static_cast<TW_INT32>(value * 65536.0 + 0.5);
    TW_FIX32 fix { static_cast<TW_INT16>(scaled >> 16), static_cast<TW_UINT16>(scaled & 0xFFFF) };
    TW_UINT32 item;
    std::memcpy(&item, &fix, sizeof item);
    return item;
}

inline double Fix32Value(TW_UINT32 item)
{
    TW_FIX32 fix;
    std::memcpy(&fix, &item, sizeof fix);
    return fix.Whole + fix.Frac / 65536.0;
}

} // namespace twain
