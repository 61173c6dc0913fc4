// Module handles over the dynamic loader: the program and its libraries by name or address,
// run-time loading and exports by name, file names as drive-letter paths.
#include <win32/Modules.h>

#include <platform/HandleTable.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>
#include <win32/WinError.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// One module the layer has handed out a handle for. The entry keeps one loader reference for
// its whole life, so its link map stays valid; LoadLibraryA counts on top of it. A module the
// loader mapped with the program stays mapped until the process ends: it needs no reference
// until a lookup of an export asks for one, and its path is resolved when first asked for, so
// that the libraries finding their own handles as they initialise cost no loader calls.
struct Module {
    void* loaderHandle = nullptr; // null until first needed for a module mapped with the program
    const link_map* map = nullptr;
    std::string path; // POSIX; empty until first needed for a module found by address
    unsigned loadCount = 0;
    bool pinned = false; // found, not loaded: lives as long as the process
};

std::string ProgramPath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

std::string RealPath(const char* path)
{
    char* resolved = realpath(path, nullptr);
    if (!resolved)
        return path;
    std::string result(resolved);
    free(resolved);
    return result;
}

const link_map* MapOf(void* loaderHandle)
{
    link_map* map = nullptr;
    return dlinfo(loaderHandle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// The objects mapped so far, sorted: the program's own set while it starts.
std::vector<const link_map*> MappedObjects(const link_map* any)
{
    std::vector<const link_map*> maps;
    const link_map* first = any;
    while (first && first->l_prev)
        first = first->l_prev;
    for (const link_map* map = first; map; map = map->l_next)
        maps.push_back(map);
    std::sort(maps.begin(), maps.end());
    return maps;
}

std::string PathOf(Module& module)
{
    if (module.path.empty() && module.map && module.map->l_name && *module.map->l_name)
        module.path = RealPath(module.map->l_name);
    return module.path;
}

// The loader's handle for dlsym; taken on first use for a module mapped with the program.
void* LoaderHandleOf(Module& module)
{
    if (!module.loaderHandle && module.map && module.map->l_name)
        module.loaderHandle = dlopen(module.map->l_name, RTLD_LAZY | RTLD_NOLOAD);
    return module.loaderHandle;
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string AsciiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return result;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size()
        && kernel::EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsSharedObjectName(std::string_view name)
{
    return EndsWithNoCase(name, ".so") || name.find(".so.") != std::string_view::npos;
}

// The stem of a Windows module name: "jv32.dll" and "jv32" -> "jv32".
std::string_view StemOf(std::string_view fileName)
{
    for (std::string_view extension : { ".dll", ".exe" })
        if (EndsWithNoCase(fileName, extension))
            return fileName.substr(0, fileName.size() - extension.size());
    return fileName;
}

// The shared-object file names a module name may stand for, most likely first.
std::vector<std::string> LibraryFileNames(std::string_view fileName)
{
    if (IsSharedObjectName(fileName))
        return { std::string(fileName) };
    const std::string stem(StemOf(fileName));
    std::vector<std::string> names { "lib" + stem + ".so" };
    if (AsciiLower(stem) != stem)
        names.push_back("lib" + AsciiLower(stem) + ".so");
    return names;
}

class ModuleRegistry {
public:
    static ModuleRegistry& Instance()
    {
        // Never destroyed: libraries may ask for module handles while the process exits.
        static auto* registry = new ModuleRegistry();
        return *registry;
    }

    HMODULE Program()
    {
        std::lock_guard lock(m_mutex);
        return ToHandle(m_program);
    }

    // The handle for a module already in the process, found by its link map; registered
    // (pinned) on first sight.
    HMODULE FindOrPin(const link_map* map)
    {
        std::lock_guard lock(m_mutex);
        if (map == m_programMap)
            return ToHandle(m_program);
        if (auto it = m_byMap.find(map); it != m_byMap.end())
            return ToHandle(it->second);
        if (!map->l_name || !*map->l_name)
            return nullptr; // the vDSO and other unnamed objects are no modules
        void* loaderHandle = nullptr;
        if (!std::binary_search(m_startupMaps.begin(), m_startupMaps.end(), map)) {
            // Loaded at run time, perhaps not through LoadLibraryA: hold it while the entry lives.
            loaderHandle = dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD);
            if (!loaderHandle)
                return nullptr;
        }
        return ToHandle(Register(loaderHandle, map, std::string(), true, 0));
    }

    // Takes a fresh loader reference from LoadLibraryA.
    HMODULE AddLoaded(void* loaderHandle)
    {
        std::lock_guard lock(m_mutex);
        const link_map* map = MapOf(loaderHandle);
        if (!map || map == m_programMap) {
            dlclose(loaderHandle);
            return map ? ToHandle(m_program) : nullptr;
        }
        if (auto it = m_byMap.find(map); it != m_byMap.end()) {
            Module* module = m_modules.Find(it->second);
            if (module->loaderHandle)
                dlclose(loaderHandle); // the entry holds its own reference
            else
                module->loaderHandle = loaderHandle;
            ++module->loadCount;
            return ToHandle(it->second);
        }
        return ToHandle(Register(loaderHandle, map, RealPath(map->l_name), false, 1));
    }

    bool Release(HMODULE h)
    {
        std::lock_guard lock(m_mutex);
        const DWORD value = HandleToULong(h);
        Module* module = m_modules.Find(value);
        if (!module || module->loadCount == 0)
            return false;
        if (--module->loadCount == 0 && !module->pinned) {
            m_byMap.erase(module->map);
            std::unique_ptr<Module> gone = m_modules.Remove(value);
            dlclose(gone->loaderHandle);
        }
        return true;
    }

    // Runs fn on the module behind a handle under the registry's lock; false when stale.
    template <class Fn>
    bool With(HMODULE h, Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        const uintptr_t raw = reinterpret_cast<uintptr_t>(h);
        Module* module = raw <= 0xFFFFFFFF ? m_modules.Find(static_cast<DWORD>(raw)) : nullptr;
        if (!module)
            return false;
        fn(*module);
        return true;
    }

    void SetProgramPath(std::string path)
    {
        std::lock_guard lock(m_mutex);
        if (Module* program = m_modules.Find(m_program))
            program->path = std::move(path);
    }

private:
    ModuleRegistry()
    {
        void* self = dlopen(nullptr, RTLD_LAZY);
        m_programMap = MapOf(self);
        m_startupMaps = MappedObjects(m_programMap);
        m_program = Register(self, m_programMap, ProgramPath(), true, 0);
    }

    DWORD Register(void* loaderHandle, const link_map* map, std::string path, bool pinned, unsigned loadCount)
    {
        auto module = std::make_unique<Module>();
        module->loaderHandle = loaderHandle;
        module->map = map;
        module->path = std::move(path);
        module->pinned = pinned;
        module->loadCount = loadCount;
        const DWORD value = m_modules.Add(std::move(module));
        if (value == 0) {
            if (loaderHandle)
                dlclose(loaderHandle);
            return 0;
        }
        m_byMap.emplace(map, value);
        return value;
    }

    static HMODULE ToHandle(DWORD value) { return kernel::MakeHandle<HMODULE>(value); }

    std::recursive_mutex m_mutex;
    kernel::HandleTable<Module> m_modules { kernel::HandleKind::Module };
    std::map<const link_map*, DWORD> m_byMap;
    const link_map* m_programMap = nullptr;
    // What the loader mapped with the program, when the registry was made (below, as this
    // library initialises at the program's start).
    std::vector<const link_map*> m_startupMaps;
    DWORD m_program = 0;
};

// Made while the program starts, before anything is loaded at run time, so that its list of the
// program's own objects holds only those.
[[maybe_unused]] const bool g_registryMadeAtStart = (ModuleRegistry::Instance(), true);

// The path of a loaded library whose file name a module name stands for; nullopt when none.
std::optional<std::string> FindLoadedLibrary(std::string_view fileName)
{
    struct Search {
        std::vector<std::string> names;
        std::optional<std::string> found;
    } search { LibraryFileNames(fileName), std::nullopt };
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            const std::string_view baseName = kernel::FileNameOf(info->dlpi_name);
            for (const std::string& name : search->names) {
                if (kernel::EqualsNoCase(baseName, name)) {
                    search->found = info->dlpi_name;
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

bool IsProgramName(std::string_view fileName)
{
    const std::string program = ProgramPath();
    const std::string_view programName = kernel::FileNameOf(program);
    return kernel::EqualsNoCase(programName, fileName) || kernel::EqualsNoCase(programName, StemOf(fileName));
}

// The existing files a module name with a folder may stand for, most likely first.
std::vector<std::string> CandidateFiles(std::string_view name)
{
    std::string_view folder = kernel::FolderOf(name);
    const std::string posixFolder = folder.empty() ? std::string("/") : kernel::ResolvePath(folder);
    std::vector<std::string> files;
    for (const std::string& fileName : LibraryFileNames(kernel::FileNameOf(name))) {
        std::string path = kernel::ResolvePath(posixFolder + "/" + fileName);
        if (IsFile(path))
            files.push_back(std::move(path));
    }
    return files;
}

void* OpenLibrary(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Loads a module named with a folder: the folder is resolved as the layer resolves paths.
void* LoadFromFolder(std::string_view name)
{
    for (const std::string& path : CandidateFiles(name))
        if (void* handle = OpenLibrary(path))
            return handle;
    return nullptr;
}

// Loads a bare module name: the program's folder first, then the loader's usual search.
void* LoadByName(std::string_view name)
{
    const std::string programFolder(kernel::FolderOf(ProgramPath()));
    const std::vector<std::string> fileNames = LibraryFileNames(name);
    for (const std::string& fileName : fileNames) {
        const std::string path = kernel::ResolvePath(programFolder + "/" + fileName);
        if (IsFile(path))
            if (void* handle = OpenLibrary(path))
                return handle;
    }
    for (const std::string& fileName : fileNames)
        if (void* handle = OpenLibrary(fileName))
            return handle;
    return nullptr;
}

} // namespace

namespace kernel {

HMODULE ModuleFromAddress(const void* address)
{
    Dl_info info;
    link_map* map = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map)
        return nullptr;
    return ModuleRegistry::Instance().FindOrPin(map);
}

std::string ModulePath(HMODULE module)
{
    std::string path;
    ModuleRegistry::Instance().With(module, [&](Module& m) { path = PathOf(m); });
    return path;
}

std::string LibraryFileFor(std::string_view windowsPath)
{
    std::vector<std::string> files = CandidateFiles(windowsPath);
    return files.empty() ? std::string() : std::move(files.front());
}

void SetProgramPathForTests(std::string posixPath)
{
    ModuleRegistry::Instance().SetProgramPath(std::move(posixPath));
}

} // namespace kernel

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    return kernel::ExportBoundary(static_cast<HMODULE>(nullptr), [&]() -> HMODULE {
        ModuleRegistry& registry = ModuleRegistry::Instance();
        if (!lpModuleName)
            return registry.Program();
        const std::string_view fileName = kernel::FileNameOf(lpModuleName);
        if (const std::optional<std::string> path = FindLoadedLibrary(fileName)) {
            void* loaderHandle = dlopen(path->c_str(), RTLD_LAZY | RTLD_NOLOAD);
            if (loaderHandle) {
                const link_map* map = MapOf(loaderHandle);
                dlclose(loaderHandle);
                if (map)
                    return registry.FindOrPin(map);
            }
        }
        if (IsProgramName(fileName))
            return registry.Program();
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    });
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    return kernel::ExportBoundary(static_cast<DWORD>(0), [&]() -> DWORD {
        std::string path;
        if (!hModule)
            hModule = GetModuleHandleA(nullptr);
        if (!ModuleRegistry::Instance().With(hModule, [&](Module& m) { path = PathOf(m); })) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        if (!lpFilename || nSize == 0) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        const std::string windowsPath = kernel::ToWindowsPath(path);
        if (windowsPath.size() >= nSize) {
            std::memcpy(lpFilename, windowsPath.data(), nSize - 1);
            lpFilename[nSize - 1] = '\0';
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return nSize;
        }
        std::memcpy(lpFilename, windowsPath.c_str(), windowsPath.size() + 1);
        return static_cast<DWORD>(windowsPath.size());
    });
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return kernel::ExportBoundary(static_cast<HMODULE>(nullptr), [&]() -> HMODULE {
        const std::string_view name(lpLibFileName);
        const bool hasFolder = name.find_first_of("\\/") != std::string_view::npos;
        void* loaderHandle = hasFolder ? LoadFromFolder(name) : LoadByName(name);
        HMODULE module = loaderHandle ? ModuleRegistry::Instance().AddLoaded(loaderHandle) : nullptr;
        if (!module)
            SetLastError(ERROR_MOD_NOT_FOUND);
        return module;
    });
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (!ModuleRegistry::Instance().Release(hLibModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    // A "name" below 0x10000 is an ordinal, which shared objects do not have.
    if (reinterpret_cast<uintptr_t>(lpProcName) >> 16 == 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = nullptr;
    if (!ModuleRegistry::Instance().With(hModule, [&](Module& m) {
            if (void* loaderHandle = LoaderHandleOf(m))
                symbol = dlsym(loaderHandle, lpProcName);
        })) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
