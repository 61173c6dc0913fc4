// Windows-style paths above the layer, POSIX paths below it: resolution, the reverse mapping
// and the small splitting helpers the layer and the components share.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <string_view>
#include <vector>

namespace kernel {

// The POSIX path for a path as component code spells it. Accepts `C:\a\b`, `c:/a/b`, `\a\b`,
// `a\b` (relative to the current folder), POSIX `/a/b` and `\\server\share\x` (which maps to
// `/server/share/x`); both separators anywhere. Every drive letter names the POSIX root. "." and
// ".." are folded lexically. When the path does not exist as spelled, each component is looked
// up without regard to ASCII case (first match in sorted order); components that match nothing
// keep their spelling, so the result also names files about to be created. An empty path
// resolves to an empty string, which names no file.
PLATFORM_API std::string ResolvePath(std::string_view path);

// The absolute POSIX form of a path with the same spellings as ResolvePath, folded lexically
// only: the file system is asked nothing but the current folder.
PLATFORM_API std::string LexicalPath(std::string_view path);

// The drive-letter form of an absolute POSIX path: `/usr/lib/x.so` -> `C:\usr\lib\x.so`.
// A relative path only has its separators turned into backslashes.
PLATFORM_API std::string ToWindowsPath(std::string_view posixPath);

// The non-empty components of a path, split on both `\` and `/`; views into `path`.
PLATFORM_API std::vector<std::string_view> SplitPath(std::string_view path);

// The last component (after the last `\` or `/`), which may be empty; a view into `path`.
PLATFORM_API std::string_view FileNameOf(std::string_view path);

// Everything before the last separator, without it; empty when there is none.
PLATFORM_API std::string_view FolderOf(std::string_view path);

// The extension of the file-name component with its dot (".dct"), or empty; a dot in a folder
// name or at the start of the file name does not count.
PLATFORM_API std::string_view ExtensionOf(std::string_view path);

// The path with the file-name component's extension replaced by `extension` (with its dot,
// or empty to remove it); added when the file name has none.
PLATFORM_API std::string ReplaceExtension(std::string_view path, std::string_view extension);

// True when two names are equal without regard to ASCII case.
PLATFORM_API bool EqualsNoCase(std::string_view a, std::string_view b);

// Matches a file name against a pattern with `*` and `?`, without regard to ASCII case. As on
// the platform, "*.*" matches every name, also one without a dot.
PLATFORM_API bool MatchesWildcard(std::string_view pattern, std::string_view name);

} // namespace kernel
