// Rebuilding a user dictionary from its own words before the spelling library compacts it, and
// importing a list of words into a user dictionary. Both run with the spelling library loaded
// and no check running; they leave no dictionary open.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/SpellLibrary.h>

#include <string>

namespace richtext {

// The spelling library's calls these runs make, each looked up when it is made (a missing one
// does nothing and answers 0). A test derives from it to make one call fail midway.
class JVWORD32_API DictionaryCalls {
public:
    using DumpWordProc = void (*)(char* word, int progress);
    using ProgressProc = void (*)(int percent);

    explicit DictionaryCalls(const SpellLibrary& library)
        : m_library(library)
    {
    }
    virtual ~DictionaryCalls() = default;

    virtual int OpenDictionary(const char* file, int cached) const;
    virtual void MakeDictionary(const char* file, int nodes) const;
    virtual void CloseDictionary() const;
    virtual int GoodWord(const char* word) const;
    virtual int AddWord(const char* word, const char* file, int bulk) const;
    // False when the library lacks the call.
    virtual bool DumpDictionary(DumpWordProc proc) const;
    virtual int IsOptimized(const char* file) const;
    virtual int NewOptimize(const char* file, ProgressProc proc) const;

private:
    const SpellLibrary& m_library;
};

// What a run tells the one who started it.
class JVWORD32_API DictionaryProgress {
public:
    virtual ~DictionaryProgress() = default;
    // A status text of the engine's string table.
    virtual void Status(UINT textId) = 0;
    // The library's progress, clamped to 0..100 by the receiver: 0 starts over, any other value
    // is one step on.
    virtual void Step(int percent) = 0;
};

enum class OptimizeResult {
    Optimized,
    AlreadyOptimized,
    // The dictionary could not be opened or its words not read: it is as it was.
    NotRead,
    // Rebuilding failed: the dictionary is as it was, with every word.
    NotRebuilt,
    // Rebuilt with every word, but the library could not compact it.
    NotCompacted,
};

// Rebuilds the user dictionary at `path` (which must not be optimised already) from its own
// words in alphabetical order and has the library compact it. The new dictionary is made under
// a unique name beside the old one and takes its name only once it holds every word, so a
// failure at any point leaves the old dictionary whole.
JVWORD32_API OptimizeResult OptimizeUserDictionary(
    const DictionaryCalls& calls, const std::string& path, DictionaryProgress& progress);

struct WordListResult {
    bool opened = false; // the word list was read and the dictionary made or opened
    int added = 0;
    int known = 0; // already in the dictionary
    int refused = 0; // longer than 29 characters, or words the dictionary cannot hold
};

// Adds the words of a text file, one a line (CR, LF or CR LF; blanks around a word and empty
// lines are skipped), to the user dictionary `dictionary`, which is made when it is missing.
JVWORD32_API WordListResult ImportWordList(const DictionaryCalls& calls, const std::string& wordFile,
    const std::string& dictionary, DictionaryProgress& progress);

} // namespace richtext
