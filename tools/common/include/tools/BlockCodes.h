// What the block layer's failure codes mean, for the tools that read and write block files
// (they link chunkio32).
#pragma once

#include <chunkio32/chunkio32.h>

namespace tools {

inline const char* BlockCodeName(DWORD code)
{
    switch (code) {
    case MMIOERR_CANNOTSEEK:
        return "cannot seek";
    case MMIOERR_CANNOTREAD:
    case BIO_ERR_READ:
        return "cannot read";
    case MMIOERR_CANNOTWRITE:
    case BIO_ERR_WRITE:
        return "cannot write";
    case MMIOERR_CANNOTCLOSE:
        return "cannot close";
    case MMIOERR_CHUNKNOTFOUND:
        return "truncated block header";
    case MMIOERR_INVALIDFILE:
        return "block runs past its parent or the file";
    case MMIOERR_OUTOFMEMORY:
        return "out of memory";
    default:
        return "error";
    }
}

} // namespace tools
