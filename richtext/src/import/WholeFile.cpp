// Reading files through the platform's file handles.
#include "WholeFile.h"

namespace richtext {

namespace {

constexpr DWORD kPiece = 64 * 1024;

} // namespace

FileHandle OpenForReading(const char* fileName)
{
    if (!fileName)
        return FileHandle();
    const HANDLE opened = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    return FileHandle(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
}

bool ReadMore(const FileHandle& file, std::string& to, DWORD count)
{
    const size_t had = to.size();
    to.resize(had + count);
    DWORD read = 0;
    if (!ReadFile(file.Get(), to.data() + had, count, &read, nullptr))
        read = 0;
    to.resize(had + read);
    return read > 0;
}

std::optional<std::string> ReadWholeFile(const char* fileName)
{
    const FileHandle file = OpenForReading(fileName);
    if (!file)
        return std::nullopt;
    std::string bytes;
    while (ReadMore(file, bytes, kPiece)) { }
    return bytes;
}

} // namespace richtext
