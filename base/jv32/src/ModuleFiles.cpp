// Module paths and existence tests over the kernel's file functions.
#include "ModuleFiles.h"

#include <win32/Files.h>
#include <win32/Modules.h>
#include <win32/WinError.h>

#include <cstring>

namespace jv32 {

std::optional<std::string> ModuleFileName(HINSTANCE module)
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768)
            return std::nullopt;
        path.resize(path.size() * 2);
    }
}

std::optional<std::string> FolderWithSeparator(std::string_view path)
{
    size_t cut = path.rfind('\\');
    if (cut == std::string_view::npos)
        cut = path.rfind(':');
    if (cut == std::string_view::npos)
        return std::nullopt;
    return std::string(path.substr(0, cut + 1));
}

bool FileExists(const char* path)
{
    DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const char* path)
{
    DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CopyOut(std::string_view text, char* buffer, int size)
{
    if (!buffer || size <= 0 || text.size() >= static_cast<size_t>(size))
        return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

} // namespace jv32
