// Dictionary files replaced through the kernel's whole-file replacement, and the lock that
// makes each add or optimisation one turn among every process writing the dictionary.
#include "FileReplace.h"

#include <pravane/kernel/Paths.h>

namespace spell {

namespace {

// Writes bytes as the new file at name and answers a handle on it (read and write,
// kWritableShare), or INVALID_HANDLE_VALUE with the file at name as it was and the last error
// set. The handle is opened on the temporary before the rename, so it is on the new file
// whatever another process puts at the name afterwards. folderSync is the error of the folder's
// sync after the rename, ERROR_SUCCESS when it was synced or needed none.
HANDLE WriteAndOpen(const std::string& name, std::span<const uint8_t> bytes, kernel::ReplaceOptions options,
    DWORD& folderSync)
{
    folderSync = ERROR_SUCCESS;
    kernel::FileReplace replace(kernel::ResolvePath(name), options);
    if (!replace.Write(bytes) || replace.TemporaryPath().empty()) {
        SetLastError(replace.Win32Error());
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileA(replace.TemporaryPath().c_str(), GENERIC_READ | GENERIC_WRITE, kWritableShare,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    if (replace.Commit()) {
        if (replace.FailedStep() == kernel::ReplaceStep::SyncFolder)
            folderSync = replace.Win32Error();
        return file;
    }
    ReleaseHandle(file);
    SetLastError(replace.Win32Error());
    return INVALID_HANDLE_VALUE;
}

} // namespace

HANDLE CreateDictionaryFile(const std::string& name, std::span<const uint8_t> bytes)
{
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    // A name another process takes meanwhile is refused by the rename itself.
    DWORD folderSync = ERROR_SUCCESS;
    return WriteAndOpen(
        name, bytes, kernel::ReplaceOptions { .existing = kernel::ExistingTarget::Keep }, folderSync);
}

bool ReplaceDictionaryFile(
    Dictionary& dict, const DictHeader& header, std::span<const uint8_t> bytes, Durability durability)
{
    DWORD folderSync = ERROR_SUCCESS;
    HANDLE file
        = WriteAndOpen(dict.name, bytes, kernel::ReplaceOptions { .durability = durability }, folderSync);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The old handle now names a file without a name, which closing frees.
    ReleaseHandle(dict.file);
    dict.file = file;
    dict.Replaced(header, bytes);
    SetLastError(folderSync);
    return true;
}

std::unique_ptr<kernel::FileUpdateLock> LockForUpdate(Dictionary& dict)
{
    auto lock
        = std::make_unique<kernel::FileUpdateLock>(kernel::ResolvePath(dict.name), kernel::MissingFile::Fail);
    if (!lock->IsHeld()) {
        SetLastError(lock->Win32Error());
        return nullptr;
    }
    if (!lock->IsFileOf(dict.file) && !Reopen(dict))
        return nullptr;
    return lock;
}

} // namespace spell
