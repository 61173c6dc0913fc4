// The user's libraries of the styled text line, one file per entry in a folder beside the
// running program: colour sets ("Library\TextColor Library\") and effects ("Library\Effects
// Library\"). An entry's name is its file name, so names are checked before they reach a path;
// files are written whole under a temporary name and renamed into place; a file that cannot be
// read is reported and never replaced unless the user agreed to overwrite it.
#pragma once

#include <zqtext32/EffectPresets.h>
#include <zqtext32/Export.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CWnd;

namespace zqtext32 {

enum class TextLibrary { ColorSets, Effects };

struct ColorSetEntry {
    std::string name;
    ColorSet colors;
};

// The record is {number, 1, 0, 0, 0, p1, p2, p3, p4}.
struct EffectEntry {
    std::string name;
    tagEFFECT effect;
};

// A file of the folder that is not an entry, and why.
struct DamagedEntry {
    std::string name;
    std::string reason;
};

template <class Entry>
struct LibraryListing {
    std::vector<Entry> entries; // in the folder's order
    std::vector<DamagedEntry> damaged;
};

// The library's folder with its trailing backslash; empty when the program's path is unknown.
ZQTEXT32_API std::string LibraryFolder(TextLibrary library);

// Names are at most 50 characters.
inline constexpr size_t kMaxEntryName = 50;

enum class NameCheck {
    Ok,
    Empty, // nothing but blanks
    TooLong,
    Invalid, // a path separator, a drive, "." or "..", a device name or a reserved character
};
// Whether `name`, without its trailing blanks, can name an entry's file inside the folder.
ZQTEXT32_API NameCheck CheckEntryName(std::string_view name);
// `name` without trailing blanks.
ZQTEXT32_API std::string TrimEntryName(std::string_view name);

// Every file of the folder (sub-folders skipped): the entries read and the files that are not.
ZQTEXT32_API LibraryListing<ColorSetEntry> ReadColorSets();
ZQTEXT32_API LibraryListing<EffectEntry> ReadEffects();

// Whether a file or folder of that name is in the library's folder.
ZQTEXT32_API bool EntryFileExists(TextLibrary library, std::string_view name);

enum class SaveMode {
    New, // refused when the folder already holds a file of that name
    Replace, // the user agreed to overwrite
};
enum class LibraryResult {
    Ok,
    InvalidName,
    Exists, // SaveMode::New and a file of that name is there
    Failed, // the system's reason is the last error
};
// Creates the folders when missing and writes the entry's file.
ZQTEXT32_API LibraryResult SaveColorSet(std::string_view name, const ColorSet& colors, SaveMode mode);
// Stores the effect number and p1 to p4.
ZQTEXT32_API LibraryResult SaveEffect(std::string_view name, const tagEFFECT& effect, SaveMode mode);
ZQTEXT32_API LibraryResult DeleteEntry(TextLibrary library, std::string_view name);

// The index of the first set whose first 2p + 2 colours equal the line's (p the line's plane
// count), or -1.
ZQTEXT32_API int MatchingColorSet(const std::vector<ColorSetEntry>& sets, const DTLine& line);

// The name dialog ("Save As"): its list holds `names`; OK refuses an empty or invalid name with
// a message and asks before overwriting a listed name or any file of that name in the folder.
// The chosen name, and whether to replace, or nothing when cancelled.
struct NameChoice {
    std::string name;
    SaveMode mode;
};
ZQTEXT32_API std::optional<NameChoice> AskEntryName(
    CWnd* parent, TextLibrary library, const std::vector<std::string>& names);

// The pages' whole actions, with their messages captioned with the application title.
// Save as: the name dialog, then the file; the name saved under, or nothing when cancelled or
// when the file could not be written (said in a message box).
ZQTEXT32_API std::optional<std::string> SaveColorSetAs(
    CWnd* parent, const std::vector<std::string>& names, const ColorSet& colors);
ZQTEXT32_API std::optional<std::string> SaveEffectAs(
    CWnd* parent, const std::vector<std::string>& names, const tagEFFECT& effect);
// Delete: asks, then removes the file; true when it was removed. A failure is shown with the
// system's reason, captioned with the library's name, and the caller keeps the entry.
ZQTEXT32_API bool DeleteEntryAsked(CWnd* parent, TextLibrary library, std::string_view name);

} // namespace zqtext32
