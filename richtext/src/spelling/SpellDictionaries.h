// The spelling library and its dictionaries while a check runs: at most one check runs in the
// process, so they are held once. Words cross to the library in the OEM code page and come back
// converted to the ANSI code page, as the document holds them.
#pragma once

#include <jvword32/SpellLibrary.h>

#include <win32/WinTypes.h>

#include <string>
#include <vector>

class DSpellProcess;

namespace richtext {

class SpellDictionaries {
public:
    static SpellDictionaries& Instance();

    // Loads the library beside the engine and opens the job's dictionaries (choosing the main
    // ones when it names none). Tells the user why when it fails, and leaves nothing loaded.
    bool Start(DSpellProcess& job);
    void Stop() { m_library.Unload(); }
    bool IsRunning() const { return m_library.IsLoaded(); }
    const SpellLibrary& Library() const { return m_library; }

    // Opens the job's main dictionaries and its user dictionary (offering to make it when it is
    // missing); false after telling the user why.
    bool Open(DSpellProcess& job);
    // Names the main dictionaries of the engine's folder in the job: the big pair when both
    // files exist, else the American, else the British one.
    static void ChooseMainDictionaries(DSpellProcess& job);

    bool IsGood(const std::string& word);
    // Adds the word to the user dictionary; false when the library refuses it.
    bool Add(const std::string& word, const char* userDictionary);
    // Up to ten suggestions by the named method, best first; `interrupted` when the user pressed
    // Escape during the search.
    std::vector<std::string> Suggest(const std::string& word, const char* method, bool* interrupted);

private:
    SpellLibrary m_library;
};

} // namespace richtext
