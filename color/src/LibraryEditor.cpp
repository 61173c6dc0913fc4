// LibraryEditor: library names, generated colours, and writing the changes whole at OK.
#include "LibraryEditor.h"

#include <jv32/Drawing.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cmath>

namespace zqcolor {

namespace {

bool SameNameIgnoringCase(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

// The nearest whole value of v, cut to its low byte.
int Rounded(float v)
{
    return static_cast<int>(static_cast<long>(v + 0.5f)) & 0xFF;
}

// Removes a file; a file already gone is no failure.
bool RemoveFile(const std::string& path, DWORD& error)
{
    if (DeleteFileA(path.c_str()))
        return true;
    error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

ColorList InterpolateColors(
    const std::array<int, 3>& first, const std::array<int, 3>& last, int count, GeneratorMode mode)
{
    ColorList colors;
    if (count < 1)
        return colors;
    std::array<float, 3> value {}, step {};
    for (int i = 0; i < 3; ++i) {
        value[i] = static_cast<float>(first[i] & 0xFF);
        step[i] = count > 1
            ? static_cast<float>((last[i] & 0xFF) - (first[i] & 0xFF)) / static_cast<float>(count - 1)
            : 0.0f;
    }
    for (int j = 0; j < count; ++j) {
        const int a = Rounded(value[0]), b = Rounded(value[1]), c = Rounded(value[2]);
        if (mode == GeneratorMode::Rgb)
            colors.push_back(static_cast<COLORREF>(a | b << 8 | c << 16));
        else
            colors.push_back(HLStoRGB(static_cast<DWORD>(a | c << 8 | b << 16)));
        for (int i = 0; i < 3; ++i)
            value[i] += step[i];
    }
    return colors;
}

LibraryEditor::LibraryEditor(PaletteModel& model, std::string folder)
    : m_model(model)
    , m_folder(std::move(folder))
{
}

bool LibraryEditor::FileTaken(const CString& name) const
{
    // A file the palette did not list (a damaged library, a folder) must not be overwritten
    // unasked; a file that waits for deletion is free.
    if (GetFileAttributesA(PathOf(name).c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    return std::none_of(m_deletedFiles.begin(), m_deletedFiles.end(),
        [&](const CString& deleted) { return SameNameIgnoringCase(deleted, name); });
}

NameCheck LibraryEditor::CheckName(CString& name, int self) const
{
    name.TrimRight(' ');
    if (!IsValidLibraryName(std::string_view(name, name.GetLength())))
        return NameCheck::Invalid;
    const auto& libraries = m_model.Libraries();
    for (size_t i = 0; i < libraries.size(); ++i)
        if (static_cast<int>(i) != self && SameNameIgnoringCase(libraries[i].name, name))
            return NameCheck::Taken;
    const bool ownFile = self > 0 && SameNameIgnoringCase(libraries[self].fileName, name);
    if (!ownFile && FileTaken(name))
        return NameCheck::Taken;
    return NameCheck::Ok;
}

int LibraryEditor::NewLibrary(CString name, NameCheck& check)
{
    check = CheckName(name);
    if (check != NameCheck::Ok)
        return -1;
    m_model.Libraries().push_back(ColorLibrary { name, ColorList {}, true, CString() });
    return static_cast<int>(m_model.Libraries().size()) - 1;
}

NameCheck LibraryEditor::RenameLibrary(int library, CString name)
{
    const NameCheck check = CheckName(name, library);
    if (check == NameCheck::Ok) {
        m_model.Libraries()[library].name = name;
        m_model.Libraries()[library].modified = true;
    }
    return check;
}

EditResult LibraryEditor::DeleteLibrary(int library)
{
    if (const EditResult check = m_model.CheckEditable(library); check != EditResult::Done)
        return check;
    auto& libraries = m_model.Libraries();
    if (!libraries[library].fileName.IsEmpty())
        m_deletedFiles.push_back(libraries[library].fileName);
    libraries.erase(libraries.begin() + library);
    return EditResult::Done;
}

std::vector<SaveFailure> LibraryEditor::Save()
{
    std::vector<SaveFailure> failures;
    std::vector<CString> stillDeleted;
    for (const CString& file : m_deletedFiles) {
        DWORD error = 0;
        if (!RemoveFile(PathOf(file), error)) {
            failures.push_back(SaveFailure { file, error });
            stillDeleted.push_back(file);
        }
    }
    m_deletedFiles = std::move(stillDeleted);

    auto& libraries = m_model.Libraries();
    for (size_t i = 1; i < libraries.size(); ++i) {
        ColorLibrary& library = libraries[i];
        if (!library.modified)
            continue;
        DWORD error = 0;
        bool done;
        if (library.colors.empty()) {
            // An empty library has no file.
            done = RemoveFile(PathOf(library.name), error);
        } else {
            done = WriteColorLibraryFile(PathOf(library.name), library.colors);
            if (!done)
                error = GetLastError();
        }
        // A renamed library leaves no file under its former name. Names that differ only in
        // letter case name one file here.
        if (done && !library.fileName.IsEmpty() && !SameNameIgnoringCase(library.fileName, library.name))
            done = RemoveFile(PathOf(library.fileName), error);
        if (!done) {
            failures.push_back(SaveFailure { library.name, error });
            continue;
        }
        library.modified = false;
        library.fileName = library.colors.empty() ? CString() : library.name;
    }
    return failures;
}

} // namespace zqcolor
