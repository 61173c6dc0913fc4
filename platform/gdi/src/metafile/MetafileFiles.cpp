// Metafile files read and written whole.
#include "MetafileFiles.h"

#include <win32/Files.h>
#include <win32/WinError.h>

#include <cstring>

namespace gdi {

bool WriteFileWhole(LPCSTR name, const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size();
    return CloseHandle(file) && ok;
}

bool ReadFileWhole(LPCSTR name, std::vector<BYTE>& bytes)
{
    HANDLE file = CreateFileA(
        name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    bool ok = size != INVALID_FILE_SIZE;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        ok = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
    }
    CloseHandle(file);
    return ok;
}

UINT CopyMetafileBytes(const std::vector<BYTE>& bytes, UINT bufferSize, void* buffer)
{
    const UINT size = static_cast<UINT>(bytes.size());
    if (!buffer)
        return size;
    if (bufferSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, bytes.data(), size);
    return size;
}

} // namespace gdi
