// The palette's libraries apart from its windows: "Default" (the cube) and the libraries read
// from the colour-library folder, each with its colours and whether it changed, and the edits
// the palette and the editor make to them. No edit lets a library grow past what its file can
// hold.
#pragma once

#include <zqcolor/ColorLibraryFile.h>

#include <classlib/String.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zqcolor {

struct ColorLibrary {
    CString name;
    ColorList colors;
    bool modified = false;
    // The name of the library's file in the folder when it was read; empty for a library made
    // since. A rename writes the new name and removes this one.
    CString fileName;
};

enum class EditResult {
    Done,
    DefaultReadOnly, // "Default" is never changed
    NoLibrary, // no library is selected
    Full, // the library would hold more than kMaxLibraryColors
};

class ZQCOLOR_API PaletteModel {
public:
    // "Default" alone.
    PaletteModel();

    // Adds every library file of `folder` (with its trailing backslash) that reads as one, in
    // the listing's order, after "Default": sub-folders, damaged files and a file named
    // "Default" in any letter case are left out.
    void ReadFolder(const std::string& folder);

    std::vector<ColorLibrary>& Libraries() { return m_libraries; }
    const std::vector<ColorLibrary>& Libraries() const { return m_libraries; }
    // The position of the library named exactly `name`, or nothing.
    std::optional<int> Find(const CString& name) const;

    // Inserts `colors` before `position` (limited to 0..n) of library `library`.
    EditResult Insert(int library, int position, std::span<const COLORREF> colors);
    // Removes the colours at `positions` (ascending; positions past the colours are ignored).
    EditResult Remove(int library, std::span<const int> positions);
    // Puts `color` at `position` (0..n-1).
    EditResult Replace(int library, int position, COLORREF color);
    // Whether library `library` may be edited at all.
    EditResult CheckEditable(int library) const;

private:
    std::vector<ColorLibrary> m_libraries;
};

// The 125 cube colours in cube order.
ZQCOLOR_API ColorList CubeColors();

} // namespace zqcolor
