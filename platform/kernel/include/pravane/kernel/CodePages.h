// Run-time choice of the ANSI and OEM code pages, for tests that need another page.
#pragma once

#include <win32/WinTypes.h>

namespace kernel {

// Switches the pages GetACP/GetOEMCP answer and every CP_ACP/CP_OEMCP conversion uses.
// False (and nothing changes) when the C library cannot convert one of them.
PLATFORM_API bool SetCodePages(UINT ansiCodePage, UINT oemCodePage);

// True when the page can be used (its tables were built or can be built).
PLATFORM_API bool IsCodePageSupported(UINT codePage);

// Restores the pages that PRAVANE_ACP / PRAVANE_OEMCP (or the defaults 1252 / 437) select.
PLATFORM_API void ResetCodePages();

} // namespace kernel
