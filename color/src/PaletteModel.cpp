// The palette's libraries: reading the folder and the edits that keep each library writable.
#include "PaletteModel.h"

#include <zqcolor/ColorItem.h>

#include <win32/Files.h>

#include <algorithm>

namespace zqcolor {

ColorList CubeColors()
{
    ColorList colors(kCubeSize);
    for (int index = 0; index < kCubeSize; ++index)
        colors[index] = CubeColor(index);
    return colors;
}

PaletteModel::PaletteModel()
{
    m_libraries.push_back(ColorLibrary { kDefaultLibrary, CubeColors(), false, CString() });
}

void PaletteModel::ReadFolder(const std::string& folder)
{
    WIN32_FIND_DATAA found {};
    HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const CString name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name.CompareNoCase(kDefaultLibrary) == 0)
            continue;
        ColorList colors;
        if (ReadColorLibraryFile(folder + found.cFileName, colors) == LibraryRead::Ok)
            m_libraries.push_back(ColorLibrary { name, std::move(colors), false, name });
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

std::optional<int> PaletteModel::Find(const CString& name) const
{
    for (size_t i = 0; i < m_libraries.size(); ++i)
        if (m_libraries[i].name == name)
            return static_cast<int>(i);
    return std::nullopt;
}

EditResult PaletteModel::CheckEditable(int library) const
{
    if (library == 0)
        return EditResult::DefaultReadOnly;
    if (library < 0 || library >= static_cast<int>(m_libraries.size()))
        return EditResult::NoLibrary;
    return EditResult::Done;
}

EditResult PaletteModel::Insert(int library, int position, std::span<const COLORREF> colors)
{
    if (const EditResult check = CheckEditable(library); check != EditResult::Done)
        return check;
    ColorList& target = m_libraries[library].colors;
    if (colors.size() > kMaxLibraryColors - std::min(target.size(), kMaxLibraryColors))
        return EditResult::Full;
    position = std::clamp(position, 0, static_cast<int>(target.size()));
    target.insert(target.begin() + position, colors.begin(), colors.end());
    m_libraries[library].modified = true;
    return EditResult::Done;
}

EditResult PaletteModel::Remove(int library, std::span<const int> positions)
{
    if (const EditResult check = CheckEditable(library); check != EditResult::Done)
        return check;
    ColorList& target = m_libraries[library].colors;
    ColorList kept;
    kept.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i)
        if (!std::binary_search(positions.begin(), positions.end(), static_cast<int>(i)))
            kept.push_back(target[i]);
    target = std::move(kept);
    m_libraries[library].modified = true;
    return EditResult::Done;
}

EditResult PaletteModel::Replace(int library, int position, COLORREF color)
{
    if (const EditResult check = CheckEditable(library); check != EditResult::Done)
        return check;
    ColorList& target = m_libraries[library].colors;
    if (position < 0 || position >= static_cast<int>(target.size()))
        return EditResult::Done;
    target[position] = color;
    m_libraries[library].modified = true;
    return EditResult::Done;
}

} // namespace zqcolor
