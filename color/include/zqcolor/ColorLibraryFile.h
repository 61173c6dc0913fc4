// Colour-library files: "ZQCL ", a four-digit count, then each colour as a blank and eight
// characters of text ("FFFFFFFF" for no colour, else "00" and the colour's six hex digits
// BBGGRR). Readers take nothing else; writers refuse what the format cannot hold.
#pragma once

#include <zqcolor/Export.h>

#include <win32/WinTypes.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zqcolor {

using ColorList = std::vector<COLORREF>;

// The count field has four digits.
inline constexpr size_t kMaxLibraryColors = 9999;

// Eight characters of colour text to a colour; characters other than '0'-'9' and 'A'-'F' count
// as 0, and the first two are ignored unless all eight read "FFFFFFFF".
ZQCOLOR_API COLORREF TextToColor(std::string_view text);
// The eight characters of a colour; the high byte is dropped except in 0xFFFFFFFF.
ZQCOLOR_API std::string ColorToText(COLORREF color);

// The colours of a whole file, or nothing (reported as damage) when the magic, the count or
// the length is wrong.
ZQCOLOR_API std::optional<ColorList> ParseColorLibrary(std::span<const std::byte> bytes);
// The file of `colors`: 9 + 9 * n bytes; nothing when there are none or more than the count
// field can hold.
ZQCOLOR_API std::optional<std::string> FormatColorLibrary(std::span<const COLORREF> colors);

enum class LibraryRead {
    Ok,
    Missing, // no such file
    Unreadable, // a folder, or a file that does not open or read
    Damaged, // not a colour library
};
ZQCOLOR_API LibraryRead ReadColorLibraryFile(const std::string& path, ColorList& colors);

// Writes the library whole under a temporary name beside `path`, syncs it, then renames it over
// `path`, so a failure leaves the old file as it was. FALSE with the cause as the last error
// (ERROR_INVALID_DATA for a list the format cannot hold); nothing is left behind.
ZQCOLOR_API BOOL WriteColorLibraryFile(const std::string& path, std::span<const COLORREF> colors);

// The folder of colour libraries beside the running program, with its trailing backslash.
ZQCOLOR_API std::string ColorLibraryFolder();

// Whether `name` can name a library file in the folder: not empty, none of \ / : * ? " < > |,
// and not "." or "..".
ZQCOLOR_API bool IsValidLibraryName(std::string_view name);

} // namespace zqcolor
