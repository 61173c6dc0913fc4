// Module settings in INI files: window positions, the working folder, strings, integers and
// yes/no values.
#include <jv32/IniSettings.h>

#include "ModuleFiles.h"
#include "WindowPlacement.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace jv32;

namespace {

constexpr int kRead = 1;
constexpr int kWrite = 2;
// ChangeCurDir's modes: remember the current folder and go to the module's, go back to the
// remembered one, or go to the module's.
constexpr int kSaveFolder = 1;
constexpr int kRestoreFolder = 2;
constexpr int kModuleFolder = 4;
constexpr int kWindowsFolderFlag = 0x100;
constexpr int kTitleLength = 128;
constexpr DWORD kPositionLength = 256;

int Operation(int mode)
{
    return mode & 0xFF;
}
int FileFlags(int mode)
{
    return mode & kWindowsFolderFlag;
}

// The INI path of a module; nothing when the module's path cannot be had.
std::optional<std::string> IniPath(HINSTANCE module, int flags)
{
    std::optional<std::string> path = ModuleFileName(module);
    if (!path)
        return std::nullopt;
    std::string ini = kernel::ReplaceExtension(*path, ".INI");
    if (!(flags & kWindowsFolderFlag))
        return ini;
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows)
        return std::nullopt;
    std::string_view name = ini;
    if (size_t cut = name.find_last_of("\\:"); cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    std::string inWindows(windows, length);
    if (inWindows.back() != '\\')
        inWindows += '\\';
    return inWindows.append(name);
}

// The INI path when that file exists.
std::optional<std::string> ExistingIniPath(HINSTANCE module, int flags)
{
    std::optional<std::string> ini = IniPath(module, flags);
    return ini && FileExists(ini->c_str()) ? ini : std::nullopt;
}

// The section given, or the window's title up to its first blank or punctuation character.
std::string SectionFor(HWND window, const char* section)
{
    if (section)
        return section;
    char title[kTitleLength + 1] = {};
    int length = window ? GetWindowTextA(window, title, sizeof title) : 0;
    std::string name(title, static_cast<size_t>(std::max(length, 0)));
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80 && (std::isspace(c) || std::ispunct(c)))
            return name.substr(0, i);
    }
    return name;
}

bool GoToFolder(const std::string& folder)
{
    if (folder.size() >= 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0]))) {
        int drive = std::toupper(static_cast<unsigned char>(folder[0])) - 'A' + 1;
        if (_chdrive(drive) != 0)
            return false;
    }
    return SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

bool GoToModuleFolder(HINSTANCE module)
{
    std::optional<std::string> file = ModuleFileName(module);
    std::optional<std::string> folder = file ? FolderWithSeparator(*file) : std::nullopt;
    return folder && GoToFolder(*folder);
}

int ReadWindowPos(HWND window, const std::string& section, const std::string& ini)
{
    char text[kPositionLength] = {};
    if (GetPrivateProfileStringA(section.c_str(), "POSITION", "", text, kPositionLength, ini.c_str()) == 0)
        return 0;
    // Numbers as strtol reads them in base 0, so hexadecimal and octal spellings still load.
    long numbers[4] = {};
    char* cursor = text;
    for (long& number : numbers)
        number = std::strtol(cursor, &cursor, 0);
    auto clampToLong = [](long v) { return static_cast<LONG>(std::clamp<long>(v, INT32_MIN, INT32_MAX)); };
    POINT topLeft { clampToLong(numbers[0]), clampToLong(numbers[1]) };
    LONG width = clampToLong(numbers[2]);
    LONG height = clampToLong(numbers[3]);
    if (HWND parent = GetParent(window))
        ClientToScreen(parent, &topLeft);
    bool sizable = (GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) && width + height != 0;
    // Keep on the screen the size the window will have, which is its own when none is applied.
    RECT rc;
    if (!sizable && GetWindowRect(window, &rc)) {
        width = rc.right - rc.left;
        height = rc.bottom - rc.top;
    }
    topLeft = KeepOnScreen(topLeft, width, height);
    return PlaceWindow(window, topLeft, sizable ? ApplySize::Yes : ApplySize::No, width, height) ? 1 : 0;
}

int WriteWindowPos(HWND window, const std::string& section, const std::string& ini)
{
    RECT rc;
    if (!GetWindowRect(window, &rc))
        return 0;
    POINT topLeft { rc.left, rc.top };
    if (HWND parent = GetParent(window))
        ScreenToClient(parent, &topLeft);
    char text[64];
    std::snprintf(text, sizeof text, " %d %d %d %d", static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
        static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
    return WritePrivateProfileStringA(section.c_str(), "POSITION", text, ini.c_str()) ? 1 : 0;
}

} // namespace

int IniFileName(HINSTANCE module, char* buffer, int size, int flags)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        std::optional<std::string> ini = IniPath(module, flags);
        if (!ini || !CopyOut(*ini, buffer, size)) {
            CopyOut("", buffer, size);
            return 0;
        }
        return FileExists(ini->c_str()) ? 1 : 0;
    });
}

int IniWindowPos(HINSTANCE module, HWND window, const char* section, int mode)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        std::string name = SectionFor(window, section);
        std::optional<std::string> ini = ExistingIniPath(module, FileFlags(mode));
        if (name.empty() || !ini || !IsWindow(window))
            return 0;
        switch (Operation(mode)) {
        case kRead:
            return ReadWindowPos(window, name, *ini);
        case kWrite:
            return WriteWindowPos(window, name, *ini);
        default:
            return 0;
        }
    });
}

int IniString(HINSTANCE module, const char* section, const char* key, char* buffer, int mode)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (!section || !buffer)
            return 0;
        int operation = Operation(mode);
        std::optional<std::string> ini = operation == kWrite ? IniPath(module, FileFlags(mode))
                                                             : ExistingIniPath(module, FileFlags(mode));
        if (!ini)
            return 0;
        if (operation == kWrite)
            return WritePrivateProfileStringA(section, key, buffer, ini->c_str());
        if (operation != kRead)
            return 0;
        // The caller says how large the buffer is in its first two bytes, as edit controls are asked.
        const DWORD capacity = kernel::LoadLE<uint16_t>(reinterpret_cast<const uint8_t*>(buffer));
        if (capacity == 0)
            return 0;
        return static_cast<int>(GetPrivateProfileStringA(section, key, "", buffer, capacity, ini->c_str()));
    });
}

int IniInt(HINSTANCE module, const char* section, const char* key, int value, int mode)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (!section || !key)
            return 0;
        int operation = Operation(mode);
        if (operation == kRead) {
            std::optional<std::string> ini = ExistingIniPath(module, FileFlags(mode));
            return ini ? static_cast<int>(GetPrivateProfileIntA(section, key, value, ini->c_str())) : value;
        }
        if (operation != kWrite)
            return 0;
        std::optional<std::string> ini = IniPath(module, FileFlags(mode));
        char text[16];
        std::snprintf(text, sizeof text, " %d", value);
        return ini && WritePrivateProfileStringA(section, key, text, ini->c_str()) ? value : -1;
    });
}

int IniBool(HINSTANCE module, const char* section, const char* key, int value, int mode)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (!section || !key)
            return 0;
        int operation = Operation(mode);
        if (operation == kRead) {
            std::optional<std::string> ini = ExistingIniPath(module, FileFlags(mode));
            if (!ini)
                return value;
            char text[16] = {};
            GetPrivateProfileStringA(section, key, value ? "YES" : "NO", text, sizeof text, ini->c_str());
            return _stricmp(text, "YES") == 0 ? 1 : 0;
        }
        if (operation != kWrite)
            return 0;
        std::optional<std::string> ini = IniPath(module, FileFlags(mode));
        return ini ? WritePrivateProfileStringA(section, key, value ? "YES" : "NO", ini->c_str()) : 0;
    });
}

int ChangeCurDir(HINSTANCE module, HWND window, const char* section, int mode)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        int operation = Operation(mode);
        if (operation == kModuleFolder)
            return GoToModuleFolder(module) ? 1 : 0;
        std::string name = SectionFor(window, section);
        std::optional<std::string> ini = ExistingIniPath(module, FileFlags(mode));
        if (name.empty() || !ini)
            return 0;
        if (operation == kSaveFolder) {
            char current[MAX_PATH];
            DWORD length = GetCurrentDirectoryA(sizeof current, current);
            if (length == 0 || length >= sizeof current)
                return 0;
            if (!WritePrivateProfileStringA(name.c_str(), "WORK DIR", current, ini->c_str()))
                return 0;
            return GoToModuleFolder(module) ? 1 : 0;
        }
        if (operation != kRestoreFolder)
            return 0;
        char folder[MAX_PATH] = {};
        GetPrivateProfileStringA(name.c_str(), "WORK DIR", "", folder, sizeof folder, ini->c_str());
        // The INI file is outside input: go only to a folder that is there.
        if (folder[0] == '\0' || !FolderExists(folder))
            return 0;
        return GoToFolder(folder) ? 1 : 0;
    });
}

int IsFileExist(const char* path)
{
    return FileExists(path) ? 1 : 0;
}

int GetModulePath(HINSTANCE module, char* buffer, int size)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        std::optional<std::string> file = ModuleFileName(module);
        std::optional<std::string> folder = file ? FolderWithSeparator(*file) : std::nullopt;
        return folder && CopyOut(*folder, buffer, size) ? 1 : 0;
    });
}
