// What the Open and Save dialogs make of the names typed or picked, and how a choice is written
// back into the caller's record. No windows here, so each rule can be tested apart.
#pragma once

#include <win32/CommDlg.h>

#include <string>
#include <string_view>
#include <vector>

namespace commdlg {

// The names in the name field: one name as typed, or several each in double quotes
// ("a.txt" "b.txt"). Blanks around a lone name do not count.
std::vector<std::string> ParseNameList(std::string_view text);

// The field's text for the names picked in the list: a lone name as it is, several quoted.
std::string FormatNameList(const std::vector<std::string>& names);

// The drive-letter path of `name` inside `folder`. A name with a drive, or starting with `\` or
// `/`, is absolute and stands for itself; "." and ".." fold lexically either way, so they mean
// what they say and nothing else is followed.
std::string JoinPath(std::string_view folder, std::string_view name);

// The name with "." and the default extension added when its file name has no extension.
std::string WithDefaultExtension(std::string_view name, std::string_view defaultExtension);

// Writes one chosen file: lpstrFile (with a second zero after it when several could have been
// chosen in the Explorer style), nFileOffset, nFileExtension and lpstrFileTitle. Answers 0,
// or FNERR_BUFFERTOOSMALL with the size needed (in characters, with the terminator) in the first
// two bytes of lpstrFile.
DWORD StoreSingleChoice(OPENFILENAMEA& ofn, std::string_view path);

// Writes several files of one folder: "folder\0name\0name\0\0" in the Explorer style, else
// "folder name name\0"; nFileOffset is the first name's. Same answers as above.
DWORD StoreMultipleChoice(OPENFILENAMEA& ofn, std::string_view folder, const std::vector<std::string>& names);

} // namespace commdlg
