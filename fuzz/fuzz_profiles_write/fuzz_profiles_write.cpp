// Fuzz target for profile (INI) writing: a hostile file gets a few edits (set a key, delete a
// key, delete a section, some of them with a write failure injected), each checked against what
// the profile functions promise. The input's back holds the edits, its front the file.
//
// After an edit that succeeded, what was written reads back, no other section or key reads
// differently, and the file's other lines (comments, blank lines) are all still there. After an
// edit that failed, the file is byte for byte as it was, and no temporary file is left beside it.
#include <win32/Profiles.h>

#include <FuzzInput.h>
#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Paths.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxFile = 16 * 1024;
constexpr size_t kMaxEdits = 6;
// Room for every list the file can give, so that a cut list means a fault.
constexpr DWORD kListRoom = 4 * kMaxFile;

enum class EditKind : uint8_t { Set, DeleteKey, DeleteSection, Count };

struct Edit {
    EditKind kind;
    uint8_t sectionPick;
    uint8_t keyPick;
    std::string value;
    int failingWrite; // 0, or the write call that is made to fail
};

// A section as the profile functions show it: its name and its "key=value" lines.
struct Section {
    std::string name;
    std::vector<std::string> lines;
};
using Profile = std::vector<Section>;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string_view Trim(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view WithoutQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view KeyOf(std::string_view line)
{
    return Trim(line.substr(0, line.find('=')));
}

std::vector<std::string> SplitList(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> items;
    std::string_view rest(buffer.data(), length);
    while (!rest.empty()) {
        size_t cut = rest.find('\0');
        items.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    }
    return items;
}

std::vector<std::string> ReadList(LPCSTR section, const std::string& path, bool wholeSection)
{
    std::vector<char> buffer(kListRoom);
    DWORD length = wholeSection
        ? GetPrivateProfileSectionA(section, buffer.data(), kListRoom, path.c_str())
        : GetPrivateProfileStringA(section, nullptr, "", buffer.data(), kListRoom, path.c_str());
    if (length >= kListRoom - 2)
        Fail("a list was cut though the buffer can hold the whole file");
    return SplitList(buffer, length);
}

Section* FindSection(Profile& profile, std::string_view name)
{
    auto it = std::find_if(profile.begin(), profile.end(),
        [&](const Section& s) { return kernel::EqualsNoCase(s.name, Trim(name)); });
    return it == profile.end() ? nullptr : &*it;
}

// Every section the file lists, each once: a later one of the same name cannot be reached.
Profile ReadProfile(const std::string& path)
{
    Profile profile;
    for (const std::string& name : ReadList(nullptr, path, false)) {
        if (!FindSection(profile, name))
            profile.push_back({ name, ReadList(name.c_str(), path, true) });
    }
    return profile;
}

// The file's lines as the profile functions split them.
std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    }
    return lines;
}

// True when after is before with at most removed lines taken out and added lines put in, all
// in one place.
bool ChangedInOnePlace(const std::vector<std::string>& before, const std::vector<std::string>& after,
    size_t removed, size_t added)
{
    size_t prefix
        = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
        && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.size() - prefix - suffix <= removed && after.size() - prefix - suffix <= added;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    auto at = whole.begin();
    for (const std::string& line : part) {
        at = std::find(at, whole.end(), line);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

std::string PickSection(const Profile& profile, uint8_t pick)
{
    static constexpr std::array<const char*, 6> kNames
        = { "Settings", "SETTINGS", " New Section ", "", "a]b", "two\nlines" };
    if (pick < profile.size())
        return profile[pick].name;
    return kNames[pick % kNames.size()];
}

std::string PickKey(const Section* section, uint8_t pick)
{
    static constexpr std::array<const char*, 8> kKeys
        = { "Name", "NAME", " spaced key ", "", ";comment", " [bracket", "a=b", "cr\r" };
    if (section && pick < section->lines.size())
        return std::string(KeyOf(section->lines[pick]));
    return kKeys[pick % kKeys.size()];
}

// What the profile should show after a successful edit.
void Apply(Profile& profile, EditKind kind, const std::string& sectionName, const std::string& key,
    const std::string& value)
{
    Section* section = FindSection(profile, sectionName);
    if (kind == EditKind::DeleteSection) {
        if (section)
            profile.erase(profile.begin() + (section - profile.data()));
        return;
    }
    auto line = section ? std::find_if(section->lines.begin(), section->lines.end(),
                    [&](const std::string& l) { return kernel::EqualsNoCase(KeyOf(l), Trim(key)); })
                        : std::vector<std::string>::iterator();
    bool found = section && line != section->lines.end();
    if (kind == EditKind::DeleteKey) {
        if (found)
            section->lines.erase(line);
        return;
    }
    if (found) {
        *line = std::string(Trim(std::string(KeyOf(*line)) + "=" + value)); // the key keeps its spelling
        return;
    }
    std::string added(Trim(std::string(Trim(key)) + "=" + value));
    if (section)
        section->lines.push_back(added);
    else
        profile.push_back({ std::string(Trim(sectionName)), { added } });
}

bool OnlyTheFileIsThere(const fuzz::ScratchFolder& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename() != "profile.ini")
            return false;
    }
    return true;
}

void RunEdit(const fuzz::ScratchFolder& folder, const std::string& path, const Edit& edit, bool checkModel)
{
    std::optional<std::string> textBefore = fuzz::ReadWholeFile(path);
    Profile before = ReadProfile(path);
    std::string sectionName = PickSection(before, edit.sectionPick);
    std::string key = PickKey(FindSection(before, sectionName), edit.keyPick);

    if (edit.failingWrite)
        kernel::InjectFault(kernel::Fault::FileWrite, edit.failingWrite);
    BOOL written = FALSE;
    switch (edit.kind) {
    case EditKind::Set:
        written
            = WritePrivateProfileStringA(sectionName.c_str(), key.c_str(), edit.value.c_str(), path.c_str());
        break;
    case EditKind::DeleteKey:
        written = WritePrivateProfileStringA(sectionName.c_str(), key.c_str(), nullptr, path.c_str());
        break;
    case EditKind::DeleteSection:
        written = WritePrivateProfileStringA(sectionName.c_str(), nullptr, nullptr, path.c_str());
        break;
    case EditKind::Count:
        break;
    }
    kernel::ClearFaults();

    std::optional<std::string> textAfter = fuzz::ReadWholeFile(path);
    if (!OnlyTheFileIsThere(folder))
        Fail("a temporary file was left beside the profile");
    if (!written) {
        if (textAfter != textBefore)
            Fail("a failed write changed the file");
        return;
    }
    if (!checkModel)
        return;

    Profile expected = before;
    Apply(expected, edit.kind, sectionName, key, edit.value);
    Profile after = ReadProfile(path);
    auto same = [](const Profile& a, const Profile& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
            [](const Section& x, const Section& y) { return x.name == y.name && x.lines == y.lines; });
    };
    if (!same(after, expected))
        Fail("the edit changed what other keys or sections read, or did not take");

    if (edit.kind == EditKind::Set) {
        char buffer[256];
        GetPrivateProfileStringA(
            sectionName.c_str(), key.c_str(), "\x01missing", buffer, sizeof buffer, path.c_str());
        if (buffer != WithoutQuotes(Trim(edit.value)))
            Fail("the value written does not read back");
    }

    std::vector<std::string> linesBefore = LinesOf(textBefore.value_or(""));
    std::vector<std::string> linesAfter = LinesOf(textAfter.value_or(""));
    bool kept = edit.kind == EditKind::DeleteSection ? IsSubsequence(linesAfter, linesBefore)
        : edit.kind == EditKind::DeleteKey           ? ChangedInOnePlace(linesBefore, linesAfter, 1, 0)
                                                     : ChangedInOnePlace(linesBefore, linesAfter, 1, 2);
    if (!kept)
        Fail("the edit lost or changed lines it did not touch");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    bool fileExists = in.TakeByte() % 8 != 0;
    std::vector<Edit> edits(1 + in.TakeByte() % kMaxEdits);
    for (Edit& edit : edits) {
        edit.kind = static_cast<EditKind>(in.TakeByte() % static_cast<uint8_t>(EditKind::Count));
        edit.sectionPick = in.TakeByte();
        edit.keyPick = in.TakeByte();
        std::span<const uint8_t> value = in.TakeBytes(in.TakeByte() % 24);
        edit.value.assign(value.begin(), std::find(value.begin(), value.end(), 0));
        uint8_t fault = in.TakeByte();
        edit.failingWrite = fault < 32 ? 1 + fault % 2 : 0;
    }
    std::span<const uint8_t> image = in.Rest();
    if (image.size() > kMaxFile)
        return 0;

    fuzz::ScratchFolder folder("fuzz_profiles_write");
    const std::string path = folder.File("profile.ini");
    if (fileExists && !fuzz::WriteWholeFile(path, image))
        std::abort();
    // The functions' lists end names at a zero byte, so they cannot show a file holding one as
    // it is; such files are still edited, but only the failure rules are checked.
    const bool checkModel = std::find(image.begin(), image.end(), 0) == image.end();
    for (const Edit& edit : edits)
        RunEdit(folder, path, edit, checkModel);
    return 0;
}
