// Reading a whole file through the platform's file handles.
#include "WholeFile.h"

#include <pravane/kernel/Guards.h>
#include <win32/Files.h>

namespace richtext {

namespace {

// Lets the handle close on each way out of ReadWholeFile.
struct CloseFile {
    void operator()(HANDLE file) const noexcept { CloseHandle(file); }
};
using FileHandle = kernel::UniqueHandle<HANDLE, CloseFile>;

} // namespace

// An empty file gives an empty vector, which callers can tell from the nullopt of a failure.
std::optional<std::vector<uint8_t>> ReadWholeFile(const char* fileName)
{
    if (!fileName)
        return std::nullopt;
    // Sharing for reading only keeps others from opening the file for writing while it is read.
    const HANDLE opened = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const FileHandle file(opened);
    const DWORD size = file ? GetFileSize(file.Get(), nullptr) : INVALID_FILE_SIZE;
    if (size == INVALID_FILE_SIZE)
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    DWORD read = 0;
    if (size && !ReadFile(file.Get(), bytes.data(), size, &read, nullptr))
        return std::nullopt;
    // Keeps only the bytes actually delivered, should the read come up short.
    bytes.resize(read);
    return bytes;
}

} // namespace richtext
