// The spelling library loaded at run time from the program's folder, its fourteen exports found
// by name, as the rich-text engine binds them.
#pragma once

#include <jvspell32/jvspell32.h>

#include <win32/Kernel.h>

#include <string>

class SpellLibrary {
public:
    SpellLibrary() = default;
    SpellLibrary(const SpellLibrary&) = delete;
    SpellLibrary& operator=(const SpellLibrary&) = delete;
    ~SpellLibrary();

    // False with a message in error when the library or one of its exports is missing.
    bool Load(std::string& error);

    decltype(&::OpenDictionary) OpenDictionary = nullptr;
    decltype(&::MakeDictionary) MakeDictionary = nullptr;
    decltype(&::CloseDictionary) CloseDictionary = nullptr;
    decltype(&::GoodWord) GoodWord = nullptr;
    decltype(&::CacheStart) CacheStart = nullptr;
    decltype(&::NoCache) NoCache = nullptr;
    decltype(&::AddWord) AddWord = nullptr;
    decltype(&::DumpDictionary) DumpDictionary = nullptr;
    decltype(&::DeleteUserWords) DeleteUserWords = nullptr;
    decltype(&::SuggestWords) SuggestWords = nullptr;
    decltype(&::SuggestOCR) SuggestOCR = nullptr;
    decltype(&::SuggestPho) SuggestPho = nullptr;
    decltype(&::NewOptimize) NewOptimize = nullptr;
    decltype(&::IsOptimized) IsOptimized = nullptr;

private:
    HMODULE m_module = nullptr;
};
