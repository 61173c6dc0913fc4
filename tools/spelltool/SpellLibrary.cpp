// Loading jvspell32 by full path beside the program.
#include "SpellLibrary.h"

namespace {

// The folder of the running program, with its trailing separator.
std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return of MAX_PATH means the path was cut short and 0 means failure; both give an empty
    // string, not a partial path.
    std::string folder(path, n < MAX_PATH ? n : 0);
    const size_t cut = folder.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

// Fn is deduced from the member passed in, so the pointer takes the type the library's header
// declares. The cast checks nothing: name and member must be paired correctly by hand.
template <class Fn>
bool Bind(HMODULE module, const char* name, Fn& fn, std::string& error)
{
    fn = reinterpret_cast<Fn>(GetProcAddress(module, name));
    if (!fn)
        error = std::string("jvspell32 has no export ") + name;
    return fn != nullptr;
}

} // namespace

SpellLibrary::~SpellLibrary()
{
    // The bound function pointers lead into this module, so none may be called once the object is
    // gone.
    if (m_module)
        FreeLibrary(m_module);
}

bool SpellLibrary::Load(std::string& error)
{
    const std::string path = ProgramFolder() + "jvspell32.dll";
    m_module = LoadLibraryA(path.c_str());
    if (!m_module) {
        error = "cannot load " + path;
        return false;
    }
    // The chain stops at the first missing export, which error then names. Later pointers stay
    // null and the module stays loaded until destruction, so call through the members only after
    // true.
    return Bind(m_module, "OpenDictionary", OpenDictionary, error)
        && Bind(m_module, "MakeDictionary", MakeDictionary, error)
        && Bind(m_module, "CloseDictionary", CloseDictionary, error)
        && Bind(m_module, "GoodWord", GoodWord, error) && Bind(m_module, "CacheStart", CacheStart, error)
        && Bind(m_module, "NoCache", NoCache, error) && Bind(m_module, "AddWord", AddWord, error)
        && Bind(m_module, "DumpDictionary", DumpDictionary, error)
        && Bind(m_module, "DeleteUserWords", DeleteUserWords, error)
        && Bind(m_module, "SuggestWords", SuggestWords, error)
        && Bind(m_module, "SuggestOCR", SuggestOCR, error) && Bind(m_module, "SuggestPho", SuggestPho, error)
        && Bind(m_module, "NewOptimize", NewOptimize, error)
        && Bind(m_module, "IsOptimized", IsOptimized, error);
}
