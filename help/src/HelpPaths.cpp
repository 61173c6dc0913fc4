// Program folder, topic URLs and the mapping from a viewer URL back to the page's files.
#include "HelpPaths.h"

#include <pravane/kernel/ProgramFolder.h>

#include <windows.h>

#include <string>

namespace help {

namespace {

constexpr std::string_view kFileScheme = "file:";

// Bytes that may stand in a URL's path as they are; the others would end the path ('#', '?'),
// start an escape ('%') or are not URL characters at all.
bool KeepsInUrlPath(unsigned char c)
{
    constexpr std::string_view kEscaped = "\"#%<>?[]^`{}";
    return c > 0x20 && c < 0x7F && kEscaped.find(static_cast<char>(c)) == std::string_view::npos;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

CString ProgramFolder()
{
    return CString(kernel::ProgramFolder().c_str());
}

CString HelpFolder()
{
    return ProgramFolder() + "Help\\";
}

CString BookmarksPath()
{
    return ProgramFolder() + "Help.bmk";
}

CString PercentEncodePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeepsInUrlPath(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return CString(out.data(), static_cast<int>(out.size()));
}

CString PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high << 4 | low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return CString(out.data(), static_cast<int>(out.size()));
}

CString TopicUrl(std::string_view programFolder, DTopicType type, std::string_view name)
{
    return FileUrl(programFolder) + "Help/" + TopicRelativePath(type, name);
}

CString TopicRelativePath(DTopicType type, std::string_view name)
{
    CString path;
    switch (type) {
    case TopicContents:
        path = "content.htm";
        break;
    case TopicWindow:
        path = "window/";
        break;
    case TopicDialog:
        path = "dialog/";
        break;
    default:
        break;
    }
    path += CString(name.data(), static_cast<int>(name.size()));
    return path;
}

CString FileUrl(std::string_view path)
{
    std::string slashed(path);
    for (char& c : slashed) {
        if (c == ':')
            c = '|';
        else if (c == '\\')
            c = '/';
    }
    return "file://" + PercentEncodePath(slashed);
}

CString PagePathFromUrl(std::string_view url)
{
    if (!url.starts_with(kFileScheme))
        return CString(url.data(), static_cast<int>(url.size()));
    std::string path(url.substr(kFileScheme.size()));
    // The folder's own '#' is encoded when the URL is built, so a bare one starts a fragment.
    if (const size_t hash = path.find('#'); hash != std::string::npos)
        path.resize(hash);
    if (path.find_first_of(":|") == std::string::npos) {
        path.erase(0, path.find_first_not_of("/\\"));
        path.insert(0, "//");
    } else {
        path.erase(0, path.find_first_not_of('/'));
    }
    for (char& c : path) {
        if (c == '/')
            c = '\\';
        else if (c == '|')
            c = ':';
    }
    // Decoding comes last, so that an escaped '/' or '|' stays a character of a name.
    return PercentDecode(path);
}

CString PageTitlePath(std::string_view pagePath)
{
    const size_t dot = pagePath.rfind('.');
    CString path
        = dot == std::string_view::npos ? CString() : CString(pagePath.data(), static_cast<int>(dot));
    path += ".tfs";
    return path;
}

} // namespace help
