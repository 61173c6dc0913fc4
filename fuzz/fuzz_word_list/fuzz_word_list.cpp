// Reads arbitrary bytes as a word list for dctbuild. What it keeps is in the dictionary's form:
// sorted by byte without repeats, each word within the longest a dictionary stores and made of
// its alphabet; every line with a word is counted once, as kept, a possessive or refused.
#include "WordList.h"

#include "Alphabet.h"
#include "Dictionary.h"

#include <FuzzInput.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ScratchFile scratch("fuzz_word_list", { data, size });
    std::string error;
    const auto list = dctbuild::ReadWordList(scratch.Path(), error);
    if (!list)
        std::abort(); // a readable file always gives a list
    for (size_t i = 0; i < list->words.size(); ++i) {
        const std::string& word = list->words[i];
        if (word.empty() || word.size() > static_cast<size_t>(spell::kMaxWord)
            || !std::all_of(word.begin(), word.end(), spell::InAlphabet)
            || (i > 0 && !(list->words[i - 1] < word)))
            std::abort();
    }
    if (list->words.size() + list->possessives + list->unstorable + list->tooLong > list->read)
        std::abort();
    return 0;
}
