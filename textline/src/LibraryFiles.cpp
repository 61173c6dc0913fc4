// The files of the colour-set and effects libraries: their archive forms, the listing of a
// folder, and saving and deleting entries. A file is written whole under a temporary name in the
// folder and renamed into place, so a failure leaves the old entry as it was.
#include <zqtext32/TextLibraries.h>

#include "EffectText.h"
#include "LibraryFolders.h"
#include "LibraryIds.h"
#include "LibraryModule.h"

#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Guards.h>

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using zqtext32::ColorSet;
using zqtext32::LibraryResult;
using zqtext32::SaveMode;
using zqtext32::TextLibrary;

// A saved colour set is a few hundred bytes; a file past this is not one of ours.
constexpr DWORD kLargestFile = 1 << 20;

struct CloseFind {
    void operator()(HANDLE find) const noexcept { FindClose(find); }
};
using FindGuard = kernel::UniqueHandle<HANDLE, CloseFind>;

struct CloseFile {
    void operator()(HANDLE file) const noexcept { CloseHandle(file); }
};
using FileGuard = kernel::UniqueHandle<HANDLE, CloseFile>;

HANDLE NullForInvalid(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// The archive's bytes once it is closed.
std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    std::unique_ptr<BYTE, decltype(&std::free)> data(file.Detach(), &std::free);
    return std::vector<BYTE>(data.get(), data.get() + length);
}

// Reads an archive over `bytes`; false when it ends early, holds bytes after what `read` took
// (what a count one down leaves, its records lost without a word) or is otherwise damaged.
bool Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    std::vector<BYTE> copy(bytes); // the memory file reads a buffer it may write
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        return ar.BytesLeft() == 0;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

std::vector<BYTE> FormatColorSet(const ColorSet& colors)
{
    return Store([&](CArchive& ar) {
        ar << static_cast<int>(colors.size());
        for (DColorItem item : colors)
            item.Serialize(ar);
    });
}

// A count below 20 leaves the remaining colours at their defaults; records past the twentieth
// are read and dropped.
std::optional<ColorSet> ParseColorSet(const std::vector<BYTE>& bytes)
{
    ColorSet colors {};
    bool negative = false;
    const bool read = Load(bytes, [&](CArchive& ar) {
        int count = 0;
        ar >> count;
        negative = count < 0;
        for (int entry = 0; entry < count; ++entry) {
            DColorItem item;
            item.Serialize(ar);
            if (entry < DTLine::kColors)
                colors[entry] = item;
        }
    });
    if (!read || negative)
        return kernel::Corrupt("not a colour set");
    return colors;
}

std::vector<BYTE> FormatEffect(const tagEFFECT& effect)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4d %4d %4d %4d %4d ", effect.nEffect, effect.nParam1, effect.nParam2,
        effect.nParam3, effect.nParam4);
    return Store([&](CArchive& ar) { ar << CString(text); });
}

// The five numbers after the string's last colon (the whole string without one).
std::optional<tagEFFECT> ParseEffect(const std::vector<BYTE>& bytes)
{
    CString text;
    if (!Load(bytes, [&](CArchive& ar) { ar >> text; }))
        return kernel::Corrupt("not an effect");
    const std::string_view whole(text, static_cast<size_t>(text.GetLength()));
    const size_t colon = whole.rfind(':');
    const std::vector<int32_t> numbers
        = textline::ReadIntegers(colon == std::string_view::npos ? whole : whole.substr(colon + 1), 5, 10);
    if (numbers.size() < 5)
        return kernel::Corrupt("an effect without its five numbers");
    return tagEFFECT { numbers[0], { 1, 0, 0, 0 }, numbers[1], numbers[2], numbers[3], numbers[4] };
}

// The whole file, or nothing with the reason.
std::optional<std::vector<BYTE>> ReadWholeFile(const std::string& path, std::string& reason)
{
    FileGuard file(NullForInvalid(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file) {
        reason = textline::SystemText(GetLastError());
        return std::nullopt;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file.Get(), &high);
    if (high != 0 || size > kLargestFile) {
        reason = "too large";
        return std::nullopt;
    }
    // One byte more than the size shows a file that grew meanwhile.
    std::vector<BYTE> bytes(size + 1);
    DWORD filled = 0;
    for (DWORD got = 1; got != 0 && filled < bytes.size(); filled += got) {
        if (!ReadFile(file.Get(), bytes.data() + filled, static_cast<DWORD>(bytes.size()) - filled, &got,
                nullptr)) {
            reason = textline::SystemText(GetLastError());
            return std::nullopt;
        }
    }
    if (filled > kLargestFile) {
        reason = "too large";
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

template <class Entry, class Parse>
zqtext32::LibraryListing<Entry> ReadFolder(TextLibrary library, Parse parse, const char* damage)
{
    zqtext32::LibraryListing<Entry> listing;
    const std::string folder = zqtext32::LibraryFolder(library);
    if (folder.empty())
        return listing;
    WIN32_FIND_DATAA found {};
    FindGuard find(NullForInvalid(FindFirstFileA((folder + "*").c_str(), &found)));
    if (!find)
        return listing;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::string name = found.cFileName;
        const std::optional<std::string> path = textline::EntryPath(library, name);
        if (!path || zqtext32::TrimEntryName(name) != name) {
            listing.damaged.push_back({ name, "not a name an entry can have" });
            continue;
        }
        std::string reason;
        const std::optional<std::vector<BYTE>> bytes = ReadWholeFile(*path, reason);
        if (!bytes) {
            listing.damaged.push_back({ name, reason });
            continue;
        }
        if (auto value = parse(*bytes))
            listing.entries.push_back({ name, *value });
        else
            listing.damaged.push_back({ name, damage });
    } while (FindNextFileA(find.Get(), &found));
    return listing;
}

// Writes `bytes` whole as the file at `path`: over an existing file only with
// SaveMode::Replace, so nothing is replaced that the user did not agree to.
bool WriteEntryFile(const std::string& path, const std::vector<BYTE>& bytes, SaveMode mode)
{
    const auto existing
        = mode == SaveMode::Replace ? kernel::ExistingTarget::Replace : kernel::ExistingTarget::Keep;
    return kernel::ReplaceFileContents(path, bytes, kernel::ReplaceOptions { .existing = existing });
}

LibraryResult SaveEntry(
    TextLibrary library, std::string_view name, const std::vector<BYTE>& bytes, SaveMode mode)
{
    const std::optional<std::string> path = textline::EntryPath(library, name);
    if (!path)
        return LibraryResult::InvalidName;
    const std::string folder = zqtext32::LibraryFolder(library);
    // The library folder and the folder of every library (failures show at the write).
    const std::string parent = folder.substr(0, folder.find_last_of('\\', folder.size() - 2) + 1);
    CreateDirectoryA(parent.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    if (mode == SaveMode::New && GetFileAttributesA(path->c_str()) != INVALID_FILE_ATTRIBUTES)
        return LibraryResult::Exists;
    if (WriteEntryFile(*path, bytes, mode))
        return LibraryResult::Ok;
    return mode == SaveMode::New && GetLastError() == ERROR_FILE_EXISTS ? LibraryResult::Exists
                                                                        : LibraryResult::Failed;
}

} // namespace

namespace zqtext32 {

LibraryListing<ColorSetEntry> ReadColorSets()
{
    return kernel::ExportBoundary(LibraryListing<ColorSetEntry> {},
        [&] { return ReadFolder<ColorSetEntry>(TextLibrary::ColorSets, ParseColorSet, "not a colour set"); });
}

LibraryListing<EffectEntry> ReadEffects()
{
    return kernel::ExportBoundary(LibraryListing<EffectEntry> {},
        [&] { return ReadFolder<EffectEntry>(TextLibrary::Effects, ParseEffect, "not an effect"); });
}

LibraryResult SaveColorSet(std::string_view name, const ColorSet& colors, SaveMode mode)
{
    return kernel::ExportBoundary(LibraryResult::Failed,
        [&] { return SaveEntry(TextLibrary::ColorSets, name, FormatColorSet(colors), mode); });
}

LibraryResult SaveEffect(std::string_view name, const tagEFFECT& effect, SaveMode mode)
{
    return kernel::ExportBoundary(LibraryResult::Failed,
        [&] { return SaveEntry(TextLibrary::Effects, name, FormatEffect(effect), mode); });
}

LibraryResult DeleteEntry(TextLibrary library, std::string_view name)
{
    return kernel::ExportBoundary(LibraryResult::Failed, [&] {
        const std::optional<std::string> path = textline::EntryPath(library, name);
        if (!path)
            return LibraryResult::InvalidName;
        return DeleteFileA(path->c_str()) ? LibraryResult::Ok : LibraryResult::Failed;
    });
}

int MatchingColorSet(const std::vector<ColorSetEntry>& sets, const DTLine& line)
{
    const int compared = 2 * line.GetEffectPlaneCount() + 2;
    for (size_t at = 0; at < sets.size(); ++at) {
        const ColorSet& colors = sets[at].colors;
        if (std::equal(colors.begin(), colors.begin() + compared, line.m_aColors.begin(),
                [](const DColorItem& a, const DColorItem& b) { return a == b; }))
            return static_cast<int>(at);
    }
    return -1;
}

} // namespace zqtext32
