// The ANSI code page's lead bytes, asked once per page.
#include "AnsiPage.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

// Whether the ANSI page has lead bytes at all, asked once per page: the page is fixed for a
// process but for tests that switch it, and under a single-byte page every byte is a character.
bool richtext::AnsiPageHasLeadBytes()
{
    static std::atomic<uint64_t> known { 0 }; // the page in the high bits, the answer in bit 0
    const UINT page = GetACP();
    const uint64_t seen = known.load(std::memory_order_relaxed);
    if (seen >> 1 == page)
        return seen & 1;
    bool leads = false;
    for (unsigned b = 0x80; b <= 0xFF && !leads; ++b)
        leads = IsDBCSLeadByteEx(page, static_cast<BYTE>(b));
    known.store(uint64_t { page } << 1 | (leads ? 1 : 0), std::memory_order_relaxed);
    return leads;
}
