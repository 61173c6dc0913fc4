/*
 * Turns the text of the name field into names, names into full paths, and paths into the caller's
 * OPENFILENAMEA. ParseNameList and FormatNameList are the two directions of one quoting rule;
 * JoinPath and WithDefaultExtension build a path from a parsed name. The two Store functions first
 * build the complete text, closing zeros included, and set the offsets only after StoreText has
 * taken it, so a buffer that is too small leaves the offsets as they were. Nothing is kept between
 * calls.
 */
#include "FileChoice.h"

#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <cstring>

namespace commdlg {

namespace {

bool IsAbsolute(std::string_view name)
{
    return (!name.empty() && (name[0] == '\\' || name[0] == '/')) || (name.size() >= 2 && name[1] == ':');
}

// Writes `text` (with its own zero characters) if it fits, or the size it needs.
DWORD StoreText(OPENFILENAMEA& ofn, std::string_view text)
{
    if (!ofn.lpstrFile || text.size() > ofn.nMaxFile) {
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            // A WORD holds at most 65535, so a larger need is reported as that, and only a buffer
            // of two bytes or more gets it.
            const WORD needed = static_cast<WORD>(std::min<size_t>(text.size(), 0xFFFF));
            std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    std::memcpy(ofn.lpstrFile, text.data(), text.size());
    return 0;
}

} // namespace

std::vector<std::string> ParseNameList(std::string_view text)
{
    std::vector<std::string> names;
    // Without a quote, inner spaces belong to the name: " my file.txt " gives "my file.txt", and
    // blanks alone give no name.
    if (text.find('"') == std::string_view::npos) {
        const size_t first = text.find_first_not_of(' ');
        if (first != std::string_view::npos)
            names.emplace_back(text.substr(first, text.find_last_not_of(' ') - first + 1));
        return names;
    }
    for (size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at)) {
        const size_t end = text.find('"', at + 1);
        // A quote left open runs to the end of the text.
        const std::string_view name
            = text.substr(at + 1, (end == std::string_view::npos ? text.size() : end) - at - 1);
        if (!name.empty())
            names.emplace_back(name);
        if (end == std::string_view::npos)
            break;
        // Past the closing quote, or it would be taken for the next opening one.
        at = end + 1;
    }
    return names;
}

std::string FormatNameList(const std::vector<std::string>& names)
{
    if (names.size() == 1)
        return names.front();
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += ' ';
        text += '"' + name + '"';
    }
    return text;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    const std::string spelled
        = IsAbsolute(name) ? std::string(name) : std::string(folder) + '\\' + std::string(name);
    return kernel::ToWindowsPath(kernel::LexicalPath(spelled));
}

std::string WithDefaultExtension(std::string_view name, std::string_view defaultExtension)
{
    if (defaultExtension.empty() || !kernel::ExtensionOf(name).empty())
        return std::string(name);
    return std::string(name) + '.' + std::string(defaultExtension);
}

DWORD StoreSingleChoice(OPENFILENAMEA& ofn, std::string_view path)
{
    std::string text(path);
    text += '\0';
    if ((ofn.Flags & (OFN_ALLOWMULTISELECT | OFN_EXPLORER)) == (OFN_ALLOWMULTISELECT | OFN_EXPLORER))
        text += '\0'; // a list of one, ended as every list is
    if (const DWORD error = StoreText(ofn, text))
        return error;
    const std::string_view fileName = kernel::FileNameOf(path);
    const std::string_view extension = kernel::ExtensionOf(path);
    // For C:\docs\a.txt, 13 characters long, the name starts at 13 - 5 = 8 and the extension at 13
    // - 4 + 1 = 10; the 1 steps over the dot.
    ofn.nFileOffset = static_cast<WORD>(path.size() - fileName.size());
    ofn.nFileExtension = extension.empty() ? 0 : static_cast<WORD>(path.size() - extension.size() + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const size_t n = std::min<size_t>(fileName.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, fileName.data(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    return 0;
}

DWORD StoreMultipleChoice(OPENFILENAMEA& ofn, std::string_view folder, const std::vector<std::string>& names)
{
    const char separator = (ofn.Flags & OFN_EXPLORER) ? '\0' : ' ';
    std::string text(folder);
    for (const std::string& name : names)
        text += separator + name;
    text += '\0';
    if (separator == '\0')
        text += '\0';
    if (const DWORD error = StoreText(ofn, text))
        return error;
    // One past the folder for its separator: C:\docs has 7 characters, so the first name starts at
    // 8.
    ofn.nFileOffset = static_cast<WORD>(folder.size() + 1);
    ofn.nFileExtension = 0;
    return 0;
}

} // namespace commdlg
