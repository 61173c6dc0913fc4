// The 16-bit file functions, over the handle files: an HFILE is the value of a file handle.
#include <win32/Files.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"
#include "FileObjects.h"

#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <cstring>

namespace kernel {

namespace {

// Carries the old HFILE calls over to the handle functions such as CreateFileA and ReadFile.
// AccessOf and ShareOf split a style word into the access and share arguments, and ToHFile and
// ToHandle turn a handle into an HFILE and back by its 32-bit value, so no table of HFILEs is
// kept. Failures come back as HFILE_ERROR, with the last error telling why.
constexpr UINT kAccessBits = 0x0003;
constexpr UINT kShareBits = 0x0070;

DWORD AccessOf(UINT style)
{
    switch (style & kAccessBits) {
    case OF_WRITE:
        return GENERIC_WRITE;
    case OF_READWRITE:
        return GENERIC_READ | GENERIC_WRITE;
    // OF_READ, and the one bit pattern that is none of the three modes, open for reading.
    default:
        return GENERIC_READ;
    }
}

// Compatibility mode, the default, shares both ways as the platform maps it.
DWORD ShareOf(UINT style)
{
    // The style says what others are denied, the share word what they are allowed, so denying
    // writes becomes sharing reads. OF_SHARE_EXCLUSIVE | OF_READWRITE gives share 0 here and both
    // access bits in AccessOf.
    switch (style & kShareBits) {
    case OF_SHARE_EXCLUSIVE:
        return 0;
    case OF_SHARE_DENY_WRITE:
        return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ:
        return FILE_SHARE_WRITE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

HANDLE ToHandle(HFILE hFile)
{
    // The unsigned cast keeps a value with its top bit set from being sign-extended into a 64-bit
    // handle.
    return ULongToHandle(static_cast<ULONG>(hFile));
}

HFILE ToHFile(HANDLE h)
{
    return static_cast<HFILE>(HandleValue(h));
}

// Fills the record first, then does what the style asks: parse only, delete, or open. A parse
// answers 0 and a delete 1, neither of which is a file to close.
HFILE OpenByStyle(LPCSTR lpFileName, LPOFSTRUCT ofs, UINT style)
{
    if (!ofs)
        return Fail(HFILE_ERROR, ERROR_INVALID_PARAMETER);
    // A reopen takes the name from the record, which is about to be rewritten: copy it first.
    std::string spelled;
    // strnlen stops at the end of the field, so a record without a NUL is not read past it.
    if (style & OF_REOPEN)
        spelled.assign(ofs->szPathName, strnlen(ofs->szPathName, sizeof ofs->szPathName));
    else if (lpFileName)
        spelled = lpFileName;

    *ofs = OFSTRUCT {};
    ofs->cBytes = sizeof(OFSTRUCT);
    ofs->fFixedDisk = 1;
    // The full path is stored, so a later OF_REOPEN does not depend on the current folder.
    std::string full = spelled.empty() ? std::string() : ToWindowsPath(ResolvePath(spelled));
    // At most one byte less than the field is copied, and the record was zeroed above, so the path
    // ends in a NUL.
    std::memcpy(ofs->szPathName, full.data(), std::min(full.size(), sizeof ofs->szPathName - 1));
    if (style & OF_PARSE)
        return 0;

    // Must run straight after the call that failed, while the last error is still that call's.
    auto failed = [&] {
        ofs->nErrCode = static_cast<WORD>(GetLastError());
        return HFILE_ERROR;
    };
    if (style & OF_DELETE)
        return DeleteFileA(spelled.c_str()) ? 1 : failed();
    // OF_CREATE also empties a file that already exists.
    DWORD disposition = (style & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE h = CreateFileA(spelled.c_str(), AccessOf(style), ShareOf(style), nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed();
    if (style & OF_EXIST)
        CloseHandle(h); // an existence test: the answer is the value of a handle already closed
    return ToHFile(h);
}

} // namespace

} // namespace kernel

using namespace kernel;

HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle)
{
    return kernel::ExportBoundary(HFILE_ERROR, [&] { return OpenByStyle(lpFileName, lpReOpenBuff, uStyle); });
}

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite)
{
    auto style = static_cast<UINT>(iReadWrite);
    HANDLE h = CreateFileA(
        lpPathName, AccessOf(style), ShareOf(style), nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? HFILE_ERROR : ToHFile(h);
}

HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute)
{
    // Only the lowest attribute bit has an effect.
    DWORD attributes = (iAttribute & 1) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    HANDLE h = CreateFileA(lpPathName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, CREATE_ALWAYS, attributes, nullptr);
    return h == INVALID_HANDLE_VALUE ? HFILE_ERROR : ToHFile(h);
}

UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes)
{
    // An answer of 0 is the end of the file; a failure is HFILE_ERROR as an unsigned value.
    DWORD read = 0;
    return ReadFile(ToHandle(hFile), lpBuffer, uBytes, &read, nullptr) ? read
                                                                       : static_cast<UINT>(HFILE_ERROR);
}

UINT WINAPI _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes)
{
    DWORD written = 0;
    return WriteFile(ToHandle(hFile), lpBuffer, uBytes, &written, nullptr) ? written
                                                                           : static_cast<UINT>(HFILE_ERROR);
}

LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin)
{
    DWORD position = SetFilePointer(ToHandle(hFile), lOffset, nullptr, static_cast<DWORD>(iOrigin));
    // INVALID_SET_FILE_POINTER can also be the low half of a real position, so only the last error
    // tells a failure apart.
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return HFILE_ERROR;
    return static_cast<LONG>(position);
}

HFILE WINAPI _lclose(HFILE hFile)
{
    return CloseHandle(ToHandle(hFile)) ? 0 : HFILE_ERROR;
}
