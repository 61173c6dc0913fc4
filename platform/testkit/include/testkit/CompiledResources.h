// Resource scripts compiled while a test runs and registered with the test program, for round
// trips between the resource compiler and the loaders. For test programs that link
// pravane_rescomp_core.
#pragma once

#include <pravane/user/ResourceRegistry.h>
#include <rescomp/Script.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace testkit {

// Compiles `script`, written into a scratch folder beside copies of `files` from `folder`.
inline rescomp::ParseResult CompileScript(
    const std::string& script, const std::filesystem::path& folder, std::initializer_list<const char*> files)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("compiled-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* file : files)
        fs::copy_file(folder / file, dir / file, fs::copy_options::overwrite_existing);
    std::ofstream(dir / "script.rcs", std::ios::binary) << script;
    rescomp::ParseResult result = rescomp::ParseScript((dir / "script.rcs").string());
    fs::remove_all(dir);
    return result;
}

// Fills `table` with entries for `resources` (numbered types and names), then `extra`, and
// registers it. `table` is a static array of the test program: the registry tells whose
// resources they are from where the table lies. The resources must outlive the program's use.
inline bool RegisterResources(std::span<user::ResourceEntry> table,
    const std::vector<rescomp::Resource>& resources, std::span<const user::ResourceEntry> extra = {})
{
    if (resources.size() + extra.size() > table.size())
        return false;
    size_t i = 0;
    for (const rescomp::Resource& r : resources)
        table[i++]
            = { nullptr, r.type.id, nullptr, r.name.id, r.data.data(), static_cast<DWORD>(r.data.size()) };
    for (const user::ResourceEntry& e : extra)
        table[i++] = e;
    return user::RegisterModuleResources(table.data(), i);
}

} // namespace testkit
