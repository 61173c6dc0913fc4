// The source manager's one export.
#include "SourceManager.h"

#include <new>

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(
    pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    try {
        return twain::SourceManager::Instance().Entry(pOrigin, pDest, DG, DAT, MSG, pData);
    } catch (const std::bad_alloc&) {
        return TWRC_FAILURE;
    }
}
