// Temporary files renamed into place.
#include "FileReplace.h"

namespace spell {

namespace {

std::string TemporaryName(const std::string& name)
{
    return name + ".tmp~";
}

// Writes bytes to a fresh temporary file and returns its handle, or INVALID_HANDLE_VALUE with
// the file removed and the failing step's error kept.
HANDLE WriteTemporary(const std::string& temporary, std::span<const uint8_t> bytes, Durability durability)
{
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, kWritableShare, nullptr,
        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    if (WriteAt(file, 0, bytes) && (durability == Durability::Unsynced || FlushFileBuffers(file)))
        return file;
    const DWORD error = GetLastError();
    ReleaseHandle(file);
    DeleteFileA(temporary.c_str());
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Renames the written temporary file to name; on failure removes it and keeps the error.
bool PutInPlace(HANDLE file, const std::string& temporary, const std::string& name, DWORD flags)
{
    if (MoveFileExA(temporary.c_str(), name.c_str(), flags))
        return true;
    const DWORD error = GetLastError();
    ReleaseHandle(file);
    DeleteFileA(temporary.c_str());
    SetLastError(error);
    return false;
}

} // namespace

HANDLE CreateDictionaryFile(const std::string& name, std::span<const uint8_t> bytes)
{
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    const std::string temporary = TemporaryName(name);
    HANDLE file = WriteTemporary(temporary, bytes, Durability::Synced);
    // Without MOVEFILE_REPLACE_EXISTING the rename refuses a name that is taken.
    if (file == INVALID_HANDLE_VALUE || !PutInPlace(file, temporary, name, 0))
        return INVALID_HANDLE_VALUE;
    return file;
}

bool ReplaceDictionaryFile(
    Dictionary& dict, const DictHeader& header, std::span<const uint8_t> bytes, Durability durability)
{
    const std::string temporary = TemporaryName(dict.name);
    HANDLE file = WriteTemporary(temporary, bytes, durability);
    if (file == INVALID_HANDLE_VALUE || !PutInPlace(file, temporary, dict.name, MOVEFILE_REPLACE_EXISTING))
        return false;
    // The new file's handle follows it to the dictionary's name; the old one now names a file
    // without a name, which closing frees.
    ReleaseHandle(dict.file);
    dict.file = file;
    dict.Replaced(header, bytes);
    return true;
}

} // namespace spell
