// Run-time choice of the ANSI and OEM code pages (for tests that need another page), and what
// the pages and their choice leave to callers that print text.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace kernel {

// Switches the pages GetACP/GetOEMCP answer and every CP_ACP/CP_OEMCP conversion uses.
// False (and nothing changes) when the C library cannot convert one of them.
PLATFORM_API bool SetCodePages(UINT ansiCodePage, UINT oemCodePage);

// True when the page can be used (its tables were built or can be built).
PLATFORM_API bool IsCodePageSupported(UINT codePage);

// Restores the pages that PRAVANE_ACP / PRAVANE_OEMCP (or the defaults 1252 / 437) select.
PLATFORM_API void ResetCodePages();

// False for a byte the page leaves undefined (0x81 in 1252), which the conversions take as the
// code point of its value, and for any byte of a page the platform lacks; a lead byte is defined.
PLATFORM_API bool IsDefinedByte(UINT codePage, BYTE byte);

// What PRAVANE_ACP says when it names no page the platform converts, which leaves the ANSI page
// the default (1252) for the callers that rely on a page; empty when it is unset, names such a
// page, or SetCodePages chose the page since.
PLATFORM_API std::string RefusedAnsiPageSetting();

} // namespace kernel
