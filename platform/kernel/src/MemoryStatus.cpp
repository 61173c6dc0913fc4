// GlobalMemoryStatus answers fixed figures, so limits derived from free memory are repeatable.
#include <platform/MemoryStatus.h>

#include <mutex>

namespace {

// Held by the setter and the reader around their use of Current(), which hands out a bare
// reference and does no locking itself.
std::mutex g_statusMutex;

MEMORYSTATUS& Current()
{
    static MEMORYSTATUS status = kernel::DefaultMemoryStatus();
    return status;
}

} // namespace

namespace kernel {

MEMORYSTATUS DefaultMemoryStatus()
{
    constexpr SIZE_T kMiB = 1024 * 1024;
    MEMORYSTATUS status {};
    status.dwLength = sizeof(MEMORYSTATUS);
    status.dwMemoryLoad = 25;
    status.dwTotalPhys = 512 * kMiB;
    status.dwAvailPhys = 384 * kMiB;
    status.dwTotalPageFile = 1024 * kMiB;
    status.dwAvailPageFile = 768 * kMiB;
    // 128 KiB short of 2 GiB: 2147483648 - 131072 = 2147352576 bytes.
    status.dwTotalVirtual = 2048 * kMiB - 128 * 1024;
    status.dwAvailVirtual = 2000 * kMiB;
    return status;
}

void SetMemoryStatus(const MEMORYSTATUS& status)
{
    std::lock_guard lock(g_statusMutex);
    Current() = status;
}

} // namespace kernel

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer)
{
    if (!lpBuffer)
        return;
    std::lock_guard lock(g_statusMutex);
    *lpBuffer = Current();
    // SetMemoryStatus stores the caller's structure whole, whatever its dwLength, so the length is
    // written afresh for each answer.
    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
}
