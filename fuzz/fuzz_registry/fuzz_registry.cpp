// Fuzz target for registry hive contents: the input is placed as the user hive and the current
// user's tree is opened, enumerated, read and written through the registry functions.
//
// What must hold besides running clean: a value just written reads back; a hive that answered
// ERROR_REGISTRY_CORRUPT when opened is left byte for byte as it was; and once any call has
// answered ERROR_REGISTRY_CORRUPT, no later change of that hive succeeds (a damaged hive is
// never rewritten).
#include <win32/Registry.h>

#include <FuzzInput.h>
#include <pravane/kernel/Guards.h>
#include <win32/WinError.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMaxDepth = 4;
constexpr DWORD kMaxItems = 24; // sub-keys and values looked at per key
constexpr int kMaxKeys = 48; // keys visited per input

void Fail(const char* what, LONG result)
{
    std::fprintf(stderr, "%s (%ld)\n", what, static_cast<long>(result));
    std::abort();
}

class Exercise {
public:
    // Notes a result: a damaged hive is reported once and stays damaged.
    LONG Read(LONG result)
    {
        m_damaged |= result == ERROR_REGISTRY_CORRUPT;
        return result;
    }
    LONG Write(LONG result)
    {
        if (m_damaged && result == ERROR_SUCCESS)
            Fail("a change of a hive already reported damaged succeeded", result);
        return Read(result);
    }

    void Visit(HKEY key, int depth)
    {
        if (++m_visited > kMaxKeys)
            return;
        std::vector<std::string> valueNames = Values(key);
        WriteValues(key, valueNames);
        for (DWORD index = 0; index < kMaxItems; ++index) {
            char name[256];
            DWORD length = sizeof name;
            FILETIME written;
            char small[4];
            DWORD smallLength = sizeof small;
            Read(RegEnumKeyExA(key, index, small, &smallLength, nullptr, nullptr, nullptr, nullptr));
            if (Read(RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, &written))
                != ERROR_SUCCESS)
                break;
            kernel::RegKey child;
            if (Read(RegOpenKeyExA(key, name, 0, KEY_READ | KEY_WRITE, child.Receive())) != ERROR_SUCCESS)
                continue;
            if (depth < kMaxDepth)
                Visit(child.Get(), depth + 1);
        }
        CreateAndDelete(key);
    }

private:
    std::vector<std::string> Values(HKEY key)
    {
        std::vector<std::string> names;
        for (DWORD index = 0; index < kMaxItems; ++index) {
            char name[256];
            DWORD nameLength = sizeof name;
            BYTE data[64];
            DWORD dataLength = sizeof data;
            DWORD type = 0;
            if (Read(RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength))
                    == ERROR_MORE_DATA
                || nameLength >= sizeof name)
                continue;
            names.emplace_back(name, nameLength);
        }
        for (const std::string& name : names)
            Query(key, name.c_str());
        return names;
    }

    // Size first, then the data in exactly that room and in one byte less.
    std::optional<std::vector<BYTE>> Query(HKEY key, const char* name, DWORD* typeOut = nullptr)
    {
        DWORD size = 0;
        DWORD type = 0;
        if (Read(RegQueryValueExA(key, name, nullptr, &type, nullptr, &size)) != ERROR_SUCCESS
            || size > 1 << 20)
            return std::nullopt;
        std::vector<BYTE> data(size + 1, 0xCD);
        DWORD exact = size;
        if (Read(RegQueryValueExA(key, name, nullptr, &type, data.data(), &exact)) != ERROR_SUCCESS)
            return std::nullopt;
        if (size > 0) {
            DWORD less = size - 1;
            if (Read(RegQueryValueExA(key, name, nullptr, nullptr, data.data(), &less)) == ERROR_SUCCESS)
                Fail("a value was copied into a buffer too small for it", ERROR_SUCCESS);
        }
        if (typeOut)
            *typeOut = type;
        data.resize(exact);
        return data;
    }

    void WriteValues(HKEY key, const std::vector<std::string>& valueNames)
    {
        static constexpr char kText[] = "written by the fuzzer";
        const BYTE* bytes = reinterpret_cast<const BYTE*>(kText);
        const char* name = valueNames.empty() ? "Fuzz" : valueNames.front().c_str();
        if (Write(RegSetValueExA(key, name, 0, REG_SZ, bytes, sizeof kText)) == ERROR_SUCCESS) {
            DWORD type = 0;
            std::optional<std::vector<BYTE>> back = Query(key, name, &type);
            if (back && (type != REG_SZ || *back != std::vector<BYTE>(bytes, bytes + sizeof kText)))
                Fail("a value just written reads back differently", ERROR_SUCCESS);
        }
        if (valueNames.size() > 1)
            Write(RegDeleteValueA(key, valueNames.back().c_str()));
    }

    void CreateAndDelete(HKEY key)
    {
        DWORD disposition = 0;
        {
            kernel::RegKey made;
            if (Write(RegCreateKeyExA(key, "Fuzz\\Child", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                    nullptr, made.Receive(), &disposition))
                != ERROR_SUCCESS)
                return;
        }
        Write(RegDeleteKeyA(key, "Fuzz\\Child"));
        if (disposition == REG_CREATED_NEW_KEY)
            Write(RegDeleteKeyA(key, "Fuzz"));
    }

    bool m_damaged = false;
    int m_visited = 0;
};

// The folders of this process: one for each input's hive, and one for an idle hive. Each input
// ends by opening the idle hive, which makes the registry close the input's (it keeps one
// connection per hive kind and replaces it when the folder changes), so an input leaves no
// allocation behind. The same two folder names every time: each new value given to setenv
// stays allocated for good.
const fuzz::ScratchFolder& Folders()
{
    static const fuzz::ScratchFolder folders("fuzz_registry");
    return folders;
}

void UseFolder(const std::string& folder)
{
    setenv("PRAVANE_REGISTRY_DIR", folder.c_str(), 1);
}

void ReleaseHive()
{
    UseFolder(Folders().File("idle"));
    kernel::RegKey root;
    RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, root.Receive());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = Folders().File("input");
    const std::string hive = folder + "/user.db";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    if (!fuzz::WriteWholeFile(hive, { data, size }))
        std::abort();
    UseFolder(folder);

    kernel::RegKey root;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, root.Receive());
    Exercise exercise;
    exercise.Read(opened);
    if (opened == ERROR_SUCCESS)
        exercise.Visit(root.Get(), 0);
    root.Reset(); // closed before the idle hive replaces this one
    ReleaseHive();
    if (opened == ERROR_REGISTRY_CORRUPT) {
        std::optional<std::string> after = fuzz::ReadWholeFile(hive);
        if (!after || after->size() != size || (size && std::memcmp(after->data(), data, size) != 0))
            Fail("a hive reported damaged when opened was changed", opened);
    }
    return 0;
}
