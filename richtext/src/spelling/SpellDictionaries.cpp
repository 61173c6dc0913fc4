// Loading the spelling library, choosing and opening the dictionaries, and the word services.
#include "SpellDictionaries.h"

#include <jvword32/DSpellProcess.h>
#include <jvword32/SpellWords.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <pravane/kernel/Paths.h>
#include <windows.h>

#include <cstring>

namespace richtext {

namespace {

using OpenFunction = int(const char*, int);
using MakeFunction = void(const char*, int);
using VoidFunction = void();
using WordFunction = int(const char*);
using AddFunction = int(const char*, const char*, int);
using SuggestFunction = int(const char*, char*);

constexpr int kResultSlots = 10;
constexpr int kResultSlotSize = 30;
constexpr int kNewDictionaryNodes = 500;

void ShowError(HWND owner, const std::string& text)
{
    MessageBoxA(
        owner, text.c_str(), LoadEngineString(IDS_SPELL_ERROR_CAPTION, 64).c_str(), MB_OK | MB_ICONHAND);
}

void CopyPath(char (&target)[260], const std::string& path)
{
    std::strncpy(target, path.c_str(), sizeof target - 1);
    target[sizeof target - 1] = '\0';
}

} // namespace

SpellDictionaries& SpellDictionaries::Instance()
{
    static SpellDictionaries dictionaries;
    return dictionaries;
}

bool SpellDictionaries::Start(DSpellProcess& job)
{
    if (!m_library.Load()) {
        MessageBeep(MB_ICONHAND);
        ShowError(nullptr, LoadEngineString(IDS_SPELL_CANNOT_LOAD, 256));
        return false;
    }
    if (!job.m_mainDictionary[0])
        ChooseMainDictionaries(job);
    if (!Open(job)) {
        m_library.Unload();
        return false;
    }
    return true;
}

void SpellDictionaries::ChooseMainDictionaries(DSpellProcess& job)
{
    const std::string folder = SpellLibrary::DictionaryFolder();
    const std::string big = LoadEngineString(IDS_SPELL_BIG_DICTIONARY, 64);
    const std::string first = folder + kernel::ReplaceExtension(big, "1.dct");
    const std::string second = folder + kernel::ReplaceExtension(big, "2.dct");
    job.m_secondDictionary[0] = '\0';
    if (SpellLibrary::FileExists(first) && SpellLibrary::FileExists(second)) {
        CopyPath(job.m_mainDictionary, first);
        CopyPath(job.m_secondDictionary, second);
        return;
    }
    const std::string us = folder + LoadEngineString(IDS_SPELL_US_DICTIONARY, 64);
    CopyPath(job.m_mainDictionary,
        SpellLibrary::FileExists(us) ? us : folder + LoadEngineString(IDS_SPELL_UK_DICTIONARY, 64));
}

bool SpellDictionaries::Open(DSpellProcess& job)
{
    if (auto* close = m_library.Find<VoidFunction>("CloseDictionary"))
        close();
    if (auto* noCache = m_library.Find<VoidFunction>("NoCache"))
        noCache();
    if (auto* cacheStart = m_library.Find<VoidFunction>("CacheStart"))
        cacheStart();
    auto* open = m_library.Find<OpenFunction>("OpenDictionary");
    const std::string cannotOpen = LoadEngineString(IDS_SPELL_CANNOT_OPEN, 128);
    if (!open || !open(job.m_mainDictionary, 1)
        || (job.m_secondDictionary[0] && !open(job.m_secondDictionary, 1))) {
        ShowError(nullptr, cannotOpen);
        return false;
    }
    if (!job.m_userDictionary[0] || kernel::EqualsNoCase(job.m_userDictionary, job.m_mainDictionary))
        return true;
    // Only the file name's extension changes: a dot in a folder name is no extension.
    CopyPath(job.m_userDictionary, kernel::ReplaceExtension(job.m_userDictionary, ".dct"));
    if (open(job.m_userDictionary, 0))
        return true;

    const std::string question
        = cannotOpen + " " + job.m_userDictionary + "\n" + LoadEngineString(IDS_SPELL_CREATE_NEW, 128);
    if (MessageBoxA(GetActiveWindow(), question.c_str(),
            LoadEngineString(IDS_SPELL_ERROR_CAPTION, 64).c_str(), MB_YESNO | MB_ICONHAND)
        != IDYES)
        return false;
    if (auto* make = m_library.Find<MakeFunction>("MakeDictionary"))
        make(job.m_userDictionary, kNewDictionaryNodes);
    // Making a dictionary leaves it open as the user dictionary.
    if (SpellLibrary::FileExists(job.m_userDictionary)
        && !kernel::EqualsNoCase(job.m_userDictionary, job.m_mainDictionary))
        return true;
    ShowError(job.m_hDialog, cannotOpen);
    return false;
}

bool SpellDictionaries::IsGood(const std::string& word)
{
    auto* good = m_library.Find<WordFunction>("GoodWord");
    return !good || good(ToOemWord(word).c_str()) != 0;
}

bool SpellDictionaries::Add(const std::string& word, const char* userDictionary)
{
    auto* add = m_library.Find<AddFunction>("AddWord");
    return add && add(ToOemWord(word).c_str(), userDictionary, 0) != 0;
}

std::vector<std::string> SpellDictionaries::Suggest(
    const std::string& word, const char* method, bool* interrupted)
{
    const char* name = "SuggestWords";
    if (kernel::EqualsNoCase(method, "Phonetic"))
        name = "SuggestPho";
    else if (kernel::EqualsNoCase(method, "Text from OCR"))
        name = "SuggestOCR";
    *interrupted = false;
    std::vector<std::string> suggestions;
    auto* suggest = m_library.Find<SuggestFunction>(name);
    if (!suggest)
        return suggestions;
    char results[kResultSlots * kResultSlotSize] = {};
    *interrupted = suggest(ToOemWord(word).c_str(), results) == 0;
    // An interrupted search may leave its last slot half written.
    const int slots = *interrupted ? kResultSlots - 1 : kResultSlots;
    for (int i = 0; i < slots; ++i) {
        char* slot = results + i * kResultSlotSize;
        slot[kResultSlotSize - 1] = '\0';
        if (slot[0])
            suggestions.push_back(FromOemWord(slot));
    }
    return suggestions;
}

} // namespace richtext
