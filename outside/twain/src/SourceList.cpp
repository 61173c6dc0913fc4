// Finding the data-source modules of a folder and the devices they serve.
#include "SourceList.h"

#include <twain/SourceModule.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>

namespace twain {

namespace {

// A guard against a module listing without end.
constexpr int kMaxDevicesPerModule = 64;

bool HasSourceExtension(const std::string& name)
{
    if (name.size() < 3)
        return false;
    const std::string tail = name.substr(name.size() - 3);
    // Setting bit 0x20 folds case: 'D' (0x44) becomes 'd' (0x64), so "x.DS" matches as "x.ds"
    // does.
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 's';
}

// Regular files only: stat follows links, so a dangling link or a folder falls out here.
bool IsRegularFile(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> SourceFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // With the error argument a missing folder gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (HasSourceExtension(name) && IsRegularFile(entry.path().string()))
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the listing, and with it the first source,
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::shared_ptr<SourceModule> SourceModule::Load(const std::string& posixPath)
{
    // RTLD_LOCAL keeps the modules' equally named DS_Entry symbols apart, and RTLD_NOW makes an
    // unresolved function fail here, not at a later call.
    void* handle = dlopen(posixPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto entry = reinterpret_cast<DSENTRYPROC>(dlsym(handle, "DS_Entry"));
    if (!entry) {
        dlclose(handle);
        return nullptr;
    }
    // The constructor is private, so make_shared cannot be used. The object now owns the handle
    // and closes it when destroyed.
    return std::shared_ptr<SourceModule>(new SourceModule(posixPath, handle, entry));
}

SourceModule::~SourceModule()
{
    dlclose(m_handle);
}

std::vector<ListedSource> ListSources(const std::string& posixFolder)
{
    std::vector<ListedSource> sources;
    for (const std::string& path : SourceFiles(posixFolder)) {
        std::shared_ptr<SourceModule> module = SourceModule::Load(path);
        if (!module)
            continue;
        TW_UINT16 msg = MSG_GETFIRST;
        for (int device = 0; device < kMaxDevicesPerModule; ++device, msg = MSG_GETNEXT) {
            TW_IDENTITY identity {};
            if (module->Call(nullptr, DG_CONTROL, DAT_IDENTITY, msg, &identity) != TWRC_SUCCESS)
                break;
            // Each entry shares the module, so one that lists no device is unloaded at the end of
            // its turn.
            sources.push_back({ module, identity });
        }
    }
    return sources;
}

std::string ProductNameOf(const TW_IDENTITY& identity)
{
    // A name that fills the field has no terminator, so the search for one must stop at the
    // field's size.
    const char* name = identity.ProductName;
    return std::string(name, strnlen(name, sizeof identity.ProductName));
}

} // namespace twain
