// URLs of the browser stand-in: classification, resolution and the mapping to file paths.
#include "WebBrowserUrl.h"

#include <pravane/kernel/Paths.h>

#include <cctype>
#include <vector>

namespace outside {
namespace {

// Sorts addresses by how they begin, joins links to a page's URL and converts between local paths
// and file URLs, purely on text and without touching the disk. ClassifyUrl picks the kind, while
// ResolveUrl and FilePathFromUrl both work on the pieces SplitUrl cuts. URLs stay percent-encoded
// all through resolution and are decoded only in FilePathFromUrl, after the split, so an escaped
// '#' or '?' in a file name is never taken for a delimiter. The string views passed around point
// into the caller's text, which must outlive them.
bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Accepts "C:", "C:\a" and "C|/a". In "C:a" no slash follows the drive, so it is not a match.
bool IsDriveLetterPrefix(std::string_view s)
{
    return s.size() >= 2 && IsAlpha(s[0]) && (s[1] == ':' || s[1] == '|')
        && (s.size() == 2 || s[2] == '/' || s[2] == '\\');
}

// The length of the scheme before ':' (RFC 3986: a letter, then letters, digits, '+', '-',
// '.'), or 0 when there is none. One letter is a drive, not a scheme.
size_t SchemeLength(std::string_view url)
{
    if (url.empty() || !IsAlpha(url[0]))
        return 0;
    size_t i = 1;
    // The cast is needed because isalnum is undefined for the negative values a signed char can
    // hold.
    while (i < url.size()
        && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-'
            || url[i] == '.'))
        ++i;
    // "http:" gives 4. "C:" stops at 1 and gives 0, and so does "a/b:c", where the slash comes
    // before any colon.
    if (i >= url.size() || url[i] != ':' || i < 2)
        return 0;
    return i;
}

// Returns -1 for anything but a hex digit, so callers must test the result before computing with
// it.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Folds "." and ".." segments of a URL path; ".." at the root stays at the root.
std::string RemoveDotSegments(std::string_view path)
{
    const bool rooted = !path.empty() && path.front() == '/';
    std::vector<std::string_view> kept;
    size_t start = rooted ? 1 : 0;
    bool endsAsFolder = false;
    // The bound includes path.size() so that a trailing slash yields a last, empty segment: "/a/"
    // is kept as "a" and "" and comes out as "/a/" again.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view segment
            = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const bool last = slash == std::string_view::npos;
        // Reset for each segment, so that only the last one decides whether a slash is added at
        // the end.
        endsAsFolder = false;
        if (segment == "..") {
            if (!kept.empty())
                kept.pop_back();
            endsAsFolder = true;
        } else if (segment == ".") {
            endsAsFolder = true;
        } else {
            kept.push_back(segment);
        }
        if (last)
            break;
        start = slash + 1;
    }
    std::string out = rooted ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i)
            out += '/';
        out += kept[i];
    }
    // "/a/b/.." leaves just "a" and becomes "/a/", still a folder. When nothing is left, a rooted
    // path is already "/" and needs no second slash.
    if (endsAsFolder && !kept.empty())
        out += '/';
    return out;
}

// The parts of an absolute URL: "scheme:" and "//authority" (when present) and the rest.
struct UrlParts {
    std::string_view scheme; // with its ':'
    std::string_view authority; // with its "//", or empty
    std::string_view path; // up to '?' or '#'
    std::string_view tail; // query and fragment
};

UrlParts SplitUrl(std::string_view url)
{
    UrlParts parts;
    const size_t schemeLength = SchemeLength(url);
    parts.scheme = url.substr(0, schemeLength ? schemeLength + 1 : 0);
    std::string_view rest = url.substr(parts.scheme.size());
    if (rest.starts_with("//")) {
        const size_t end = rest.find_first_of("/?#", 2);
        parts.authority = rest.substr(0, end);
        rest = rest.substr(parts.authority.size());
    }
    const size_t tail = rest.find_first_of("?#");
    parts.path = rest.substr(0, tail);
    // substr throws when it starts at npos, so a URL without a tail needs its own case.
    parts.tail = tail == std::string_view::npos ? std::string_view() : rest.substr(tail);
    return parts;
}

} // namespace

UrlKind ClassifyUrl(std::string_view url)
{
    // Tested before the scheme, so drives and rooted paths, including "//server/x", count as local
    // paths.
    if (IsDriveLetterPrefix(url) || url.starts_with('/') || url.starts_with('\\'))
        return UrlKind::LocalPath;
    const size_t schemeLength = SchemeLength(url);
    if (!schemeLength)
        return UrlKind::Relative;
    return kernel::EqualsNoCase(url.substr(0, schemeLength), "file") ? UrlKind::File : UrlKind::OtherScheme;
}

std::string FileUrlFromPath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    if (path.starts_with("\\\\") || path.starts_with("//"))
        path.remove_prefix(2); // file://server/share/...
    else if (!path.starts_with('\\') && !path.starts_with('/'))
        url += '/'; // file:///C:/...; a rooted path brings its own slash
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up give valid indexes into kHex. Each byte is escaped
        // on its own: a space, 0x20, becomes "%20". Escaping '%' itself lets PercentDecode restore
        // the exact name.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            url += '/';
        else if (byte <= 0x20 || byte >= 0x7F || c == '#' || c == '%' || c == '?' || c == '"' || c == '<'
            || c == '>')
            url += { '%', kHex[byte >> 4], kHex[byte & 15] };
        else
            url += c;
    }
    return url;
}

std::string ResolveUrl(std::string_view base, std::string_view href)
{
    // A link with its own scheme is returned untouched, without folding its dot segments.
    if (SchemeLength(href))
        return std::string(href);
    const UrlParts b = SplitUrl(base);
    if (href.starts_with("//"))
        return std::string(b.scheme).append(href);
    if (href.empty())
        return std::string(WithoutFragment(base));
    std::string result(b.scheme);
    result += b.authority;
    // Keeps the page's query and replaces only its fragment: "#y" on "p.htm?q#x" gives
    // "p.htm?q#y".
    if (href.starts_with('#'))
        return result.append(b.path).append(b.tail.substr(0, b.tail.find('#'))).append(href);
    if (href.starts_with('?'))
        return result.append(b.path).append(href);
    // The tail is cut off before folding, so that dots and slashes inside a query are left alone.
    const size_t hrefTail = href.find_first_of("?#");
    const std::string_view hrefPath = href.substr(0, hrefTail);
    std::string merged;
    if (hrefPath.starts_with('/')) {
        merged = hrefPath;
    } else {
        // The page's file name is dropped and its folder kept. "../q.htm" on "/C:/d/p.htm" merges
        // to "/C:/d/../q.htm" and folds to "/C:/q.htm".
        const size_t lastSlash = b.path.rfind('/');
        merged = lastSlash == std::string_view::npos ? (b.authority.empty() ? "" : "/")
                                                     : std::string(b.path.substr(0, lastSlash + 1));
        merged += hrefPath;
    }
    result += RemoveDotSegments(merged);
    if (hrefTail != std::string_view::npos)
        result += href.substr(hrefTail);
    return result;
}

std::string_view WithoutFragment(std::string_view url)
{
    return url.substr(0, url.find('#'));
}

std::string PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at the end stays as it is. "%41" gives 4
        // * 16 + 1 = 65, 'A'. Decoded bytes are not scanned again: "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0
            && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> FilePathFromUrl(std::string_view url)
{
    if (ClassifyUrl(url) != UrlKind::File)
        return std::nullopt;
    const UrlParts parts = SplitUrl(url);
    // Drops the "//". The test for empty is needed because substr(2) on an empty view would throw.
    std::string_view authority = parts.authority.substr(parts.authority.empty() ? 0 : 2);
    std::string path;
    if (IsDriveLetterPrefix(authority)) {
        path = authority; // file://C|/a: the drive sits where a server would
    } else if (!authority.empty() && !kernel::EqualsNoCase(authority, "localhost")) {
        // These slashes are turned round below with the rest, giving "\\server".
        path = "//";
        path += authority;
    }
    path += parts.path;
    path = PercentDecode(path);
    if (path.find('\0') != std::string::npos)
        return std::nullopt; // an escaped NUL would cut the path short below the layer
    // "/C:/a" and "/C|/a" carry a drive after the root slash.
    if (path.size() >= 3 && path[0] == '/' && IsDriveLetterPrefix(std::string_view(path).substr(1)))
        path.erase(0, 1);
    if (path.size() >= 2 && IsAlpha(path[0]) && path[1] == '|')
        path[1] = ':';
    // Comes after the drive checks, which look for a forward slash at the front.
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    if (path.empty() || path == "\\" || path.back() == '\\')
        return std::nullopt;
    return path;
}

} // namespace outside
