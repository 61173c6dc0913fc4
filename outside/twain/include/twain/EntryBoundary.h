// The edge of a TWAIN entry point (the manager's and each source's): what the standard library
// throws inside becomes TWRC_FAILURE with the condition for it, TWCC_LOWMEMORY when memory ran
// out, else TWCC_BUMMER, so no exception crosses into the application.
#pragma once

#include <twain/TwainProtocol.h>

#include <pravane/kernel/ExportBoundary.h>

namespace twain {

// `fail(condition)` keeps the condition for DAT_STATUS and answers TWRC_FAILURE.
template <class Fail, class Body>
TW_UINT16 EntryBoundary(Fail&& fail, Body&& body)
{
    return kernel::CatchStandard<TW_UINT16>(body, [&](kernel::Thrown thrown) -> TW_UINT16 {
        return fail(thrown == kernel::Thrown::OutOfMemory ? TWCC_LOWMEMORY : TWCC_BUMMER);
    });
}

} // namespace twain
