// The library folders beside the running program, and the names that may become files in them.
#include "LibraryFolders.h"

#include "LibraryIds.h"
#include "LibraryModule.h"

#include <pravane/kernel/Paths.h>
#include <pravane/kernel/ProgramFolder.h>
#include <win32/Files.h>
#include <win32/Memory.h>
#include <win32/Modules.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// The names the system keeps for devices, in any case and with any extension ("nul.txt").
bool IsDeviceName(std::string_view name)
{
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    constexpr std::array<std::string_view, 6> kDevices = { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    if (std::any_of(kDevices.begin(), kDevices.end(),
            [&](std::string_view d) { return EqualsIgnoringCase(stem, d); }))
        return true;
    // COM1 to COM9 and LPT1 to LPT9.
    return stem.size() == 4
        && (EqualsIgnoringCase(stem.substr(0, 3), "COM") || EqualsIgnoringCase(stem.substr(0, 3), "LPT"))
        && stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

namespace zqtext32 {

std::string LibraryFolder(TextLibrary library)
{
    const std::string program = kernel::ProgramFolder();
    if (program.empty())
        return program;
    const UINT folder = library == TextLibrary::ColorSets ? IDS_TLINE_COLOR_FOLDER : IDS_TLINE_EFFECT_FOLDER;
    return program + textline::g_module.Text(IDS_TLINE_LIBRARY) + '\\' + textline::g_module.Text(folder)
        + '\\';
}

std::string TrimEntryName(std::string_view name)
{
    const size_t end = name.find_last_not_of(" \t");
    return std::string(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

NameCheck CheckEntryName(std::string_view name)
{
    const std::string trimmed = TrimEntryName(name);
    if (trimmed.empty())
        return NameCheck::Empty;
    if (trimmed.size() > kMaxEntryName)
        return NameCheck::TooLong;
    // Separators, drives and wildcards would name another file or none; control characters and
    // a final dot are not kept by the system's own file names; "." and ".." name folders.
    const bool reserved = std::any_of(trimmed.begin(), trimmed.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20
            || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
    if (reserved || trimmed.back() == '.' || IsDeviceName(trimmed))
        return NameCheck::Invalid;
    return NameCheck::Ok;
}

bool EntryFileExists(TextLibrary library, std::string_view name)
{
    const std::optional<std::string> path = textline::EntryPath(library, name);
    return path && GetFileAttributesA(path->c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace zqtext32

namespace textline {

std::optional<std::string> EntryPath(zqtext32::TextLibrary library, std::string_view name)
{
    if (zqtext32::CheckEntryName(name) != zqtext32::NameCheck::Ok)
        return std::nullopt;
    const std::string folder = zqtext32::LibraryFolder(library);
    if (folder.empty())
        return std::nullopt;
    const std::string file = zqtext32::TrimEntryName(name);
    std::string path = folder + file;
    // The checked name is one plain component; the folded path must still be that file of the
    // folder.
    const std::string posixPath = kernel::LexicalPath(path);
    const std::string posixFolder = kernel::LexicalPath(folder + "probe");
    if (kernel::FolderOf(posixPath) != kernel::FolderOf(posixFolder) || kernel::FileNameOf(posixPath) != file)
        return std::nullopt;
    return path;
}

std::string SystemText(DWORD error)
{
    char* text = nullptr;
    // The system makes the buffer; LocalFree gives it back.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string reason = length > 0 && text ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    return reason;
}

} // namespace textline
