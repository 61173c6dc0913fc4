// The spelling library jvspell32, bound while a check or an optimisation runs. It is loaded by
// its full path from the engine library's own folder, where the dictionaries lie too, and never
// by bare name: a library of that name in the current folder or on the search path must not run
// in the host's process.
#pragma once

#include <jvword32/Export.h>

#include <win32/Modules.h>
#include <win32/WinTypes.h>

#include <string>

namespace richtext {

class JVWORD32_API SpellLibrary {
public:
    SpellLibrary() = default;
    SpellLibrary(const SpellLibrary&) = delete;
    SpellLibrary& operator=(const SpellLibrary&) = delete;
    ~SpellLibrary() { Unload(); }

    // The folder of the engine library's file: the spelling library and its dictionaries.
    static std::string EngineFolder();
    // The same as a Windows path ending in a backslash, as dictionary paths are kept.
    static std::string DictionaryFolder();
    // Whether a file (a Windows path) is there: a dictionary, or the pair of a big one.
    static bool FileExists(const std::string& windowsPath);

    // Loads the library from the engine's folder; false (library not loaded) when it is not
    // there or cannot be loaded.
    bool Load() { return LoadFrom(EngineFolder()); }
    // Loads the library from `folder` only.
    bool LoadFrom(const std::string& folder);
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }
    HMODULE Module() const { return m_module; }

    // The library's function of that name, looked up at the moment of use; null when the
    // library is not loaded or lacks it, and the step that wanted it does nothing.
    template <class Function>
    Function* Find(const char* name) const
    {
        return reinterpret_cast<Function*>(FindAddress(name));
    }

private:
    FARPROC FindAddress(const char* name) const;

    HMODULE m_module = nullptr;
};

} // namespace richtext
