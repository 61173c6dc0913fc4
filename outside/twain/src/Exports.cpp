// The source manager's one export.
#include "SourceManager.h"

#include <twain/EntryBoundary.h>

// Hands each triplet to the one SourceManager inside EntryBoundary, which is also given the
// manager's Fail as its way to record a condition code.
extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(
    pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    twain::SourceManager& manager = twain::SourceManager::Instance();
    return twain::EntryBoundary([&](TW_UINT16 condition) { return manager.Fail(condition); },
        [&] { return manager.Entry(pOrigin, pDest, DG, DAT, MSG, pData); });
}
