// URLs of the browser stand-in: telling local file URLs from the rest, resolving links against
// a page's URL and mapping a file URL to the path of the file it names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace outside {

// What kind of thing a navigation names.
enum class UrlKind {
    File, // a "file:" URL
    LocalPath, // a drive path (C:\a, C:/a) or a rooted path (\a, /a)
    OtherScheme, // http:, ftp:, mailto:, javascript: ... : never opened
    Relative, // anything else: resolved against the current page
};

UrlKind ClassifyUrl(std::string_view url);

// The file URL of a local path, with the bytes that would change a URL percent-encoded:
// C:\a b\x.htm -> file:///C:/a%20b/x.htm.
std::string FileUrlFromPath(std::string_view path);

// A link resolved against the page's URL, as a browser does: an absolute URL stands, "//x"
// keeps the scheme, "/x" keeps scheme and authority, anything else replaces the last path
// segment; "." and ".." segments are folded without climbing above the root. The result keeps
// the link's query and fragment.
std::string ResolveUrl(std::string_view base, std::string_view href);

// The URL without its fragment ("#..." from the first '#').
std::string_view WithoutFragment(std::string_view url);

// Every %XX with two hex digits becomes its byte; a stray '%' stays as it is.
std::string PercentDecode(std::string_view text);

// The Windows-style path of the file a "file:" URL names, percent-decoded, without query and
// fragment. file://C|/a/b, file:///C:/a/b, file:/C:/a/b -> C:\a\b; file:///a/b -> \a\b;
// file://localhost/a -> \a; file://server/share/x -> \\server\share\x. Empty for other URLs,
// and for paths that decode to a NUL byte or name nothing.
std::optional<std::string> FilePathFromUrl(std::string_view url);

} // namespace outside
