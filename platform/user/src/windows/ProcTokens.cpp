// 32-bit tokens for window procedures.
#include "windows/ProcTokens.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace user {

namespace {

// Tokens sit in a range no code address of a 64-bit process occupies.
constexpr uint32_t kTokenBase = 0xFFFF0000u;
constexpr size_t kMaxTokens = 0xFFFF;

std::mutex g_mutex;
std::vector<WNDPROC> g_procs;

} // namespace

LONG TokenForProc(WNDPROC proc)
{
    if (!proc)
        return 0;
    std::lock_guard lock(g_mutex);
    auto it = std::find(g_procs.begin(), g_procs.end(), proc);
    size_t index = it - g_procs.begin();
    if (it == g_procs.end()) {
        if (g_procs.size() >= kMaxTokens)
            return 0;
        g_procs.push_back(proc);
    }
    return static_cast<LONG>(kTokenBase + static_cast<uint32_t>(index) + 1);
}

WNDPROC ProcFromValue(LONG_PTR value)
{
    const auto bits = static_cast<uint64_t>(value);
    // A token travels as a LONG, so it comes back sign-extended or as the plain 32-bit value.
    const auto low = static_cast<uint32_t>(bits);
    const uint64_t high = bits >> 32;
    if (low > kTokenBase && (high == 0 || high == 0xFFFFFFFFu)) {
        std::lock_guard lock(g_mutex);
        const size_t index = low - kTokenBase - 1;
        return index < g_procs.size() ? g_procs[index] : nullptr;
    }
    return reinterpret_cast<WNDPROC>(value);
}

} // namespace user
