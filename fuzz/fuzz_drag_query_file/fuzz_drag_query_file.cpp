// HDROP blocks as a dropping program may make them: the input is the whole block, whose
// GlobalSize is its length. The names are counted, and the first ones and the one past the
// last measured and copied in both forms into buffers of every small size and one exactly as
// long as the name (each query walks the block, so not all of a block of many tiny names).
#include <win32/FileDrop.h>
#include <win32/Memory.h>

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr UINT kNamesChecked = 32;
    if (size > 1 << 14)
        return 0;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return 0;
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    const auto drop = static_cast<HDROP>(block);

    POINT pt;
    DragQueryPoint(drop, &pt);
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) != count)
        __builtin_trap();
    std::vector<UINT> indices;
    for (UINT i = 0; i < count && i < kNamesChecked; ++i)
        indices.push_back(i);
    indices.push_back(count);
    for (UINT i : indices) {
        const UINT narrowLength = DragQueryFileA(drop, i, nullptr, 0);
        const UINT wideLength = DragQueryFileW(drop, i, nullptr, 0);
        for (UINT cch = 0; cch < 4; ++cch) {
            char narrow[4];
            WCHAR wide[4];
            DragQueryFileA(drop, i, narrow, cch);
            DragQueryFileW(drop, i, wide, cch);
        }
        std::vector<char> narrow(narrowLength + 1);
        std::vector<WCHAR> wide(wideLength + 1);
        if (DragQueryFileA(drop, i, narrow.data(), narrowLength + 1) != narrowLength)
            __builtin_trap();
        if (DragQueryFileW(drop, i, wide.data(), wideLength + 1) != wideLength)
            __builtin_trap();
    }
    DragFinish(drop);
    return 0;
}
