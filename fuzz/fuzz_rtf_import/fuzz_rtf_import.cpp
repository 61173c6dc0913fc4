// Imports arbitrary bytes as RTF from a memory block into a flow, then walks the flow.
#include <wordhost/WordHost.h>

#include <jvword32/DPoint.h>

#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block)
        return 0;
    if (size > 0) {
        const kernel::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Get(), data, size);
    }
    wordhost::Flow flow;
    flow.ImportText(block.Get(), UNDO_NONE, nullptr);
    DPoint walk = flow.GetCaretPosition();
    walk.GoToHead();
    for (int steps = 0; steps < 100000 && ++walk; ++steps) { }
    return 0;
}
