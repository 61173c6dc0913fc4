// What the block layer's failure codes mean, for the tools that read and write block files
// (they link chunkio32).
#pragma once

#include <chunkio32/chunkio32.h>
#include <tools/FileReasons.h>
#include <win32/WinError.h>

#include <string>

namespace tools {

// Words for every failure code of the block layer; a code it does not define reads as such.
inline const char* BlockCodeName(DWORD code)
{
    switch (code) {
    case MMIOERR_FILENOTFOUND:
        return "no such file";
    case MMIOERR_OUTOFMEMORY:
        return "out of memory";
    case MMIOERR_CANNOTOPEN:
        return "cannot open";
    case MMIOERR_CANNOTCLOSE:
        return "cannot close";
    case MMIOERR_CANNOTREAD:
    case BIO_ERR_READ:
        return "cannot read";
    case MMIOERR_CANNOTWRITE:
    case BIO_ERR_WRITE:
        return "cannot write";
    case MMIOERR_CANNOTSEEK:
        return "cannot seek";
    case MMIOERR_CANNOTEXPAND:
        return "cannot enlarge the buffer";
    case MMIOERR_CHUNKNOTFOUND:
        return "truncated block header";
    case MMIOERR_UNBUFFERED:
        return "the file is not buffered";
    case MMIOERR_PATHNOTFOUND:
        return "no such folder";
    case MMIOERR_ACCESSDENIED:
        return "permission denied";
    case MMIOERR_SHARINGVIOLATION:
        return "in use";
    case MMIOERR_NETWORKERROR:
        return "network failure";
    case MMIOERR_TOOMANYOPENFILES:
        return "too many open files";
    case MMIOERR_INVALIDFILE:
        return "block runs past its parent or the file";
    case BIO_ERR_EMPTYFILE:
        return "empty file";
    case BIO_ERR_SHORTREAD:
        return "block shorter than its length";
    default:
        return "unknown failure of the block layer";
    }
}

// The reason a block-layer call failed with `code`: the system's words (the last error, which the
// caller cleared before its first call) where the code says only that an open, a write or a
// close failed, as on a full disk; else the code's.
inline std::string BlockFailureReason(DWORD code)
{
    switch (code) {
    case MMIOERR_CANNOTOPEN:
    case MMIOERR_CANNOTWRITE:
    case MMIOERR_CANNOTCLOSE:
    case BIO_ERR_WRITE:
        if (GetLastError() != ERROR_SUCCESS)
            return LastErrorReason();
        break;
    default:
        break;
    }
    return BlockCodeName(code);
}

} // namespace tools
