// The colour-library editor's work on the palette's libraries, apart from its dialog: naming,
// creating, renaming and deleting libraries, generating colours between two, and writing the
// changes at OK. Nothing reaches the folder before OK: deletions and renames wait for it too.
#pragma once

#include "PaletteModel.h"

#include <array>
#include <string>
#include <vector>

namespace zqcolor {

enum class NameCheck {
    Ok,
    Invalid, // empty, a folder name, or a character a file name cannot hold
    Taken, // another library, or a file of the folder, has the name (letter case aside)
};

enum class GeneratorMode { Rgb, Hls };

// `count` colours from `first` to `last` (three fields each, 0..255), evenly spaced: red, green
// and blue, or hue, saturation and lightness on the 0..240 scale.
ZQCOLOR_API ColorList InterpolateColors(
    const std::array<int, 3>& first, const std::array<int, 3>& last, int count, GeneratorMode mode);

// A library that could not be written or removed at OK, and why (the system's error code).
struct SaveFailure {
    CString library;
    DWORD error;
};

class ZQCOLOR_API LibraryEditor {
public:
    // Edits the libraries of `model`, read from `folder` (with its trailing backslash).
    LibraryEditor(PaletteModel& model, std::string folder);

    // Trailing blanks go; the rest of the name must be a valid library name that no other
    // library (but `self`) and no other file of the folder has.
    NameCheck CheckName(CString& name, int self = -1) const;
    // A new empty library at the end; its position, or -1 with the check's answer.
    int NewLibrary(CString name, NameCheck& check);
    NameCheck RenameLibrary(int library, CString name);
    // Takes the library out; its file goes at Save.
    EditResult DeleteLibrary(int library);

    // Writes every changed library and removes the files of deleted, renamed-away and emptied
    // ones. What failed stays changed, so a later Save tries it again.
    std::vector<SaveFailure> Save();

private:
    std::string PathOf(const CString& name) const { return m_folder + static_cast<LPCTSTR>(name); }
    bool FileTaken(const CString& name) const;

    PaletteModel& m_model;
    std::string m_folder;
    std::vector<CString> m_deletedFiles; // files of libraries deleted since the last Save
};

} // namespace zqcolor
