// Binding of the spelling library by full path from the engine's folder.
#include <jvword32/SpellLibrary.h>

#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <filesystem>

namespace richtext {

std::string SpellLibrary::EngineFolder()
{
    return std::string(kernel::FolderOf(kernel::ModulePath(kernel::ThisModule())));
}

std::string SpellLibrary::DictionaryFolder()
{
    return kernel::ToWindowsPath(EngineFolder()) + "\\";
}

bool SpellLibrary::FileExists(const std::string& windowsPath)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(kernel::ResolvePath(windowsPath), ignored);
}

bool SpellLibrary::LoadFrom(const std::string& folder)
{
    Unload();
    if (folder.empty())
        return false;
    // A path with a folder makes the loader look there alone.
    const std::string path = folder + "/jvspell32.dll";
    const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    m_module = LoadLibraryA(path.c_str());
    SetErrorMode(oldMode);
    return m_module != nullptr;
}

void SpellLibrary::Unload()
{
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
}

FARPROC SpellLibrary::FindAddress(const char* name) const
{
    return m_module ? GetProcAddress(m_module, name) : nullptr;
}

} // namespace richtext
