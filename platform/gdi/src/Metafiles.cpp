// Metafile objects: the bytes of a Windows metafile behind a typed handle.
#include <win32/GdiMetafiles.h>

#include <win32/Files.h>
#include <win32/WinError.h>

#include <platform/HandleTable.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace {

// Keeps Windows metafiles as plain byte arrays in a handle table and offers calls to create, read,
// copy and delete them. Bytes from a caller pass a header check before Add stores them and makes
// the handle; the other calls look the handle up and fail with ERROR_INVALID_HANDLE if it is
// unknown. The records after the header are not interpreted here.
struct Metafile {
    std::vector<BYTE> bytes;
};

kernel::HandleTable<Metafile>& Table()
{
    // Built on the first call and shared by all functions here.
    static kernel::HandleTable<Metafile> table(kernel::HandleKind::Metafile);
    return table;
}

constexpr UINT kHeaderBytes = 18; // METAHEADER
constexpr WORD kHeaderWords = 9; // mtHeaderSize
constexpr WORD kMemoryType = 1; // mtType: in memory
constexpr WORD kDiskType = 2; // mtType: on disk

// A metafile starts with its header: the type, a header of nine words, and the version.
bool HasMetafileHeader(std::span<const BYTE> bytes)
{
    kernel::ByteReader in(bytes);
    WORD type = 0, headerWords = 0;
    // Type and header size are the first two little-endian words, so they must be read in this
    // order. Nine words are the 18 bytes required here.
    if (bytes.size() < kHeaderBytes || !in.ReadU16LE(type) || !in.ReadU16LE(headerWords))
        return kernel::Corrupt("metafile header cut short");
    if ((type != kMemoryType && type != kDiskType) || headerWords != kHeaderWords)
        return kernel::Corrupt("not a metafile header");
    return true;
}

HMETAFILE Add(std::vector<BYTE> bytes)
{
    // The table takes ownership of the object; a value of zero means it could not be added.
    const DWORD value = Table().Add(std::make_unique<Metafile>(Metafile { std::move(bytes) }));
    if (!value)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return kernel::MakeHandle<HMETAFILE>(value);
}

bool WriteFileWhole(LPCSTR name, const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as a failure even if the call itself succeeds.
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size();
    // CloseHandle stands first so that the file is closed even when writing failed; with the
    // operands swapped, the short circuit would leak the handle.
    return CloseHandle(file) && ok;
}

} // namespace

HMETAFILE WINAPI SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData)
try {
    if (!lpData || !HasMetafileHeader({ lpData, cbBuffer })) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The metafile gets its own copy, so the caller may free or change the buffer afterwards.
    return Add(std::vector<BYTE>(lpData, lpData + cbBuffer));
} catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

UINT WINAPI GetMetaFileBitsEx(HMETAFILE hmf, UINT cbBuffer, LPVOID lpData)
{
    const Metafile* metafile = Table().Find(HandleToULong(hmf));
    if (!metafile) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const UINT size = static_cast<UINT>(metafile->bytes.size());
    // A null buffer asks for the size, so a caller can allocate and call again.
    if (!lpData)
        return size;
    // A buffer that is too small gets nothing, not a truncated metafile.
    if (cbBuffer < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpData, metafile->bytes.data(), size);
    return size;
}

HMETAFILE WINAPI CopyMetaFileA(HMETAFILE hmfSrc, LPCSTR lpszFile)
try {
    const Metafile* source = Table().Find(HandleToULong(hmfSrc));
    if (!source) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The file is optional. If it cannot be written, no handle is made; otherwise the caller gets
    // a new in-memory metafile with or without a file.
    if (lpszFile && !WriteFileWhole(lpszFile, source->bytes))
        return nullptr;
    return Add(source->bytes);
} catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

BOOL WINAPI DeleteMetaFile(HMETAFILE hmf)
{
    // Removing the entry ends the handle's use, so deleting it a second time reports an invalid
    // handle.
    if (!Table().Remove(HandleToULong(hmf))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
